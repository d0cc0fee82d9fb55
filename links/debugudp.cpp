#include "debugudp.h"

#include "debugudpioslotsobj.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

namespace {

constexpr int kMaxDatagram = 65536;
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
    while (socket_->hasPendingDatagrams()) {
        qint64 got = 0;
        if (hub) {
            // Room for the largest datagram there is, so that no datagram needs its size
            // asked first: one system call less per datagram.
            QByteArray &buffer = hub->rx_buffer();
            if (buffer.size() < kMaxDatagram)
                buffer.resize(kMaxDatagram);
            got = socket_->readDatagram(buffer.data(), buffer.size());
            if (got > 0)
                hub->PutRawData(buffer.constData(), int(got), now);
        } else {
            char discard;
            got = socket_->readDatagram(&discard, 0);
        }
        if (got < 0)
            return;
    }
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
