/*
 * Holds the GUI-thread view of the TCP server link. The worker reports the client count and
 * current client through setClients, and a client picked in the panel reaches the worker by a
 * queued call. The factory copies the port and current client when the settings are kept, so a
 * port change counts only from the next opening.
 */
#include "debugserver.h"

#include "debugserverworker.h"

DebugServer::DebugServer(QObject *parent) : DebugWayInterface(parent)
{
    // Closing drops the clients.
    connect(this, &DebugServer::connected_changed, this, [this] {
        // The count drops to zero, but the current id is passed back unchanged, so only
        // clients_number_changed fires.
        if (!connected())
            setClients(0, current_client_id_);
    });
}

DebugServer::~DebugServer()
{
    stopThreads();
}

void DebugServer::set_current_client_id(int value)
{
    // A value at or above the count is ignored; a negative one passes and selects none.
    if (value >= clients_number_)
        return;
    current_client_id_ = value;
    emit current_client_id_chananged();
    // Refreshes the factory, so a reopened worker starts with this choice.
    keepSettings();
    postToWorker("setCurrent", Q_ARG(int, value));
}

void DebugServer::follow(LinkWorker *worker, unsigned run)
{
    connect(
        static_cast<DebugServerWorker *>(worker), &DebugServerWorker::clientsChanged, this,
        [this, run](int number, int current) {
            // Counts still queued from an earlier run are dropped after a reopen.
            if (isCurrentRun(run))
                setClients(number, current);
        },
        Qt::QueuedConnection);
}

DebugWayInterface::WorkerFactory DebugServer::workerFactory() const
{
    const int port = port_, current = current_client_id_;
    return [port, current](DebugWayInterface &link) { return new DebugServerWorker(link, port, current); };
}

void DebugServer::setClients(int number, int current)
{
    // The id signal fires only on a real change; the count signal fires on every report.
    if (current != current_client_id_) {
        current_client_id_ = current;
        emit current_client_id_chananged();
    }
    clients_number_ = number;
    emit clients_number_changed();
}
