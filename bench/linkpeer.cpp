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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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
    std::fprintf(stderr,
                 "usage: linkpeer tcp CHANNELS BYTES | paced CHANNELS RATE | udp PORT COUNT SIZE CHANNELS\n");
    return 2;
}
