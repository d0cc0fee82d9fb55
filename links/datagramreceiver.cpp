#include "datagramreceiver.h"

#include <QDateTime>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace {

// Room for the largest datagram there is, so that none is cut short.
constexpr int kMaxDatagram = 65536;
// Hundreds of common datagrams per pack: one hand-over and one engine pass for all.
constexpr int kPackSize = 4 * kMaxDatagram;
// What may wait for the I/O thread (64 MiB) before the receiving thread waits too and
// the system's buffer takes the rest: the I/O thread gives way to the display, and on
// a busy machine a burst may be over before it has decoded much of it.
constexpr int kMaxPacks = 256;
// Packs kept for the next burst once the I/O thread has caught up.
constexpr int kKeptPacks = 8;
// How long a pack that is not full waits for more datagrams at most. Handing on each
// datagram of a stream that arrives a little slower than it is read would wake the
// I/O thread and run the engine once per datagram, taking the CPU this thread needs;
// a few milliseconds are not seen on a display.
constexpr qint64 kMaxHoldMs = 2;
// How often the thread looks whether to stop when it has no event descriptor to wake
// it (the system refused one).
constexpr int kStopCheckMs = 100;

} // namespace

DatagramReceiver::DatagramReceiver(int fd, std::function<void()> waiting)
    : fd_(fd), wake_(::eventfd(0, EFD_CLOEXEC)), waiting_(std::move(waiting))
{
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &kSocketBuffer, sizeof kSocketBuffer);
    thread_ = std::thread([this] { run(); });
}

DatagramReceiver::~DatagramReceiver()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    returned_.notify_all();
    const std::uint64_t one = 1;
    if (::write(wake_, &one, sizeof one) < 0) {
        // An eventfd only refuses when its counter is full, which wakes the thread
        // just as well.
    }
    thread_.join();
    ::close(wake_);
}

void DatagramReceiver::takeAll(const std::function<void(const Pack &)> &take)
{
    std::deque<Buffer> packs;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        packs.swap(full_);
    }
    for (const Buffer &buffer : packs)
        take(Pack{buffer.bytes.constData(), buffer.used, buffer.msecs});
    if (packs.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Buffer &buffer : packs) {
            if (int(free_.size()) < kKeptPacks)
                free_.push_back(std::move(buffer.bytes));
            else
                --allocated_;
        }
    }
    returned_.notify_one();
}

bool DatagramReceiver::nextBuffer(Buffer &buffer)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (free_.empty() && allocated_ < kMaxPacks) {
        ++allocated_;
        lock.unlock();
        buffer.bytes = QByteArray(kPackSize, Qt::Uninitialized);
        return true;
    }
    returned_.wait(lock, [this] { return stopping_ || !free_.empty(); });
    if (stopping_)
        return false;
    buffer.bytes = std::move(free_.back());
    free_.pop_back();
    return true;
}

void DatagramReceiver::handOn(Buffer &buffer)
{
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        first = full_.empty();
        full_.push_back(std::move(buffer));
    }
    buffer = Buffer{};
    // The I/O thread takes everything that waits, so one call per batch is enough.
    if (first)
        waiting_();
}

void DatagramReceiver::run()
{
    Buffer buffer;
    if (!nextBuffer(buffer))
        return;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
    const int idle = wake_ >= 0 ? -1 : kStopCheckMs;
    for (;;) {
        int timeout = idle;
        if (buffer.used > 0)
            timeout =
                int(std::max<qint64>(0, buffer.msecs + kMaxHoldMs - QDateTime::currentMSecsSinceEpoch()));
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[1].revents || stopping_)
            return;
        if (ready == 0) {
            if (buffer.used == 0)
                continue;
            handOn(buffer);
            if (!nextBuffer(buffer))
                return;
            continue;
        }
        // Until the socket is empty, handing on each pack that fills.
        for (;;) {
            if (buffer.bytes.size() - buffer.used < kMaxDatagram) {
                handOn(buffer);
                if (!nextBuffer(buffer))
                    return;
            }
            const ssize_t got = ::recv(fd_, buffer.bytes.data() + buffer.used,
                                       size_t(buffer.bytes.size() - buffer.used), MSG_DONTWAIT);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                // Drained (EAGAIN), or an error that only this datagram had.
                break;
            }
            if (buffer.used == 0)
                buffer.msecs = QDateTime::currentMSecsSinceEpoch();
            buffer.used += int(got);
        }
    }
}
