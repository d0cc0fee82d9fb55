#pragma once

#include "datahub.h"
#include "debugwayinterface.h"

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

class DebugSerialIOSlotsObj;
class QThread;

// The link for a serial port. The setting texts come from the panel as written and
// are copied when the link opens; the port name may also be a device path (a
// pseudo-terminal, a by-id link). Break, DTR and RTS keep the wanted state across
// openings and are applied on the I/O thread, where the port lives.
class DebugSerial : public QObject, public DebugWayInterface
{
    Q_OBJECT
    Q_PROPERTY(DataHub *datahub READ datahub WRITE set_datahub)
    Q_PROPERTY(bool connected READ connected NOTIFY connected_changed)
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

    void initialization() override;
    void deinitialization() override;
    void io_loop() override {}
    Q_INVOKABLE void open() override;
    Q_INVOKABLE void close() override;
    // On the I/O thread (the tick) writes to the port while it is open and drops the
    // bytes otherwise; from any other thread queues them in the send buffer.
    Q_INVOKABLE void send(QByteArray datas) override;

    // The ports present, by name, and their descriptions in the same order. Any thread.
    Q_INVOKABLE QStringList available_ports() const;
    Q_INVOKABLE QStringList ports_infos() const;

    QString port() const { return get(&Settings::port); }
    void set_port(const QString &value) { set(&Settings::port, value); }
    QString baud() const { return get(&Settings::baud); }
    void set_baud(const QString &value) { set(&Settings::baud, value); }
    QString databits() const { return get(&Settings::databits); }
    void set_databits(const QString &value) { set(&Settings::databits, value); }
    QString stopbits() const { return get(&Settings::stopbits); }
    void set_stopbits(const QString &value) { set(&Settings::stopbits, value); }
    QString flow_control() const { return get(&Settings::flow_control); }
    void set_flow_control(const QString &value) { set(&Settings::flow_control, value); }
    QString parity() const { return get(&Settings::parity); }
    void set_parity(const QString &value) { set(&Settings::parity, value); }

    bool break_enabled() const { return break_enabled_; }
    bool dtr() const { return dtr_; }
    bool rts() const { return rts_; }
    // GUI thread: stores the wanted state, notifies, and has an open port follow it.
    void set_break_enabled(bool value);
    void set_dtr(bool value);
    void set_rts(bool value);

public slots:
    // The port's own notifications, on the I/O thread.
    void onBreakEnabledChanged(bool set);
    void onDTRChanged(bool set);
    void onRTSChanged(bool set);

signals:
    void connected_changed();
    void need_close();
    void break_enabled_changed();
    void dtr_changed();
    void rts_changed();

private:
    friend class DebugSerialIOSlotsObj;

    struct Settings
    {
        QString port;
        QString baud;
        QString databits;
        QString stopbits;
        QString flow_control;
        QString parity;
    };

    template <typename T> T get(T Settings::*field) const
    {
        std::lock_guard<std::mutex> lock(settings_mutex_);
        return settings_.*field;
    }
    template <typename T> void set(T Settings::*field, const T &value)
    {
        std::lock_guard<std::mutex> lock(settings_mutex_);
        settings_.*field = value;
    }

    // I/O thread.
    void connectCom();
    void disconnectCom();
    void applyLines();
    void readyRead();
    void handleError(QSerialPort::SerialPortError error);
    bool hungUp() const;
    void reportError(const QString &text);
    // Any thread: has the I/O thread bring the port's lines to the wanted states.
    void requestLines();

    mutable std::mutex settings_mutex_;
    Settings settings_;

    std::atomic<bool> break_enabled_{false};
    std::atomic<bool> dtr_{false};
    std::atomic<bool> rts_{false};
    std::atomic<QThread *> io_thread_{nullptr};

    // Created and deleted on the I/O thread; the setters post to it under the mutex.
    DebugSerialIOSlotsObj *companion_ = nullptr;
    std::mutex companion_mutex_;

    // I/O thread only.
    Settings io_settings_;
    QSerialPort *serial_ = nullptr;
    // While the lines are applied: a device without modem lines (a pseudo-terminal,
    // some adapters) answers with an unsupported operation, which must not close it.
    bool line_probe_ = false;
    bool lines_unsupported_ = false;
    // The first port error closes the link; what follows from it is not news.
    bool failed_ = false;
};
