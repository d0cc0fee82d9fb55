#pragma once

#include "linkworker.h"

#include <QAbstractSocket>
#include <QByteArray>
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

    // The system's receive buffer asked for: all a burst has while the link decodes,
    // for what overflows it is dropped and nobody resends datagrams. Linux grants at
    // most twice net.core.rmem_max and counts its bookkeeping in it, about as much
    // again as the payload of a 1 KiB datagram.
    static constexpr int kReceiveBuffer = 8 << 20;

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
    // Datagrams back to back, read while the socket has any, then handed over in one
    // call; it keeps its size for the next notification.
    QByteArray pack_;
};
