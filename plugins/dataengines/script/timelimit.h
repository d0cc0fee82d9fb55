#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

// Interrupts a script that runs too long. A thread of its own sleeps until the armed
// deadline and then interrupts the engine; disarming before it passes costs nothing
// but a lock. Arm and disarm come from the decoding thread, never two at once.
class TimeLimit
{
public:
    explicit TimeLimit(std::chrono::milliseconds limit) : limit_(limit) {}
    ~TimeLimit();

    TimeLimit(const TimeLimit &) = delete;
    TimeLimit &operator=(const TimeLimit &) = delete;

    std::chrono::milliseconds limit() const { return limit_; }
    void arm(QJSEngine *engine);
    // True when the deadline passed and the engine was interrupted; the engine is
    // free to run again afterwards.
    bool disarm();

private:
    void watch();

    const std::chrono::milliseconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    QJSEngine *engine_ = nullptr;
    std::chrono::steady_clock::time_point deadline_;
    bool fired_ = false;
    bool quit_ = false;
    std::thread thread_;
};
