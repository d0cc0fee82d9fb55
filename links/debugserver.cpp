#include "debugserver.h"

#include "debugserverioslotsobj.h"
#include "linkreader.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <utility>

DebugServer::DebugServer(QObject *parent) : QObject(parent) {}

DebugServer::~DebugServer()
{
    stopThreads();
}

void DebugServer::set_current_client_id(int value)
{
    if (value >= clients_number_)
        return;
    current_client_id_ = value;
    emit current_client_id_chananged();
}

void DebugServer::initialization()
{
    DebugWayInterface::initialization();
    io_thread_ = QThread::currentThread();
    companion_ = new DebugServerIOSlotsObj(this);
    server_ = new QTcpServer;
    QObject::connect(server_, &QTcpServer::newConnection, companion_,
                     &DebugServerIOSlotsObj::newConnectionSlot);
    QObject::connect(tickTimer(), &QTimer::timeout, companion_, &DebugServerIOSlotsObj::onTickTimeoutSlot);
    startServer();
}

void DebugServer::deinitialization()
{
    DebugWayInterface::deinitialization();
    stopServer();
    delete companion_;
    companion_ = nullptr;
    // The accepted sockets are the server's children.
    delete server_;
    server_ = nullptr;
}

void DebugServer::startServer()
{
    const int port = port_;
    bool listening = false;
    QString failure;
    // A port out of range would otherwise be cut to 16 bits and listen elsewhere.
    if (port < 0 || port > 65535)
        failure = QStringLiteral("Invalid port: %1").arg(port);
    else if (!(listening = server_->listen(QHostAddress::Any, quint16(port))))
        failure = server_->errorString();
    setConnected(listening);
    if (listening) {
        emit connected_changed();
        return;
    }
    // Not listening, the link stays open until it is closed, as the panel shows it.
    if (DataHub *hub = datahub())
        hub->PutErrorData((QStringLiteral("DebugServer - ") + failure).toUtf8());
}

void DebugServer::stopServer()
{
    server_->close();
    setConnected(false);
    const QList<QTcpSocket *> clients = std::exchange(clients_, {});
    for (QTcpSocket *client : clients) {
        QObject::disconnect(client, nullptr, companion_, nullptr);
        client->close();
    }
    publishClientCount();
    emit connected_changed();
}

void DebugServer::newConnection()
{
    while (QTcpSocket *client = server_->nextPendingConnection()) {
        QObject::connect(client, &QTcpSocket::readyRead, companion_, &DebugServerIOSlotsObj::readyReadSlot);
        QObject::connect(client, &QTcpSocket::disconnected, companion_,
                         &DebugServerIOSlotsObj::disconnectedSlot);
        clients_.append(client);
        publishClientCount();
    }
}

QTcpSocket *DebugServer::currentClient() const
{
    const int id = current_client_id_;
    return id >= 0 && id < clients_.size() ? clients_.at(id) : nullptr;
}

void DebugServer::readyRead()
{
    const QDateTime now = QDateTime::currentDateTime();
    QTcpSocket *current = currentClient();
    if (current)
        LinkReader::deliverAll(*current, datahub(), now);
    for (QTcpSocket *client : qAsConst(clients_)) {
        if (client != current)
            LinkReader::discardAll(*client);
    }
}

void DebugServer::clientDisconnected()
{
    QTcpSocket *const current = currentClient();
    const auto gone = [](QTcpSocket *client) { return client->state() == QAbstractSocket::UnconnectedState; };
    if (current && gone(current)) {
        clients_.removeOne(current);
        current->deleteLater();
        if (!clients_.isEmpty()) {
            current_client_id_ = 0;
            emit current_client_id_chananged();
        }
    }
    for (int i = clients_.size() - 1; i >= 0; --i) {
        if (gone(clients_.at(i)))
            clients_.takeAt(i)->deleteLater();
    }
    const int index = current ? clients_.indexOf(current) : -1;
    if (index >= 0) {
        current_client_id_ = index;
        emit current_client_id_chananged();
    }
    publishClientCount();
}

void DebugServer::publishClientCount()
{
    clients_number_ = clients_.size();
    emit clients_number_changed();
}

void DebugServer::open()
{
    DebugWayInterface::open();
}

void DebugServer::close()
{
    DebugWayInterface::close();
    emit need_close();
}

void DebugServer::send(QByteArray datas)
{
    if (QThread::currentThread() != io_thread_) {
        if (DataHub *hub = datahub())
            hub->out_buffer()->appendData(datas);
        return;
    }
    if (QTcpSocket *client = currentClient()) {
        DebugWayInterface::send(datas);
        client->write(datas);
    }
    sent(datas);
}
