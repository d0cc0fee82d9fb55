#pragma once

#include "debugserialworker.h"
#include "debugwayinterface.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The link for a serial port. The setting texts come from the panel as written and
// are copied when the link opens; the port name may also be a device path (a
// pseudo-terminal, a by-id link). Break, DTR and RTS keep the wanted state across
// openings and are applied on the I/O thread, where the port lives. Bytes sent while
// the port is not open are dropped.
class DebugSerial : public DebugWayInterface
{
    Q_OBJECT
    Q_PROPERTY(QString port READ port WRITE set_port)
    Q_PROPERTY(QString baud READ baud WRITE set_baud)
    Q_PROPERTY(QString databits READ databits WRITE set_databits)
    Q_PROPERTY(QString stopbits READ stopbits WRITE set_stopbits)
    Q_PROPERTY(QString flow_control READ flow_control WRITE set_flow_control)
    Q_PROPERTY(QString parity READ parity WRITE set_parity)
    Q_PROPERTY(bool break_enabled READ break_enabled WRITE set_break_enabled NOTIFY break_enabled_changed)
    Q_PROPERTY(bool dtr READ dtr WRITE set_dtr NOTIFY dtr_changed)
    Q_PROPERTY(bool rts READ rts WRITE set_rts NOTIFY rts_changed)

public:
    explicit DebugSerial(QObject *parent = nullptr);
    ~DebugSerial() override;

    // The ports present, by name, and their descriptions in the same order. Any thread.
    Q_INVOKABLE QStringList available_ports() const;
    Q_INVOKABLE QStringList ports_infos() const;

    QString port() const { return settings_.port; }
    void set_port(const QString &value) { settings_.port = value; }
    QString baud() const { return settings_.baud; }
    void set_baud(const QString &value) { settings_.baud = value; }
    QString databits() const { return settings_.databits; }
    void set_databits(const QString &value) { settings_.databits = value; }
    QString stopbits() const { return settings_.stopbits; }
    void set_stopbits(const QString &value) { settings_.stopbits = value; }
    QString flow_control() const { return settings_.flow_control; }
    void set_flow_control(const QString &value) { settings_.flow_control = value; }
    QString parity() const { return settings_.parity; }
    void set_parity(const QString &value) { settings_.parity = value; }

    bool break_enabled() const { return settings_.lines.break_enabled; }
    bool dtr() const { return settings_.lines.dtr; }
    bool rts() const { return settings_.lines.rts; }
    // Stores the wanted state, notifies, and has an open port follow it.
    void set_break_enabled(bool value);
    void set_dtr(bool value);
    void set_rts(bool value);

signals:
    void break_enabled_changed();
    void dtr_changed();
    void rts_changed();

protected:
    WorkerFactory workerFactory() const override;
    void follow(LinkWorker *worker, unsigned run) override;

private:
    void requestLines();

    DebugSerialWorker::Settings settings_;
};
