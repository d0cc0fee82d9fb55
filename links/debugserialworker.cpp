#include "debugserialworker.h"

#include "debugwayinterface.h"
#include "linkreader.h"
#include "linkslog.h"
#include "serialsettings.h"

#include <QFileInfo>

#include <poll.h>

DebugSerialWorker::DebugSerialWorker(DebugWayInterface &link, const Settings &settings)
    : LinkWorker(link), settings_(settings), serial_(new QSerialPort(this))
{
    connect(serial_, &QSerialPort::readyRead, this, &DebugSerialWorker::readyRead);
    connect(serial_, &QSerialPort::errorOccurred, this, &DebugSerialWorker::handleError);
    connect(serial_, &QSerialPort::breakEnabledChanged, this, &DebugSerialWorker::breakEnabledChanged);
    connect(serial_, &QSerialPort::dataTerminalReadyChanged, this, &DebugSerialWorker::dtrChanged);
    connect(serial_, &QSerialPort::requestToSendChanged, this, &DebugSerialWorker::rtsChanged);
}

void DebugSerialWorker::start()
{
    const Settings &s = settings_;
    const qint32 baud = SerialSettings::baudRate(s.baud);
    qCDebug(lcLinks) << "port:" << s.port << "baud:" << baud << "databits:" << s.databits
                     << "stopbits:" << s.stopbits << "parity:" << s.parity
                     << "flow_control:" << s.flow_control;
    serial_->setPortName(s.port);
    serial_->setBaudRate(baud, QSerialPort::AllDirections);
    serial_->setDataBits(SerialSettings::dataBits(s.databits));
    serial_->setStopBits(SerialSettings::stopBits(s.stopbits));
    serial_->setParity(SerialSettings::parity(s.parity));
    serial_->setFlowControl(SerialSettings::flowControl(s.flow_control));

    if (!serial_->open(QIODevice::ReadWrite)) {
        // The port's own error line has come first, through handleError.
        const QString text = QStringLiteral("DebugSerial - ") + serial_->errorString();
        qCDebug(lcLinks) << text;
        reportError(text);
        // The system's text alone does not say what to do about it.
        const QString device = SerialSettings::devicePath(s.port);
        if (SerialSettings::lacksPermission(serial_->error(), device))
            reportError(SerialSettings::permissionAdvice(device, QFileInfo(device).group()));
        return;
    }
    setConnected(true);
    applyLines(s.lines.break_enabled, s.lines.dtr, s.lines.rts);
}

void DebugSerialWorker::stop()
{
    QObject::disconnect(serial_, nullptr, this, nullptr);
    if (serial_->isOpen())
        serial_->close();
}

void DebugSerialWorker::applyLines(bool wantBreak, bool wantDtr, bool wantRts)
{
    if (!serial_->isOpen())
        return;
    line_probe_ = true;
    lines_unsupported_ = false;

    if (serial_->isBreakEnabled() != wantBreak)
        serial_->setBreakEnabled(wantBreak);
    // The port raises DTR and RTS when it opens, so they are read before they are set;
    // a device without modem lines refuses even the reading.
    const QSerialPort::PinoutSignals pins = serial_->pinoutSignals();
    const bool modemLines = !lines_unsupported_;
    if (modemLines) {
        if (pins.testFlag(QSerialPort::DataTerminalReadySignal) != wantDtr)
            serial_->setDataTerminalReady(wantDtr);
        if (pins.testFlag(QSerialPort::RequestToSendSignal) != wantRts)
            serial_->setRequestToSend(wantRts);
    }
    const bool breakNow = serial_->isBreakEnabled();
    const bool dtrNow = modemLines && serial_->isDataTerminalReady();
    const bool rtsNow = modemLines && serial_->isRequestToSend();
    line_probe_ = false;

    qCDebug(lcLinks) << "break:" << breakNow << "dtr:" << dtrNow << "rts:" << rtsNow;
    if (lines_unsupported_) {
        // Said once per request, and only when a wanted state could not be had.
        if (breakNow != wantBreak || dtrNow != wantDtr || rtsNow != wantRts)
            reportError(QStringLiteral("DebugSerial - ") + serial_->errorString());
        serial_->clearError();
    }
}

void DebugSerialWorker::write(const QByteArray &datas)
{
    if (!connected())
        return;
    serial_->write(datas);
    link().sent(datas);
}

void DebugSerialWorker::readyRead()
{
    LinkReader::deliverAll(*serial_, hub(), QDateTime::currentDateTime());
}

void DebugSerialWorker::handleError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    if (line_probe_ && error == QSerialPort::UnsupportedOperationError) {
        lines_unsupported_ = true;
        return;
    }
    // A terminal whose other side went away reads as end of file, which the port
    // reports with whatever system error came last.
    fail(hungUp() ? QStringLiteral("DebugSerial - The device hung up.") : serial_->errorString());
}

bool DebugSerialWorker::hungUp() const
{
    pollfd fd{int(serial_->handle()), POLLIN, 0};
    return serial_->isOpen() && ::poll(&fd, 1, 0) == 1 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL));
}
