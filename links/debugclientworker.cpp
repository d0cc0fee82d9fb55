#include "debugclientworker.h"

#include "debugwayinterface.h"
#include "linkreader.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {

// How long closing waits for written bytes to leave before it drops the connection:
// close() holds the GUI thread meanwhile, and a peer that stopped reading would hold
// it for ever.
constexpr int kCloseWaitMs = 1000;

} // namespace

DebugClientWorker::DebugClientWorker(DebugWayInterface &link, const Settings &settings)
    : LinkWorker(link), settings_(settings), socket_(new QTcpSocket(this))
{
    LinkReader::boundReadBuffer(*socket_);
    connect(socket_, &QTcpSocket::connected, this, [this] { setConnected(true); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { setConnected(false); });
    connect(socket_, &QTcpSocket::readyRead, this, &DebugClientWorker::readyRead);
    connect(socket_, &QTcpSocket::errorOccurred, this, &DebugClientWorker::handleError);
}

void DebugClientWorker::start()
{
    if (!validPort(settings_.port)) {
        fail(QStringLiteral("DebugClient - Invalid port: %1").arg(settings_.port));
        return;
    }
    // A host name parses as no address, which fails as a host that was not found.
    socket_->connectToHost(QHostAddress(settings_.address), quint16(settings_.port), QIODevice::ReadWrite);
    if (!settings_.banner.isEmpty())
        socket_->write(settings_.banner.toUtf8());
}

void DebugClientWorker::stop()
{
    QObject::disconnect(socket_, nullptr, this, nullptr);
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        return;
    socket_->disconnectFromHost();
    if (socket_->state() != QAbstractSocket::UnconnectedState && !socket_->waitForDisconnected(kCloseWaitMs))
        socket_->abort();
}

void DebugClientWorker::write(const QByteArray &datas)
{
    if (!connected()) {
        reportError(QStringLiteral("DebugClient - Socket unconnected."));
        return;
    }
    socket_->write(datas);
    link().sent(datas);
}

void DebugClientWorker::readyRead()
{
    LinkReader::deliverSocket(*socket_, hub(), QDateTime::currentDateTime());
}

void DebugClientWorker::handleError(QAbstractSocket::SocketError)
{
    fail(QStringLiteral("DebugClient - ") + socket_->errorString());
}
