#pragma once

#include "debugwayinterface.h"

#include <QObject>
#include <QString>

// The UDP link: receives datagrams from anyone on a local port and sends every
// datagram to one remote address and port. It counts as connected once it has bound
// its port; the settings are copied when it opens. Each send is one datagram; bytes
// sent while not connected are reported as dropped.
class DebugUDP : public DebugWayInterface
{
    Q_OBJECT
    Q_PROPERTY(int port_remote READ port_remote WRITE set_port_remote)
    Q_PROPERTY(int port_local READ port_local WRITE set_port_local)
    Q_PROPERTY(QString serverAddr READ serverAddr WRITE set_serverAddr)

public:
    // The panel's defaults, for a link whose ports were never set.
    static constexpr int kDefaultRemotePort = 1346;
    static constexpr int kDefaultLocalPort = 1347;

    explicit DebugUDP(QObject *parent = nullptr);
    ~DebugUDP() override;

    int port_remote() const { return port_remote_; }
    void set_port_remote(int value) { port_remote_ = value; }
    int port_local() const { return port_local_; }
    void set_port_local(int value) { port_local_ = value; }
    QString serverAddr() const { return server_addr_; }
    void set_serverAddr(const QString &value) { server_addr_ = value; }

protected:
    WorkerFactory workerFactory() const override;

private:
    int port_remote_ = kDefaultRemotePort;
    int port_local_ = kDefaultLocalPort;
    QString server_addr_;
};
