#include "debugudpworker.h"

#include "datahub.h"
#include "debugwayinterface.h"
#include "linkslog.h"

#include <QUdpSocket>

#include <sys/socket.h>

#include <cerrno>

namespace {

// Room for the largest datagram there is, so that none is cut short.
constexpr int kMaxDatagram = 65536;
// What one hub call takes: about a thousand common datagrams, and an engine pass of a
// millisecond or so under the hub lock, during which the system's buffer holds what
// arrives.
constexpr int kPackSize = 1 << 20;
// Read per notification at most, two of the system's buffers: then the event loop
// gets its turn (a close, a send) even under a flood, and the socket, still
// readable, notifies again.
constexpr qint64 kMaxPerNotification = 2LL * DebugUDPWorker::kReceiveBuffer;

} // namespace

DebugUDPWorker::DebugUDPWorker(DebugWayInterface &link, const Settings &settings)
    : LinkWorker(link), settings_(settings), remote_address_(settings.address), socket_(new QUdpSocket(this))
{
    connect(socket_, &QUdpSocket::readyRead, this, &DebugUDPWorker::readyRead);
    connect(socket_, &QUdpSocket::errorOccurred, this, &DebugUDPWorker::handleError);
}

void DebugUDPWorker::start()
{
    const int local = settings_.port_local, remote = settings_.port_remote;
    if (!validPort(local) || !validPort(remote)) {
        fail(QStringLiteral("DDebugUDP - Invalid port: %1").arg(validPort(local) ? remote : local));
    } else if (socket_->bind(QHostAddress::AnyIPv4, quint16(local), QAbstractSocket::DefaultForPlatform)) {
        socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBuffer);
        qCDebug(lcLinks) << "UDP receive buffer asked" << kReceiveBuffer << "granted"
                         << socket_->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
        pack_.resize(kPackSize);
    }
    // A failed bind has reported itself through the error signal, which closes the link.
    setConnected(true);
}

void DebugUDPWorker::stop()
{
    QObject::disconnect(socket_, nullptr, this, nullptr);
    socket_->close();
}

void DebugUDPWorker::readyRead()
{
    DataHub *hub = this->hub();
    // The socket's own read re-arms its notification, which it holds back after each
    // readyRead until one; the rest is read straight from the descriptor. Datagrams
    // go back to back into the pack until the socket is empty or the pack full, and
    // only then to the hub, so that the system's buffer is emptied at the pace of a
    // plain read loop and refills only while the engine decodes. The engine sees the
    // same byte stream as with one call per datagram.
    const qint64 first = socket_->readDatagram(pack_.data(), kMaxDatagram);
    if (first < 0)
        return;
    const int fd = int(socket_->socketDescriptor());
    QDateTime time = QDateTime::currentDateTime();
    int used = int(first);
    qint64 total = 0;
    for (bool pending = true; pending;) {
        while (pack_.size() - used >= kMaxDatagram) {
            const ssize_t got = ::recv(fd, pack_.data() + used, size_t(kMaxDatagram), MSG_DONTWAIT);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                // Drained (EAGAIN), or an error the next notification brings again.
                pending = false;
                break;
            }
            if (used == 0)
                time = QDateTime::currentDateTime();
            used += int(got);
        }
        if (hub && used > 0)
            hub->PutRawData(pack_.constData(), used, time);
        total += used;
        used = 0;
        if (total >= kMaxPerNotification)
            return;
    }
}

void DebugUDPWorker::handleError(QAbstractSocket::SocketError error)
{
    const QString text = QStringLiteral("DDebugUDP - ") + socket_->errorString();
    // The system could not take a datagram just now: that one is lost, not the link.
    if (error == QAbstractSocket::TemporaryError)
        reportError(text);
    else
        fail(text);
}

void DebugUDPWorker::write(const QByteArray &datas)
{
    if (!connected()) {
        reportError(QStringLiteral("DebugUDP - Socket unconnected."));
        return;
    }
    // A datagram that did not go is reported as an error, not shown as sent.
    if (socket_->writeDatagram(datas, remote_address_, quint16(settings_.port_remote)) >= 0)
        link().sent(datas);
}
