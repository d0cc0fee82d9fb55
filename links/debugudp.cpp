#include "debugudp.h"

#include "debugudpworker.h"

DebugUDP::DebugUDP(QObject *parent) : DebugWayInterface(parent)
{
    // Nobody resends a datagram the system's buffer had no room for, and a burst fills
    // that buffer in milliseconds: on a busy machine, a reader that lets the display
    // go first lost several times what one at the program's priority lost.
    keepIoPriority();
}

DebugUDP::~DebugUDP()
{
    stopThreads();
}

DebugWayInterface::WorkerFactory DebugUDP::workerFactory() const
{
    const DebugUDPWorker::Settings settings{server_addr_.trimmed(), port_remote_, port_local_};
    return [settings](DebugWayInterface &link) { return new DebugUDPWorker(link, settings); };
}
