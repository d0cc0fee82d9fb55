/*
 * One watcher thread per TimeLimit waits on wake_. arm() sets the engine and deadline and wakes
 * it; watch() sleeps until the deadline and interrupts the engine if it is still armed; disarm()
 * clears the engine and resets its interrupted flag.
 */
#include "timelimit.h"

#include <QJSEngine>

TimeLimit::~TimeLimit()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void TimeLimit::arm(QJSEngine *engine)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        engine_ = engine;
        deadline_ = std::chrono::steady_clock::now() + limit_;
        fired_ = false;
        // Started with the first call, so an engine that is only listed costs no thread.
        if (!thread_.joinable())
            thread_ = std::thread([this] { watch(); });
    }
    wake_.notify_one();
}

bool TimeLimit::disarm()
{
    std::lock_guard<std::mutex> lock(mutex_);
    QJSEngine *engine = engine_;
    engine_ = nullptr;
    if (fired_)
        engine->setInterrupted(false);
    return fired_;
}

void TimeLimit::watch()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        if (!engine_ || fired_) {
            wake_.wait(lock);
            continue;
        }
        // A wake may come from a new arm() with a later deadline, so the watcher interrupts only
        // when still armed and the deadline has really passed.
        if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && engine_ && !fired_ &&
            std::chrono::steady_clock::now() >= deadline_) {
            engine_->setInterrupted(true);
            fired_ = true;
        }
    }
}
