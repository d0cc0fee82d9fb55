#pragma once

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Empties a bound UDP socket on a thread of its own, so that a burst finds the
// system's receive buffer drained however long the link's I/O thread spends decoding:
// that buffer is all a datagram has, and what overflows it is gone. The thread only
// copies datagrams, back to back and in arrival order, into packs of a few hundred
// KiB; the I/O thread takes whole packs.
class DatagramReceiver
{
public:
    // The system's receive buffer asked for. Linux grants at most net.core.rmem_max
    // (doubled for its bookkeeping); a burst of small datagrams fills it with that
    // bookkeeping as much as with payload.
    static constexpr int kSocketBuffer = 8 << 20;

    struct Pack
    {
        const char *data;
        int size;
        // When its first datagram was read, in milliseconds since the epoch.
        qint64 msecs;
    };

    // Starts reading `fd`, which stays owned by the caller and must outlive this
    // object. `waiting` runs on the receiving thread whenever packs start to wait.
    DatagramReceiver(int fd, std::function<void()> waiting);
    // Stops the thread; datagrams it did not hand on are dropped.
    ~DatagramReceiver();
    DatagramReceiver(const DatagramReceiver &) = delete;
    DatagramReceiver &operator=(const DatagramReceiver &) = delete;

    // Passes every waiting pack, oldest first, to `take`, which must be done with its
    // bytes when it returns.
    void takeAll(const std::function<void(const Pack &)> &take);

private:
    struct Buffer
    {
        QByteArray bytes;
        int used = 0;
        qint64 msecs = 0;
    };

    void run();
    // A pack to fill: a free one, a new one while the cap allows, else the next one
    // the I/O thread gives back. False when stopping.
    bool nextBuffer(Buffer &buffer);
    void handOn(Buffer &buffer);

    const int fd_;
    const int wake_;
    const std::function<void()> waiting_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::deque<Buffer> full_;
    std::vector<QByteArray> free_;
    int allocated_ = 0;
    // Set under the mutex, so that a wait for a pack cannot miss it; read without it
    // between polls.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
