#pragma once

#include "linkworker.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QString>

#include <memory>

class DatagramReceiver;
class QUdpSocket;

// The UDP link's worker: the socket bound to the local port for one opening.
class DebugUDPWorker : public LinkWorker
{
    Q_OBJECT

public:
    struct Settings
    {
        QString address;
        int port_remote;
        int port_local;
    };

    DebugUDPWorker(DebugWayInterface &link, const Settings &settings);
    ~DebugUDPWorker() override;

    void start() override;
    void write(const QByteArray &datas) override;

protected:
    void stop() override;

private:
    // Hands every pack the receiver holds to the hub.
    void deliver();
    void handleError(QAbstractSocket::SocketError error);

    const Settings settings_;
    const QHostAddress remote_address_;
    // Binds the port, sends, and reports errors; the receiver reads its descriptor.
    QUdpSocket *socket_;
    std::unique_ptr<DatagramReceiver> receiver_;
};
