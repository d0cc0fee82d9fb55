#include "debugudp.h"

#include "debugudpworker.h"

DebugUDP::DebugUDP(QObject *parent) : DebugWayInterface(parent) {}

DebugUDP::~DebugUDP()
{
    stopThreads();
}

DebugWayInterface::WorkerFactory DebugUDP::workerFactory() const
{
    const DebugUDPWorker::Settings settings{server_addr_.trimmed(), port_remote_, port_local_};
    return [settings](DebugWayInterface &link) { return new DebugUDPWorker(link, settings); };
}
