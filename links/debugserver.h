#pragma once

#include "debugwayinterface.h"

#include <QObject>

// The link that listens for TCP clients. Any number may connect; the one the panel
// picks as current is the only one whose bytes reach the data hub and the only one
// that receives what is sent; sent bytes are shown as sent even without one.
// `connected` means listening.
class DebugServer : public DebugWayInterface
{
    Q_OBJECT
    Q_PROPERTY(int port READ port WRITE set_port)
    Q_PROPERTY(int clients_number READ clients_number NOTIFY clients_number_changed)
    Q_PROPERTY(int current_client_id READ current_client_id WRITE set_current_client_id NOTIFY
                   current_client_id_chananged)

public:
    explicit DebugServer(QObject *parent = nullptr);
    ~DebugServer() override;

    int port() const { return port_; }
    void set_port(int value) { port_ = value; }
    int clients_number() const { return clients_number_; }
    int current_client_id() const { return current_client_id_; }
    // Taken only below clients_number; -1 (or less) selects no client.
    void set_current_client_id(int value);

signals:
    void clients_number_changed();
    void current_client_id_chananged();

protected:
    WorkerFactory workerFactory() const override;
    void follow(LinkWorker *worker, unsigned run) override;

private:
    // GUI thread: what the worker reports.
    void setClients(int number, int current);

    int port_ = 1346;
    int current_client_id_ = 0;
    int clients_number_ = 0;
};
