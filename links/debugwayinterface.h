#pragma once

#include "commonthread.h"

#include <QByteArray>

#include <atomic>
#include <mutex>

class DataHub;
class OutBuffer;
class QEventLoop;
class QTimer;

// What every link shares: a private I/O thread running its own event loop, the tick
// timer on that thread that moves queued bytes from the data hub's send buffer to the
// device (and drives repeated commands, file sending and the automatic replies that
// are due), and the hand-over of sent bytes to the hub.
//
// A concrete link derives from QObject first and from this class second, and:
// - declares the properties `datahub` (READ datahub WRITE set_datahub) and
//   `connected` (READ connected NOTIFY connected_changed) and the invokables open(),
//   close() and send(QByteArray), overriding the virtuals below;
// - in initialization() calls the base first (event loop and 50 ms tick), then
//   creates its companion object and device on the I/O thread and connects
//   tickTimer()'s timeout() to a companion slot that calls TickTimerOut();
// - in deinitialization() calls the base, then deletes its companion and device;
// - writes `connected` with setConnected() and emits connected_changed itself;
// - calls stopThreads() first thing in its destructor, while its own overrides
//   still exist for the I/O thread to finish with.
//
// Threads: open(), close() and the property writes come from the GUI thread; the
// virtuals initialization, deinitialization, io_loop and send, the tick and sent()
// run on the I/O thread; close() may also come from the I/O thread.
class DebugWayInterface
{
public:
    DebugWayInterface();
    virtual ~DebugWayInterface();

    DebugWayInterface(const DebugWayInterface &) = delete;
    DebugWayInterface &operator=(const DebugWayInterface &) = delete;

    // First thing on the I/O thread: the event loop and the 50 ms tick timer.
    virtual void initialization();
    // Last thing on the I/O thread: deletes the tick timer and the event loop.
    virtual void deinitialization();
    // Each time the I/O thread's event loop returns.
    virtual void io_loop();
    // Ends the event loop; the I/O thread then deinitialises and ends. Any thread.
    virtual void close();
    // Starts the I/O thread; while it still runs, it simply keeps (or starts again).
    virtual void open();
    // Writes bytes to the device; the tick calls it on the I/O thread. The base only
    // sets the hub's heart beat.
    virtual void send(QByteArray datas);

    DataHub *datahub() const { return datahub_; }
    void set_datahub(DataHub *hub) { datahub_ = hub; }
    bool connected() const { return connected_; }

    // After writing bytes to the device: shown in the console as sent, except during
    // a file send, which gets a summary line instead.
    void sent(const QByteArray &datas);
    // I/O thread: restarts the tick as a precise timer when `ms` is a new interval.
    void set_timer_ms(int ms);
    // I/O thread, on every tick.
    void TickTimerOut();

    // The tick interval in effect, in milliseconds; 0 while no I/O thread runs.
    int tickInterval() const { return tick_interval_; }
    bool ioThreadRunning() const { return io_thread_.isRunning(); }
    bool fileThreadRunning() const { return file_thread_.isRunning(); }

protected:
    void setConnected(bool value) { connected_ = value; }
    // I/O thread only; null outside the thread's life.
    QTimer *tickTimer() const { return tick_timer_; }
    QEventLoop *eventLoop() const { return event_loop_; }
    // Makes the I/O thread's event loop return, from any thread; a request made before
    // the loop runs is kept until it does.
    void quitEventLoop();
    // Closes the link and waits for the I/O thread, then stops and waits for the file
    // thread. Concrete links call it first in their destructor.
    void stopThreads();

    std::atomic<bool> io_looping_{false};
    std::atomic<unsigned> open_generation_{0};

private:
    static void ioRoutine(void *obj);
    static void fileRoutine(void *obj);
    void sendPending(OutBuffer &buffer);
    void tickFileSend(OutBuffer &buffer);

    std::atomic<DataHub *> datahub_{nullptr};
    std::atomic<bool> connected_{false};
    std::atomic<int> tick_interval_{0};
    // Set when the link goes away; the file thread stops as if cancelled.
    std::atomic<bool> file_abort_{false};
    // Advanced as each thread's routine ends, and read after waiting for the thread or
    // before starting it again: QThread orders those after the end, but through a lock
    // and a condition ThreadSanitizer cannot see.
    std::atomic<unsigned> thread_exits_{0};

    // I/O thread only.
    QTimer *tick_timer_ = nullptr;
    bool repeat_seen_ = false;
    // The file thread was started for the current send, so its end ends the send
    // even if the documents already reset sending_progress to 0.
    bool file_started_ = false;

    // Created and deleted on the I/O thread; the pointer is also read by close() on
    // other threads, under loop_mutex_.
    QEventLoop *event_loop_ = nullptr;
    std::mutex loop_mutex_;

    CommonThread file_thread_;
    CommonThread io_thread_;
};
