#pragma once

#include "debugwayinterface.h"

#include <QObject>
#include <QString>

// The link to a TCP server. The address is taken as written (an IPv4 or IPv6 address;
// host names are not looked up) and, with the port and the banner, copied when the link
// opens. The banner is written while the connection is still being made, so the server
// receives it before anything else. Bytes sent while not connected are reported as
// dropped.
class DebugClient : public DebugWayInterface
{
    Q_OBJECT
    Q_PROPERTY(int port READ port WRITE set_port)
    Q_PROPERTY(QString serverAddr READ serverAddr WRITE set_serverAddr)
    Q_PROPERTY(QString banner READ banner WRITE set_banner)

public:
    // The panel's default, for a link whose port was never set.
    static constexpr int kDefaultPort = 1346;

    explicit DebugClient(QObject *parent = nullptr);
    ~DebugClient() override;

    int port() const { return port_; }
    void set_port(int value) { port_ = value; }
    QString serverAddr() const { return server_addr_; }
    void set_serverAddr(const QString &value) { server_addr_ = value; }
    QString banner() const { return banner_; }
    void set_banner(const QString &value) { banner_ = value; }

protected:
    WorkerFactory workerFactory() const override;

private:
    int port_ = kDefaultPort;
    QString server_addr_;
    QString banner_;
};
