#pragma once

#include "linkworker.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QString>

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

    void start() override;
    void write(const QByteArray &datas) override;

protected:
    void stop() override;

private:
    void readyRead();
    void handleError(QAbstractSocket::SocketError error);

    const Settings settings_;
    const QHostAddress remote_address_;
    QUdpSocket *socket_;
    // Where datagrams go while no hub takes them.
    QByteArray discard_;
};
