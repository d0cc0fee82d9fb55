#include "debugclient.h"

#include "debugclientioslotsobj.h"
#include "linkreader.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace {

// How long closing waits for written bytes to leave before it drops the connection:
// close() holds the GUI thread meanwhile, and a peer that stopped reading would hold
// it for ever.
constexpr int kCloseWaitMs = 1000;

} // namespace

DebugClient::DebugClient(QObject *parent) : QObject(parent) {}

DebugClient::~DebugClient()
{
    stopThreads();
}

QString DebugClient::serverAddr() const
{
    std::lock_guard<std::mutex> lock(settings_mutex_);
    return server_addr_;
}

void DebugClient::set_serverAddr(const QString &value)
{
    std::lock_guard<std::mutex> lock(settings_mutex_);
    server_addr_ = value;
}

QString DebugClient::banner() const
{
    std::lock_guard<std::mutex> lock(settings_mutex_);
    return banner_;
}

void DebugClient::set_banner(const QString &value)
{
    std::lock_guard<std::mutex> lock(settings_mutex_);
    banner_ = value;
}

void DebugClient::initialization()
{
    DebugWayInterface::initialization();
    io_thread_ = QThread::currentThread();
    QString address, banner;
    {
        std::lock_guard<std::mutex> lock(settings_mutex_);
        address = server_addr_.trimmed();
        banner = banner_;
    }
    const int port = port_;
    failed_ = false;

    companion_ = new DebugClientIOSlotsObj(this);
    socket_ = new QTcpSocket;
    QObject::connect(socket_, &QTcpSocket::connected, companion_, &DebugClientIOSlotsObj::connectedSlot);
    QObject::connect(socket_, &QTcpSocket::disconnected, companion_,
                     &DebugClientIOSlotsObj::disconnectedSlot);
    QObject::connect(socket_, &QTcpSocket::readyRead, companion_, &DebugClientIOSlotsObj::readyReadSlot);
    QObject::connect(socket_, &QTcpSocket::errorOccurred, companion_, &DebugClientIOSlotsObj::handleError);
    QObject::connect(tickTimer(), &QTimer::timeout, companion_, &DebugClientIOSlotsObj::onTickTimeoutSlot);
    QObject::connect(socket_, &QTcpSocket::disconnected, eventLoop(), &QEventLoop::quit);

    // A port out of range would otherwise be cut to 16 bits, reaching another service.
    if (port < 0 || port > 65535) {
        failed_ = true;
        reportError(QStringLiteral("DebugClient - Invalid port: %1").arg(port));
        close();
        return;
    }
    // A host name parses as no address, which fails as a host that was not found.
    socket_->connectToHost(QHostAddress(address), quint16(port), QIODevice::ReadWrite);
    if (!banner.isEmpty())
        socket_->write(banner.toUtf8());
}

void DebugClient::deinitialization()
{
    DebugWayInterface::deinitialization();
    // Whatever closing on purpose reports is not news.
    QObject::disconnect(socket_, nullptr, companion_, nullptr);
    if (socket_->state() != QAbstractSocket::UnconnectedState) {
        socket_->disconnectFromHost();
        if (socket_->state() != QAbstractSocket::UnconnectedState &&
            !socket_->waitForDisconnected(kCloseWaitMs))
            socket_->abort();
    }
    delete companion_;
    companion_ = nullptr;
    delete socket_;
    socket_ = nullptr;
    if (connected()) {
        setConnected(false);
        emit connected_changed();
    }
}

void DebugClient::connectedToServer()
{
    setConnected(true);
    emit connected_changed();
}

void DebugClient::disconnectedFromServer()
{
    setConnected(false);
    emit connected_changed();
}

void DebugClient::readyRead()
{
    LinkReader::deliverAll(*socket_, datahub(), QDateTime::currentDateTime());
}

void DebugClient::handleError(QAbstractSocket::SocketError)
{
    if (failed_)
        return;
    failed_ = true;
    reportError(QStringLiteral("DebugClient - ") + socket_->errorString());
    close();
}

void DebugClient::reportError(const QString &text)
{
    if (DataHub *hub = datahub())
        hub->PutErrorData(text.toUtf8());
}

void DebugClient::open()
{
    DebugWayInterface::open();
}

void DebugClient::close()
{
    DebugWayInterface::close();
    emit need_close();
    QThread *thread = io_thread_;
    if (thread == QThread::currentThread())
        return;
    if (thread) {
        thread->wait();
        return;
    }
    // Closed right after the first opening, before the thread made itself known; it
    // ends on its own at once.
    while (ioThreadRunning())
        QThread::msleep(1);
}

void DebugClient::send(QByteArray datas)
{
    if (QThread::currentThread() != io_thread_) {
        if (DataHub *hub = datahub())
            hub->out_buffer()->appendData(datas);
        return;
    }
    if (!connected()) {
        reportError(QStringLiteral("DebugClient - Socket unconnected."));
        return;
    }
    DebugWayInterface::send(datas);
    socket_->write(datas);
    sent(datas);
}
