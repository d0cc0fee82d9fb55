#include "debugudpworker.h"

#include "datagramreceiver.h"
#include "datahub.h"
#include "debugwayinterface.h"

#include <QUdpSocket>

DebugUDPWorker::DebugUDPWorker(DebugWayInterface &link, const Settings &settings)
    : LinkWorker(link), settings_(settings), remote_address_(settings.address), socket_(new QUdpSocket(this))
{
    connect(socket_, &QUdpSocket::errorOccurred, this, &DebugUDPWorker::handleError);
}

DebugUDPWorker::~DebugUDPWorker() = default;

void DebugUDPWorker::start()
{
    const int local = settings_.port_local, remote = settings_.port_remote;
    if (!validPort(local) || !validPort(remote)) {
        fail(QStringLiteral("DDebugUDP - Invalid port: %1").arg(validPort(local) ? remote : local));
    } else if (socket_->bind(QHostAddress::AnyIPv4, quint16(local), QAbstractSocket::DefaultForPlatform)) {
        // Nothing reads through the socket object: it shows readyRead once, unheard,
        // and then stops watching the descriptor, which is the receiver's.
        receiver_ = std::make_unique<DatagramReceiver>(int(socket_->socketDescriptor()), [this] {
            QMetaObject::invokeMethod(this, &DebugUDPWorker::deliver, Qt::QueuedConnection);
        });
    }
    // A failed bind has reported itself through the error signal, which closes the link.
    setConnected(true);
}

void DebugUDPWorker::stop()
{
    // Before the descriptor closes under the receiving thread.
    receiver_.reset();
    QObject::disconnect(socket_, nullptr, this, nullptr);
    socket_->close();
}

void DebugUDPWorker::deliver()
{
    if (!receiver_)
        return;
    DataHub *hub = this->hub();
    // Packs are whole datagrams back to back, so the engine sees the same byte stream
    // as with one call per datagram.
    receiver_->takeAll([hub](const DatagramReceiver::Pack &pack) {
        if (hub)
            hub->PutRawData(pack.data, pack.size, QDateTime::fromMSecsSinceEpoch(pack.msecs));
    });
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
