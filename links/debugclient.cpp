/*
 * Makes the TCP client link's worker for each opening, from the address, port and banner as they
 * stand then.
 */
#include "debugclient.h"

#include "debugclientworker.h"

DebugClient::DebugClient(QObject *parent) : DebugWayInterface(parent) {}

DebugClient::~DebugClient()
{
    stopThreads();
}

DebugWayInterface::WorkerFactory DebugClient::workerFactory() const
{
    // Surrounding whitespace is removed from the address before the worker parses it.
    const DebugClientWorker::Settings settings{server_addr_.trimmed(), port_, banner_};
    return [settings](DebugWayInterface &link) { return new DebugClientWorker(link, settings); };
}
