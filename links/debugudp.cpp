#include "debugudp.h"

#include "debugudpioslotsobj.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <sys/socket.h>

#include <cerrno>

namespace {

constexpr int kMaxDatagram = 65536;
// Several of the largest datagrams, or hundreds of common ones, per hub call.
constexpr int kReadPack = 4 * kMaxDatagram;
constexpr int kReceiveBuffer = 1 << 20;

bool validPort(int port)
{
    return port >= 0 && port <= 65535;
}

} // namespace

DebugUDP::DebugUDP(QObject *parent) : QObject(parent) {}

DebugUDP::~DebugUDP()
{
    stopThreads();
}

QString DebugUDP::serverAddr() const
{
    std::lock_guard<std::mutex> lock(settings_mutex_);
    return server_addr_;
}

void DebugUDP::set_serverAddr(const QString &value)
{
    std::lock_guard<std::mutex> lock(settings_mutex_);
    server_addr_ = value;
}

void DebugUDP::initialization()
{
    DebugWayInterface::initialization();
    io_thread_ = QThread::currentThread();
    failed_ = false;
    companion_ = new DebugUDPIOSlotsObj(this);
    socket_ = new QUdpSocket;
    QObject::connect(socket_, &QUdpSocket::connected, companion_, &DebugUDPIOSlotsObj::connectedSlot);
    QObject::connect(socket_, &QUdpSocket::disconnected, companion_, &DebugUDPIOSlotsObj::disconnectedSlot);
    QObject::connect(socket_, &QUdpSocket::readyRead, companion_, &DebugUDPIOSlotsObj::readyReadSlot);
    QObject::connect(socket_, &QUdpSocket::errorOccurred, companion_, &DebugUDPIOSlotsObj::handleError);
    QObject::connect(tickTimer(), &QTimer::timeout, companion_, &DebugUDPIOSlotsObj::onTickTimeoutSlot);
    QObject::connect(socket_, &QUdpSocket::disconnected, eventLoop(), &QEventLoop::quit);
    start();
}

void DebugUDP::deinitialization()
{
    DebugWayInterface::deinitialization();
    // Whatever closing on purpose reports is not news.
    QObject::disconnect(socket_, nullptr, companion_, nullptr);
    socket_->close();
    setLinkConnected(false);
    delete companion_;
    companion_ = nullptr;
    delete socket_;
    socket_ = nullptr;
}

void DebugUDP::start()
{
    QString address;
    {
        std::lock_guard<std::mutex> lock(settings_mutex_);
        address = server_addr_.trimmed();
    }
    remote_address_ = QHostAddress(address);
    remote_port_ = port_remote_;
    const int local = port_local_;
    // Ports out of range would otherwise be cut to 16 bits and reach other services.
    if (!validPort(local) || !validPort(remote_port_)) {
        failed_ = true;
        reportError(
            QStringLiteral("DDebugUDP - Invalid port: %1").arg(validPort(local) ? remote_port_ : local));
        close();
    } else if (socket_->bind(QHostAddress::AnyIPv4, quint16(local), QAbstractSocket::DefaultForPlatform)) {
        // Room for a burst while the hub is busy elsewhere (the system may grant less):
        // what does not fit is dropped, and nobody resends datagrams.
        socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBuffer);
    }
    // A failed bind has reported itself through the error signal, which closes the link.
    setLinkConnected(true);
}

void DebugUDP::setLinkConnected(bool value)
{
    setConnected(value);
    emit connected_changed();
}

void DebugUDP::readyRead()
{
    const QDateTime now = QDateTime::currentDateTime();
    DataHub *hub = datahub();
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

void DebugUDP::handleError(QAbstractSocket::SocketError error)
{
    const QString text = QStringLiteral("DDebugUDP - ") + socket_->errorString();
    // The system could not take a datagram just now: that one is lost, not the link.
    if (error == QAbstractSocket::TemporaryError) {
        reportError(text);
        return;
    }
    if (failed_)
        return;
    failed_ = true;
    reportError(text);
    close();
}

void DebugUDP::reportError(const QString &text)
{
    if (DataHub *hub = datahub())
        hub->PutErrorData(text.toUtf8());
}

void DebugUDP::open()
{
    DebugWayInterface::open();
}

void DebugUDP::close()
{
    DebugWayInterface::close();
    emit need_close();
}

void DebugUDP::send(QByteArray datas)
{
    if (QThread::currentThread() != io_thread_) {
        if (DataHub *hub = datahub())
            hub->out_buffer()->appendData(datas);
        return;
    }
    if (!connected()) {
        reportError(QStringLiteral("DebugUDP - Socket unconnected."));
        return;
    }
    DebugWayInterface::send(datas);
    // A datagram that did not go is reported as an error, not shown as sent.
    if (socket_->writeDatagram(datas, remote_address_, quint16(remote_port_)) >= 0)
        sent(datas);
}
