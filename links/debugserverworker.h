#pragma once

#include "linkworker.h"

#include <QList>

class QTcpServer;
class QTcpSocket;

// The TCP server link's worker: the listening server and the clients it accepted.
class DebugServerWorker : public LinkWorker
{
    Q_OBJECT

public:
    DebugServerWorker(DebugWayInterface &link, int port, int current);

    void start() override;
    void write(const QByteArray &datas) override;

public slots:
    // The client the panel picked; -1 (or less) for none.
    void setCurrent(int current);

signals:
    void clientsChanged(int number, int current);

protected:
    void stop() override;

private:
    void newConnection();
    void readyRead();
    void clientDisconnected();
    QTcpSocket *currentClient() const;
    void publishClients();

    const int port_;
    int current_;
    QTcpServer *server_;
    QList<QTcpSocket *> clients_;
};
