/*
 * Runs the test link's routine on its I/O thread. initialization records that thread, counts ticks
 * there, and clears objectsOnIoThread if any I/O object lives elsewhere or the routine shares the
 * link's own thread; deinitialization clears it when run off that thread. Writes are logged under
 * a mutex, since the worker records them on the I/O thread while tests read them from another.
 */
#include "testlink.h"

#include <QEventLoop>
#include <QTimer>

TestLink::TestLink(QObject *parent) : DebugWayInterface(parent) {}

TestLink::~TestLink()
{
    close();
    stopThreads();
}

void TestLink::initialization()
{
    DebugWayInterface::initialization();
    routine_thread_ = QThread::currentThread();
    connect(tickTimer(), &QTimer::timeout, worker(), [this] { ++ticks_; });
    if (tickTimer()->thread() != routine_thread_ || eventLoop()->thread() != routine_thread_ ||
        worker()->thread() != routine_thread_ || routine_thread_ == thread())
        objects_on_io_thread_ = false;
    ++initialisations_;
}

void TestLink::deinitialization()
{
    if (QThread::currentThread() != routine_thread_)
        objects_on_io_thread_ = false;
    DebugWayInterface::deinitialization();
    ++deinitialisations_;
}

DebugWayInterface::WorkerFactory TestLink::workerFactory() const
{
    return [](DebugWayInterface &link) { return new TestLinkWorker(static_cast<TestLink &>(link)); };
}

void TestLink::record(const QByteArray &datas)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // tickInterval() is read at each write, so every log entry shows the interval in effect when
    // those bytes went out.
    writes_.append({datas, tickInterval()});
}

QList<TestLink::Write> TestLink::writes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
}
