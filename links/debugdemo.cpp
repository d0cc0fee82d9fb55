/*
 * Makes the demo link's worker at each opening from a copy of the settings, and marks the link
 * connected as soon as it opens.
 */
#include "debugdemo.h"

DebugDemo::DebugDemo(QObject *parent) : DebugWayInterface(parent) {}

DebugDemo::~DebugDemo()
{
    stopThreads();
}

void DebugDemo::open()
{
    DebugWayInterface::open();
    setConnected(true);
}

void DebugDemo::send(QByteArray datas)
{
    // A call made on the I/O thread passes even when the link is not connected.
    if (onIoThread() || connected())
        DebugWayInterface::send(datas);
    else
        reportError(QStringLiteral("DebugDemo - Socket unconnected."));
}

DebugWayInterface::WorkerFactory DebugDemo::workerFactory() const
{
    const DebugDemoWorker::Settings settings = settings_;
    return [settings](DebugWayInterface &link) { return new DebugDemoWorker(link, settings); };
}
