#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// A mutex that a busy producer hands over to the threads waiting for it.
//
// A link's I/O thread under a flood takes its lock again the moment it let it go, and
// a plain mutex lets the thread that just released it win nearly every time: the GUI
// and render threads, which need the same lock for a moment per frame, waited through
// dozens of passes and a click took up to a second to answer. Threads that block in
// lock() count themselves; the producer takes the lock with lockAfterWaiters(), which
// first lets the counted waiters through, for a bounded time so the producer is never
// starved in turn.
template <typename Mutex> class HandOverMutex
{
public:
    // How long the producer gives way at most before each pass.
    static constexpr std::chrono::milliseconds kMaxGiveWay{5};

    void lock()
    {
        if (mutex_.try_lock())
            return;
        waiting_.fetch_add(1, std::memory_order_relaxed);
        mutex_.lock();
        waiting_.fetch_sub(1, std::memory_order_release);
    }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

    void lockAfterWaiters()
    {
        if (waiting_.load(std::memory_order_acquire) > 0) {
            const auto until = std::chrono::steady_clock::now() + kMaxGiveWay;
            // Sleeping, not spinning: on a busy machine the woken waiter needs this
            // CPU to run at all.
            while (waiting_.load(std::memory_order_acquire) > 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        mutex_.lock();
    }

private:
    Mutex mutex_;
    std::atomic<int> waiting_{0};
};
