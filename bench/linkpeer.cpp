// The far end of the link benchmarks, as a process of its own so that the links meet
// the kernel's loopback path as they would a device: it writes "VuraDadiz" frames as
// fast as the socket takes them.
//
//   linkpeer tcp CHANNELS BYTES   listens on 127.0.0.1, prints its port, and writes
//                                 BYTES of whole frames to every client it accepts,
//                                 then closes that connection; runs until killed.
//   linkpeer paced CHANNELS RATE  listens on 127.0.0.1, prints its port, and writes
//                                 RATE frames a second, in steps of a millisecond,
//                                 to one client at a time until it leaves.
//   linkpeer udp PORT COUNT SIZE CHANNELS
//                                 sends COUNT datagrams of SIZE bytes to
//                                 127.0.0.1:PORT, each as many whole frames as fit,
//                                 padded with lone frame tails, then exits.
//   linkpeer flood STREAM SECONDS BYTES
//                                 listens on 127.0.0.1, prints its port, accepts one
//                                 client and writes STREAM to it as fast as it takes
//                                 it for SECONDS or until BYTES are written (0: no
//                                 limit) or until SIGTERM, closes, prints
//                                 "BYTES SECONDS" and exits.
//                                 STREAM is random (bytes), dureridiv (sample
//                                 lines), vuradadiz (binary frames) or kesatorin
//                                 (coloured text lines).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kTail = 0x7F800000;

void appendWord(std::vector<char> &out, std::uint32_t word)
{
    char bytes[4];
    std::memcpy(bytes, &word, 4); // the benchmarks run little-endian
    out.insert(out.end(), bytes, bytes + 4);
}

// Frame `k` of `channels` values, none of them zero or a tail.
void appendFrame(std::vector<char> &out, int channels, std::uint32_t k)
{
    for (int c = 0; c < channels; ++c) {
        const float value = 1.0f + float(k % 1000) + 0.25f * float(c);
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        appendWord(out, bits);
    }
    appendWord(out, kTail);
}

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    return address;
}

int serveTcp(int channels, long long total)
{
    // About 1 MiB of whole frames, written over and over.
    std::vector<char> block;
    const int frameBytes = 4 * (channels + 1);
    for (std::uint32_t k = 0; block.size() + size_t(frameBytes) <= (1u << 20); ++k)
        appendFrame(block, channels, k);
    if (total % frameBytes != 0 || block.size() % size_t(frameBytes) != 0)
        return 2;

    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(listener, 4) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 1;
    std::printf("%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            return 1;
        long long left = total;
        while (left > 0) {
            const size_t size = size_t(left < (long long)block.size() ? left : (long long)block.size());
            size_t written = 0;
            while (written < size) {
                const ssize_t n = ::send(fd, block.data() + written, size - written, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                written += size_t(n);
            }
            if (written < size)
                break;
            left -= (long long)size;
        }
        ::close(fd);
    }
}

int servePaced(int channels, long rate)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (rate <= 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(listener, 4) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 1;
    std::printf("%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    std::vector<char> chunk;
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0)
            return 1;
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        std::uint32_t k = 0;
        for (bool open = true; open;) {
            // Every frame due by now, so a late wake-up catches up instead of slowing.
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            const auto due = std::uint32_t(seconds * double(rate));
            chunk.clear();
            while (k < due)
                appendFrame(chunk, channels, k++);
            for (size_t written = 0; written < chunk.size();) {
                const ssize_t n = ::send(fd, chunk.data() + written, chunk.size() - written, MSG_NOSIGNAL);
                if (n <= 0) {
                    open = false;
                    break;
                }
                written += size_t(n);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::close(fd);
    }
}

int sendUdp(int port, long count, int size, int channels)
{
    const int frameBytes = 4 * (channels + 1);
    std::vector<char> datagram;
    for (std::uint32_t k = 0; datagram.size() + size_t(frameBytes) <= size_t(size); ++k)
        appendFrame(datagram, channels, k);
    while (datagram.size() + 4 <= size_t(size))
        appendWord(datagram, kTail);
    if (datagram.size() != size_t(size))
        return 2;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in address = loopback(port);
    for (long i = 0; i < count; ++i) {
        // A full send buffer is the only reason to retry; the receiver's losses are
        // what the benchmark measures.
        while (::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr *>(&address),
                        sizeof address) < 0) {
            if (errno != ENOBUFS && errno != EAGAIN && errno != EINTR)
                return 1;
        }
    }
    ::close(fd);
    return 0;
}

// About 4 MiB of a stream, written over and over. Random bytes are never all alike in
// a window of the stream, and the valid streams vary their values.
std::vector<char> floodBlock(const std::string &stream)
{
    constexpr size_t kBlock = 4u << 20;
    std::vector<char> block;
    block.reserve(kBlock + 256);
    if (stream == "random") {
        std::uint64_t x = 0x9E3779B97F4A7C15ull;
        while (block.size() < kBlock) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            appendWord(block, std::uint32_t(x >> 16));
        }
        return block;
    }
    char line[160];
    for (std::uint32_t k = 0; block.size() < kBlock; ++k) {
        int n = 0;
        if (stream == "dureridiv") {
            n = std::snprintf(line, sizeof line, "demo:%.3f,%.3f,%d\r\n", 0.001 * (k % 5000),
                              -0.25 * (k % 17), int(k % 1000));
        } else if (stream == "kesatorin") {
            n = std::snprintf(line, sizeof line, "\x1b[3%um line %u ready\x1b[0m\r\n", 1 + k % 7, k);
        } else if (stream == "vuradadiz") {
            appendFrame(block, 4, k);
            continue;
        } else {
            return {};
        }
        block.insert(block.end(), line, line + n);
    }
    return block;
}

volatile std::sig_atomic_t stopFlood = 0;

// SIGTERM ends a flood early; what was written is still reported.
void onTerminate(int)
{
    stopFlood = 1;
}

int flood(const std::string &stream, double seconds, long long limit)
{
    std::signal(SIGTERM, onTerminate);
    const std::vector<char> block = floodBlock(stream);
    if (block.empty())
        return 2;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 1;
    std::printf("%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    const int fd = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    if (fd < 0)
        return 1;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point stop =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long long total = 0;
    size_t at = 0;
    // Writes of 64 KiB let the clock be checked often without a call per byte.
    constexpr size_t kWrite = 64 * 1024;
    while (!stopFlood && Clock::now() < stop && (limit <= 0 || total < limit)) {
        size_t size = std::min(kWrite, block.size() - at);
        if (limit > 0)
            size = size_t(std::min<long long>((long long)size, limit - total));
        const ssize_t n = ::send(fd, block.data() + at, size, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        total += n;
        at = (at + size_t(n)) % block.size();
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    ::close(fd);
    std::printf("%lld %.3f\n", total, elapsed);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "tcp" && argc == 4)
        return serveTcp(std::atoi(argv[2]), std::atoll(argv[3]));
    if (mode == "paced" && argc == 4)
        return servePaced(std::atoi(argv[2]), std::atol(argv[3]));
    if (mode == "udp" && argc == 6)
        return sendUdp(std::atoi(argv[2]), std::atol(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    if (mode == "flood" && argc == 5)
        return flood(argv[2], std::atof(argv[3]), std::atoll(argv[4]));
    std::fprintf(stderr,
                 "usage: linkpeer tcp CHANNELS BYTES | paced CHANNELS RATE | udp PORT COUNT SIZE CHANNELS |"
                 " flood STREAM SECONDS BYTES\n");
    return 2;
}
