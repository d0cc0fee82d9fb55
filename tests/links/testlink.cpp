#include "testlink.h"

#include <QEventLoop>
#include <QTimer>

TestLink::TestLink(QObject *parent) : QObject(parent) {}

TestLink::~TestLink()
{
    stopThreads();
}

void TestLink::initialization()
{
    DebugWayInterface::initialization();
    routine_thread_ = QThread::currentThread();
    companion_ = new TestLinkIOSlotsObj(this);
    connect(tickTimer(), &QTimer::timeout, static_cast<TestLinkIOSlotsObj *>(companion_),
            &TestLinkIOSlotsObj::onTickTimeoutSlot);
    if (tickTimer()->thread() != routine_thread_ || eventLoop()->thread() != routine_thread_ ||
        routine_thread_ == thread())
        objects_on_io_thread_ = false;
    ++initialisations_;
    setConnected(true);
    emit connected_changed();
}

void TestLink::deinitialization()
{
    if (QThread::currentThread() != routine_thread_)
        objects_on_io_thread_ = false;
    DebugWayInterface::deinitialization();
    delete companion_;
    companion_ = nullptr;
    ++deinitialisations_;
    setConnected(false);
    emit connected_changed();
}

void TestLink::send(QByteArray datas)
{
    DebugWayInterface::send(datas);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        writes_.append({datas, tickInterval()});
    }
    sent(datas);
}

QList<TestLink::Write> TestLink::writes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
}
