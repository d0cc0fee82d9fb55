#pragma once

#include "datahub.h"
#include "debugwayinterface.h"

#include <QObject>
#include <QString>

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

    Q_INVOKABLE void open() override { DebugWayInterface::open(); }
    // Returns once the I/O thread has ended; on the I/O thread itself, at once.
    Q_INVOKABLE void close() override { DebugWayInterface::close(); }
    // On the I/O thread (the tick) writes while connected and otherwise reports the
    // bytes as dropped; from any other thread queues them in the send buffer.
    Q_INVOKABLE void send(QByteArray datas) override { DebugWayInterface::send(datas); }

    int port() const { return port_; }
    void set_port(int value) { port_ = value; }
    QString serverAddr() const { return server_addr_; }
    void set_serverAddr(const QString &value) { server_addr_ = value; }
    QString banner() const { return banner_; }
    void set_banner(const QString &value) { banner_ = value; }

signals:
    void connected_changed();
    void need_close();
    void serverAddrChanged();
    void newStringCome(QString data);

protected:
    WorkerFactory workerFactory() const override;
    void closeRequested() override { emit need_close(); }
    void connectedChanged() override { emit connected_changed(); }

private:
    int port_ = kDefaultPort;
    QString server_addr_;
    QString banner_;
};
