#pragma once

#include "datahub.h"
#include "debugwayinterface.h"

#include <QAbstractSocket>
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>

class DebugClientIOSlotsObj;
class QTcpSocket;
class QThread;

// The link to a TCP server. The address is taken as written (an IPv4 or IPv6 address;
// host names are not looked up) and, with the port and the banner, copied when the link
// opens. The banner is written while the connection is still being made, so the server
// receives it before anything else.
class DebugClient : public QObject, public DebugWayInterface
{
    Q_OBJECT
    Q_PROPERTY(DataHub *datahub READ datahub WRITE set_datahub)
    Q_PROPERTY(bool connected READ connected NOTIFY connected_changed)
    Q_PROPERTY(int port READ port WRITE set_port)
    Q_PROPERTY(QString serverAddr READ serverAddr WRITE set_serverAddr)
    Q_PROPERTY(QString banner READ banner WRITE set_banner)

public:
    // The panel's default, for a link whose port was never set.
    static constexpr int kDefaultPort = 1346;

    explicit DebugClient(QObject *parent = nullptr);
    ~DebugClient() override;

    void initialization() override;
    void deinitialization() override;
    void io_loop() override {}
    Q_INVOKABLE void open() override;
    // Returns once the I/O thread has ended; on the I/O thread itself, at once.
    Q_INVOKABLE void close() override;
    // On the I/O thread (the tick) writes while connected and otherwise reports the
    // bytes as dropped; from any other thread queues them in the send buffer.
    Q_INVOKABLE void send(QByteArray datas) override;

    int port() const { return port_; }
    void set_port(int value) { port_ = value; }
    QString serverAddr() const;
    void set_serverAddr(const QString &value);
    QString banner() const;
    void set_banner(const QString &value);

signals:
    void connected_changed();
    void need_close();
    void serverAddrChanged();
    void newStringCome(QString data);

private:
    friend class DebugClientIOSlotsObj;

    // I/O thread.
    void connectedToServer();
    void disconnectedFromServer();
    void readyRead();
    void handleError(QAbstractSocket::SocketError error);
    void reportError(const QString &text);

    std::atomic<int> port_{kDefaultPort};
    mutable std::mutex settings_mutex_;
    QString server_addr_;
    QString banner_;
    std::atomic<QThread *> io_thread_{nullptr};

    // I/O thread only.
    DebugClientIOSlotsObj *companion_ = nullptr;
    QTcpSocket *socket_ = nullptr;
    bool failed_ = false;
};
