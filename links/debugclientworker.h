#pragma once

#include "linkworker.h"

#include <QAbstractSocket>
#include <QString>

class QTcpSocket;

// The TCP client link's worker: the socket, connected to the server for one opening.
class DebugClientWorker : public LinkWorker
{
    Q_OBJECT

public:
    struct Settings
    {
        QString address;
        int port;
        QString banner;
    };

    DebugClientWorker(DebugWayInterface &link, const Settings &settings);

    void start() override;
    void write(const QByteArray &datas) override;

protected:
    void stop() override;

private:
    void readyRead();
    void handleError(QAbstractSocket::SocketError error);

    const Settings settings_;
    QTcpSocket *socket_;
};
