#pragma once

#include "datahub.h"
#include "debugwayinterface.h"
#include "linkworker.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QThread>

#include <atomic>
#include <mutex>

// A link whose device is a write log: what the tick sends is recorded with the tick
// interval in effect, on the I/O thread, as a real device would be written there.
class TestLink : public DebugWayInterface
{
    Q_OBJECT

public:
    struct Write
    {
        QByteArray bytes;
        int interval_ms;
    };

    explicit TestLink(QObject *parent = nullptr);
    ~TestLink() override;

    void initialization() override;
    void deinitialization() override;

    // I/O thread: the worker's device.
    void record(const QByteArray &datas);

    QList<Write> writes() const;
    int ticks() const { return ticks_; }
    int initialisations() const { return initialisations_; }
    int deinitialisations() const { return deinitialisations_; }
    // Every I/O object was made, and deleted, on the thread that ran the routine.
    bool objectsOnIoThread() const { return objects_on_io_thread_; }

protected:
    WorkerFactory workerFactory() const override;

private:
    QThread *routine_thread_ = nullptr;
    mutable std::mutex mutex_;
    QList<Write> writes_;
    std::atomic<int> ticks_{0};
    std::atomic<int> initialisations_{0};
    std::atomic<int> deinitialisations_{0};
    std::atomic<bool> objects_on_io_thread_{true};
};

// Connected as soon as it is made; writes go to the link's log.
class TestLinkWorker : public LinkWorker
{
    Q_OBJECT

public:
    explicit TestLinkWorker(TestLink &link) : LinkWorker(link), link_(link) {}

    void start() override { setConnected(true); }
    void write(const QByteArray &datas) override
    {
        link_.record(datas);
        link_.sent(datas);
    }

private:
    TestLink &link_;
};
