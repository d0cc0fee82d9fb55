#include "debugudpworker.h"

#include "datahub.h"
#include "debugwayinterface.h"

#include <QUdpSocket>

#include <sys/socket.h>

#include <cerrno>

namespace {

constexpr int kMaxDatagram = 65536;
// Several of the largest datagrams, or hundreds of common ones, per hub call.
constexpr int kReadPack = 4 * kMaxDatagram;
constexpr int kReceiveBuffer = 1 << 20;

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
        // Room for a burst while the hub is busy elsewhere (the system may grant less):
        // what does not fit is dropped, and nobody resends datagrams.
        socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBuffer);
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
    const QDateTime now = QDateTime::currentDateTime();
    DataHub *hub = this->hub();
    // Datagrams are read straight from the socket into one buffer, back to back, and
    // handed to the hub together: one system call per datagram and one hub call per
    // pack, so that a burst drains about as fast as a plain read loop and the
    // system's receive buffer does not overflow meanwhile. The engine sees the same
    // byte stream as with one call per datagram.
    QByteArray &buffer = hub ? hub->rx_buffer() : discard_;
    if (buffer.size() < kReadPack)
        buffer.resize(kReadPack);
    // The socket's own read re-arms its notification, which it holds back after each
    // readyRead until one; the rest of the burst is read from the descriptor.
    const qint64 first = socket_->readDatagram(buffer.data(), kMaxDatagram);
    if (first < 0)
        return;
    const int fd = int(socket_->socketDescriptor());
    int used = int(first);
    auto flush = [&] {
        if (hub && used > 0)
            hub->PutRawData(buffer.constData(), used, now);
        used = 0;
    };
    for (;;) {
        // Room for the largest datagram there is, so none is cut short.
        if (buffer.size() - used < kMaxDatagram)
            flush();
        const ssize_t got = ::recv(fd, buffer.data() + used, size_t(buffer.size() - used), MSG_DONTWAIT);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Drained (EAGAIN), or an error the next notification brings again.
            break;
        }
        used += int(got);
    }
    flush();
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
