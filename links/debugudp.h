#pragma once

#include "datahub.h"
#include "debugwayinterface.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>

class DebugUDPIOSlotsObj;
class QThread;
class QUdpSocket;

// The UDP link: receives datagrams from anyone on a local port and sends every
// datagram to one remote address and port. It counts as connected once it has bound
// its port; the settings are copied when it opens.
class DebugUDP : public QObject, public DebugWayInterface
{
    Q_OBJECT
    Q_PROPERTY(DataHub *datahub READ datahub WRITE set_datahub)
    Q_PROPERTY(bool connected READ connected NOTIFY connected_changed)
    Q_PROPERTY(int port_remote READ port_remote WRITE set_port_remote)
    Q_PROPERTY(int port_local READ port_local WRITE set_port_local)
    Q_PROPERTY(QString serverAddr READ serverAddr WRITE set_serverAddr)

public:
    // The panel's defaults, for a link whose ports were never set.
    static constexpr int kDefaultRemotePort = 1346;
    static constexpr int kDefaultLocalPort = 1347;

    explicit DebugUDP(QObject *parent = nullptr);
    ~DebugUDP() override;

    void initialization() override;
    void deinitialization() override;
    void io_loop() override {}
    Q_INVOKABLE void open() override;
    Q_INVOKABLE void close() override;
    // On the I/O thread (the tick) sends one datagram to the remote while connected and
    // otherwise reports the bytes as dropped; from any other thread queues them in the
    // send buffer.
    Q_INVOKABLE void send(QByteArray datas) override;

    int port_remote() const { return port_remote_; }
    void set_port_remote(int value) { port_remote_ = value; }
    int port_local() const { return port_local_; }
    void set_port_local(int value) { port_local_ = value; }
    QString serverAddr() const;
    void set_serverAddr(const QString &value);

signals:
    void connected_changed();
    void need_close();
    void serverAddrChanged();
    void newStringCome(QString data);

private:
    friend class DebugUDPIOSlotsObj;

    // I/O thread.
    void start();
    void setLinkConnected(bool value);
    void readyRead();
    void handleError(QAbstractSocket::SocketError error);
    void reportError(const QString &text);

    std::atomic<int> port_remote_{kDefaultRemotePort};
    std::atomic<int> port_local_{kDefaultLocalPort};
    mutable std::mutex settings_mutex_;
    QString server_addr_;
    std::atomic<QThread *> io_thread_{nullptr};

    // I/O thread only.
    DebugUDPIOSlotsObj *companion_ = nullptr;
    QUdpSocket *socket_ = nullptr;
    // Where datagrams go while no hub takes them; I/O thread only.
    QByteArray discard_;
    QHostAddress remote_address_;
    int remote_port_ = 0;
    bool failed_ = false;
};
