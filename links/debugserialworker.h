#pragma once

#include "linkworker.h"

#include <QSerialPort>
#include <QString>

// The serial link's worker: the port, opened with the settings of one opening, and
// its break, DTR and RTS lines brought to the wanted states.
class DebugSerialWorker : public LinkWorker
{
    Q_OBJECT

public:
    struct Lines
    {
        bool break_enabled = false;
        bool dtr = false;
        bool rts = false;
    };
    struct Settings
    {
        QString port;
        QString baud;
        QString databits;
        QString stopbits;
        QString flow_control;
        QString parity;
        Lines lines;
    };

    DebugSerialWorker(DebugWayInterface &link, const Settings &settings);

    void start() override;
    void write(const QByteArray &datas) override;

public slots:
    void applyLines(bool break_enabled, bool dtr, bool rts);

signals:
    // The port's own notices.
    void breakEnabledChanged(bool set);
    void dtrChanged(bool set);
    void rtsChanged(bool set);

protected:
    void stop() override;

private:
    void readyRead();
    void handleError(QSerialPort::SerialPortError error);
    bool hungUp() const;

    const Settings settings_;
    QSerialPort *serial_;
    // While the lines are applied: a device without modem lines (a pseudo-terminal,
    // some adapters) answers with an unsupported operation, which must not close it.
    bool line_probe_ = false;
    bool lines_unsupported_ = false;
};
