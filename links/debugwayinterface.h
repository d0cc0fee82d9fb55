#pragma once

#include "commonthread.h"
#include "datahub.h"
#include "linkworker.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

class OutBuffer;
class QEventLoop;
class QTimer;

// What every link shares: a private I/O thread running its own event loop, the tick
// timer on that thread that moves queued bytes from the data hub's send buffer to the
// device (and drives repeated commands, file sending and the automatic replies that
// are due), the hand-over of sent bytes to the hub, and the closing sequence.
//
// A link is two objects. The link itself, the one the documents see, lives on the GUI
// thread and keeps its properties there as plain members. Opening copies them into a
// worker factory (workerFactory()); the I/O thread then makes the worker (a
// LinkWorker: device, timers, file lists), which reports its state back through
// queued signals. A report from an opening that has since been closed is dropped.
//
// A concrete link derives from this class, adds its own properties, implements
// workerFactory() and calls stopThreads() first thing in its destructor, while its
// own overrides still exist for the I/O thread to finish with.
//
// Threads: open(), close() and the property writes come from the GUI thread; the
// virtuals initialization and deinitialization, the tick and sent() run on
// the I/O thread; close() and send() may come from either.
class DebugWayInterface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DataHub *datahub READ datahub WRITE set_datahub)
    Q_PROPERTY(bool connected READ connected NOTIFY connected_changed)

public:
    using WorkerFactory = std::function<LinkWorker *(DebugWayInterface &link)>;

    explicit DebugWayInterface(QObject *parent = nullptr);
    ~DebugWayInterface() override;

    // First thing on the I/O thread: the event loop, the 50 ms tick and the worker.
    virtual void initialization();
    // Last thing on the I/O thread: finishes and deletes the worker, then the tick
    // timer and the event loop.
    virtual void deinitialization();
    // Ends the event loop; the I/O thread then deinitialises and ends. Off the I/O
    // thread it also waits for that and then reports the link closed, so nothing of
    // this opening reaches the hub once it returns.
    Q_INVOKABLE virtual void close();
    // Starts the I/O thread with a worker made from the settings as they are now;
    // while the thread still runs, it simply keeps (or starts again).
    Q_INVOKABLE virtual void open();
    // On the I/O thread (the tick) has the worker write the bytes; from any other
    // thread queues them in the hub's send buffer for the next tick.
    Q_INVOKABLE virtual void send(QByteArray datas);

    DataHub *datahub() const { return datahub_; }
    void set_datahub(DataHub *hub) { datahub_ = hub; }
    // GUI thread.
    bool connected() const { return connected_; }
    bool onIoThread() const { return QThread::currentThread() == &io_thread_; }

    // After writing bytes to the device: marks the traffic in the hub and shows the
    // bytes in the console as sent, except during a file send, which gets a summary
    // line instead.
    void sent(const QByteArray &datas);
    // Any thread: a line for the console's error view.
    void reportError(const QString &text) const;
    // I/O thread: restarts the tick as a precise timer when `ms` is a new interval.
    void set_timer_ms(int ms);
    // I/O thread, on every tick.
    void TickTimerOut();

    // The tick interval in effect, in milliseconds; 0 while no I/O thread runs.
    int tickInterval() const { return tick_interval_; }
    // Until the worker's last report has reached the GUI thread too.
    bool ioThreadRunning() const;
    bool fileThreadRunning() const { return file_thread_.isRunning(); }

signals:
    void connected_changed();
    // The link closed on its own (sent from the I/O thread, after the worker's last
    // report) or was told to close (from the GUI thread, once the I/O thread ended).
    void need_close();

protected:
    // GUI thread: the worker for an opening, holding a copy of the settings as they
    // are now.
    virtual WorkerFactory workerFactory() const = 0;

    // GUI thread.
    void setConnected(bool value);
    // Constructor: the I/O thread keeps the program's priority instead of giving way
    // to the display, for a link whose device drops what is not read in time.
    void keepIoPriority() { io_thread_.set_gives_way(false); }
    // GUI thread: takes the settings again for a worker not made yet.
    void keepSettings();
    // I/O thread, before the worker starts: connects the reports of its own kind that
    // the worker of opening `run` sends to this object.
    virtual void follow(LinkWorker *worker, unsigned run);
    // GUI thread: whether a report from the opening `run` still counts.
    bool isCurrentRun(unsigned run) const { return opened_ && run == open_generation_; }
    // I/O thread: the worker, once it has started.
    LinkWorker *worker() const { return worker_; }
    // Any thread: calls `slot` of the worker on the I/O thread, if there is a worker.
    // By name: the call event is built and run inside Qt, whose queue lock
    // ThreadSanitizer cannot see, rather than half in our own code.
    template <typename... Args> void postToWorker(const char *slot, Args... args)
    {
        std::lock_guard<std::mutex> lock(loop_mutex_);
        if (worker_)
            QMetaObject::invokeMethod(worker_, slot, Qt::QueuedConnection, args...);
    }

    // I/O thread only; null outside the thread's life.
    QTimer *tickTimer() const { return tick_timer_; }
    QEventLoop *eventLoop() const { return event_loop_; }
    // Makes the I/O thread's event loop return, from any thread; a request made before
    // the loop runs is kept until it does.
    void quitEventLoop();
    // Ends the I/O thread and waits for it, then stops and waits for the file thread.
    // Reports nothing. Concrete links call it first in their destructor.
    void stopThreads();

private:
    // What a worker reported: an error line, or else its connected state.
    struct Report
    {
        unsigned run;
        bool connected;
        QString error;
    };

    // GUI thread: handles the reports that have arrived, in order.
    Q_INVOKABLE void deliverReports();
    // I/O thread.
    void queueReport(Report report);
    static void ioRoutine(void *obj);
    static void fileRoutine(void *obj);
    void sendPending(OutBuffer &buffer);
    void tickFileSend(OutBuffer &buffer);
    void waitForIoThread();

    std::atomic<DataHub *> datahub_{nullptr};
    std::atomic<bool> io_looping_{false};
    std::atomic<unsigned> open_generation_{0};
    std::atomic<int> tick_interval_{0};
    // Set when the link goes away; the file thread stops as if cancelled.
    std::atomic<bool> file_abort_{false};
    // Advanced as each thread's routine ends, and read after waiting for the thread or
    // before starting it again: QThread orders those after the end, but through a lock
    // and a condition ThreadSanitizer cannot see.
    std::atomic<unsigned> thread_exits_{0};

    // GUI thread only.
    bool connected_ = false;
    bool opened_ = false;

    mutable std::mutex reports_mutex_;
    std::deque<Report> reports_;

    // What open() hands to the I/O thread, which may still run from before.
    mutable std::mutex settings_mutex_;
    WorkerFactory pending_worker_;

    // I/O thread only.
    QTimer *tick_timer_ = nullptr;
    unsigned io_run_ = 0;
    bool closed_itself_ = false;
    bool repeat_seen_ = false;
    // The file thread was started for the current send, so its end ends the send
    // even if the documents already reset sending_progress to 0.
    bool file_started_ = false;

    // Made and deleted on the I/O thread; the pointers are also read by close() and
    // postToWorker() on other threads, under loop_mutex_.
    QEventLoop *event_loop_ = nullptr;
    LinkWorker *worker_ = nullptr;
    std::mutex loop_mutex_;

    CommonThread file_thread_;
    CommonThread io_thread_;
};
