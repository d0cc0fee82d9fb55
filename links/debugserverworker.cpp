/*
 * Runs the TCP server for one opening on the link's I/O thread. start listens on every address,
 * newConnection appends each accepted socket to clients_, and current_ indexes the one client
 * whose bytes go to the hub and that write targets. Each change to the list or the index is
 * published as clientsChanged(count, current), which the GUI-side link takes in.
 */
#include "debugserverworker.h"

#include "debugwayinterface.h"
#include "linkreader.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

DebugServerWorker::DebugServerWorker(DebugWayInterface &link, int port, int current)
    : LinkWorker(link), port_(port), current_(current), server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &DebugServerWorker::newConnection);
}

void DebugServerWorker::start()
{
    // Stays empty on success, so only a failure is reported.
    QString failure;
    if (!validPort(port_))
        failure = QStringLiteral("Invalid port: %1").arg(port_);
    else if (server_->listen(QHostAddress::Any, quint16(port_)))
        setConnected(true);
    else
        failure = server_->errorString();
    // Not listening, the link stays open until it is closed, as the panel shows it.
    if (!failure.isEmpty())
        reportError(QStringLiteral("DebugServer - ") + failure);
}

void DebugServerWorker::stop()
{
    server_->close();
    // clients_ is emptied first, and each socket's signals to this worker are cut before it
    // closes, so closing cannot call back into clientDisconnected.
    const QList<QTcpSocket *> clients = std::exchange(clients_, {});
    for (QTcpSocket *client : clients) {
        QObject::disconnect(client, nullptr, this, nullptr);
        client->close();
    }
}

void DebugServerWorker::setCurrent(int current)
{
    current_ = current;
}

void DebugServerWorker::newConnection()
{
    // Accepts every pending connection in one notification and publishes after each one.
    while (QTcpSocket *client = server_->nextPendingConnection()) {
        LinkReader::boundReadBuffer(*client);
        connect(client, &QTcpSocket::readyRead, this, &DebugServerWorker::readyRead);
        connect(client, &QTcpSocket::disconnected, this, &DebugServerWorker::clientDisconnected);
        clients_.append(client);
        publishClients();
    }
}

QTcpSocket *DebugServerWorker::currentClient() const
{
    // A negative or out-of-range index gives null; for example, current_ 2 with two clients
    // selects none.
    return current_ >= 0 && current_ < clients_.size() ? clients_.at(current_) : nullptr;
}

void DebugServerWorker::readyRead()
{
    const QDateTime now = QDateTime::currentDateTime();
    QTcpSocket *current = currentClient();
    // Any client's readyRead triggers one pass over all the clients.
    if (current)
        LinkReader::deliverSocket(*current, hub(), now);
    for (QTcpSocket *client : qAsConst(clients_)) {
        if (client != current)
            LinkReader::discardAll(*client);
    }
}

void DebugServerWorker::clientDisconnected()
{
    QTcpSocket *const current = currentClient();
    const auto gone = [](QTcpSocket *client) { return client->state() == QAbstractSocket::UnconnectedState; };
    // With clients A, B, C and current_ 1: if B leaves, it is removed here and current_ becomes 0,
    // so A is current. If A leaves instead, the loop below removes it, and B is found again at
    // index 0.
    if (current && gone(current)) {
        clients_.removeOne(current);
        current->deleteLater();
        if (!clients_.isEmpty())
            current_ = 0;
    }
    for (int i = clients_.size() - 1; i >= 0; --i) {
        if (gone(clients_.at(i)))
            clients_.takeAt(i)->deleteLater();
    }
    // The current client removed above is no longer found, so it gives -1. If the list is now
    // empty, current_ keeps its old value, which currentClient treats as none.
    const int index = current ? clients_.indexOf(current) : -1;
    if (index >= 0)
        current_ = index;
    publishClients();
}

void DebugServerWorker::write(const QByteArray &datas)
{
    if (QTcpSocket *client = currentClient())
        client->write(datas);
    // The bytes are shown as sent even when no client took them.
    link().sent(datas);
}

void DebugServerWorker::publishClients()
{
    emit clientsChanged(clients_.size(), current_);
}
