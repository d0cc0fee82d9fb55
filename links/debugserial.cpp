#include "debugserial.h"

#include "debugserialioslotsobj.h"
#include "linkreader.h"
#include "linkslog.h"
#include "serialsettings.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <QThread>
#include <QTimer>

#include <poll.h>

DebugSerial::DebugSerial(QObject *parent) : QObject(parent) {}

DebugSerial::~DebugSerial()
{
    stopThreads();
}

QStringList DebugSerial::available_ports() const
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    return names;
}

QStringList DebugSerial::ports_infos() const
{
    QStringList infos;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        infos.append(SerialSettings::portInfo(info.description(), info.manufacturer(), info.serialNumber()));
    return infos;
}

void DebugSerial::initialization()
{
    DebugWayInterface::initialization();
    io_thread_ = QThread::currentThread();
    {
        std::lock_guard<std::mutex> lock(settings_mutex_);
        io_settings_ = settings_;
    }
    failed_ = false;

    auto *companion = new DebugSerialIOSlotsObj(this);
    serial_ = new QSerialPort;
    QObject::connect(serial_, &QSerialPort::readyRead, companion, &DebugSerialIOSlotsObj::readyReadSlot);
    QObject::connect(serial_, &QSerialPort::errorOccurred, companion, &DebugSerialIOSlotsObj::handleError);
    // Through the companion, on this thread: the link itself belongs to the GUI thread.
    QObject::connect(serial_, &QSerialPort::breakEnabledChanged, companion,
                     [this](bool set) { onBreakEnabledChanged(set); });
    QObject::connect(serial_, &QSerialPort::dataTerminalReadyChanged, companion,
                     [this](bool set) { onDTRChanged(set); });
    QObject::connect(serial_, &QSerialPort::requestToSendChanged, companion,
                     [this](bool set) { onRTSChanged(set); });
    QObject::connect(tickTimer(), &QTimer::timeout, companion, &DebugSerialIOSlotsObj::onTickTimeoutSlot);
    {
        std::lock_guard<std::mutex> lock(companion_mutex_);
        companion_ = companion;
    }
    connectCom();
}

void DebugSerial::deinitialization()
{
    DebugWayInterface::deinitialization();
    disconnectCom();
    DebugSerialIOSlotsObj *companion = nullptr;
    {
        std::lock_guard<std::mutex> lock(companion_mutex_);
        companion = companion_;
        companion_ = nullptr;
    }
    delete companion;
    delete serial_;
    serial_ = nullptr;
}

void DebugSerial::connectCom()
{
    const Settings &s = io_settings_;
    const QSerialPort::DataBits dataBits = SerialSettings::dataBits(s.databits);
    qCDebug(lcLinks) << "databits: " << s.databits.toInt();
    const QSerialPort::StopBits stopBits = SerialSettings::stopBits(s.stopbits);
    qCDebug(lcLinks) << "stopbits: " << s.stopbits.toFloat();
    const QSerialPort::Parity parity = SerialSettings::parity(s.parity);
    qCDebug(lcLinks) << "parity: " << s.parity;
    const QSerialPort::FlowControl flowControl = SerialSettings::flowControl(s.flow_control);
    qCDebug(lcLinks) << "flow_control: " << s.flow_control;

    qCDebug(lcLinks) << "name:" << s.port;
    if (serial_->isOpen())
        serial_->close();
    const qint32 baud = SerialSettings::baudRate(s.baud);
    serial_->setPortName(s.port);
    serial_->setBaudRate(baud, QSerialPort::AllDirections);
    serial_->setDataBits(dataBits);
    serial_->setStopBits(stopBits);
    serial_->setParity(parity);
    serial_->setFlowControl(flowControl);
    qCDebug(lcLinks) << "baud:" << baud;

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
    qCDebug(lcLinks) << "port:" << s.port << ",baud:" << s.baud;
    qCDebug(lcLinks) << "isopen:" << (serial_->isOpen() ? "true" : "false");
    setConnected(serial_->isOpen());
    if (connected())
        applyLines();
    emit connected_changed();
}

void DebugSerial::disconnectCom()
{
    // Whatever closing the port on purpose reports is not news.
    QObject::disconnect(serial_, nullptr, companion_, nullptr);
    if (serial_->isOpen())
        serial_->close();
    setConnected(false);
    emit connected_changed();
}

void DebugSerial::applyLines()
{
    if (!serial_ || !serial_->isOpen())
        return;
    const bool wantBreak = break_enabled_, wantDtr = dtr_, wantRts = rts_;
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

    qCDebug(lcLinks) << "break:" << breakNow;
    qCDebug(lcLinks) << "dtr:" << dtrNow;
    qCDebug(lcLinks) << "rts:" << rtsNow;
    if (lines_unsupported_) {
        // Said once per request, and only when a wanted state could not be had.
        if (breakNow != wantBreak || dtrNow != wantDtr || rtsNow != wantRts)
            reportError(QStringLiteral("DebugSerial - ") + serial_->errorString());
        serial_->clearError();
    }
}

void DebugSerial::readyRead()
{
    LinkReader::deliverAll(*serial_, datahub(), QDateTime::currentDateTime());
}

void DebugSerial::handleError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    if (line_probe_ && error == QSerialPort::UnsupportedOperationError) {
        lines_unsupported_ = true;
        return;
    }
    if (failed_)
        return;
    failed_ = true;
    // A terminal whose other side went away reads as end of file, which the port
    // reports with whatever system error came last.
    reportError(hungUp() ? QStringLiteral("DebugSerial - The device hung up.") : serial_->errorString());
    close();
}

bool DebugSerial::hungUp() const
{
    pollfd fd{int(serial_->handle()), POLLIN, 0};
    return serial_->isOpen() && ::poll(&fd, 1, 0) == 1 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void DebugSerial::reportError(const QString &text)
{
    if (DataHub *hub = datahub())
        hub->PutErrorData(text.toUtf8());
}

void DebugSerial::open()
{
    DebugWayInterface::open();
}

void DebugSerial::close()
{
    DebugWayInterface::close();
    emit need_close();
}

void DebugSerial::send(QByteArray datas)
{
    if (QThread::currentThread() != io_thread_) {
        if (DataHub *hub = datahub())
            hub->out_buffer()->appendData(datas);
        return;
    }
    if (!connected())
        return;
    DebugWayInterface::send(datas);
    serial_->write(datas);
    sent(datas);
}

void DebugSerial::set_break_enabled(bool value)
{
    break_enabled_ = value;
    emit break_enabled_changed();
    requestLines();
}

void DebugSerial::set_dtr(bool value)
{
    dtr_ = value;
    emit dtr_changed();
    requestLines();
}

void DebugSerial::set_rts(bool value)
{
    rts_ = value;
    emit rts_changed();
    requestLines();
}

void DebugSerial::requestLines()
{
    std::lock_guard<std::mutex> lock(companion_mutex_);
    // By name: the call event is then built and run inside Qt, whose queue lock
    // ThreadSanitizer cannot see, rather than half in our own code.
    if (companion_)
        QMetaObject::invokeMethod(companion_, "applyLinesSlot", Qt::QueuedConnection);
}

void DebugSerial::onBreakEnabledChanged(bool set)
{
    break_enabled_ = set;
    emit break_enabled_changed();
}

void DebugSerial::onDTRChanged(bool set)
{
    dtr_ = set;
    emit dtr_changed();
}

void DebugSerial::onRTSChanged(bool set)
{
    rts_ = set;
    emit rts_changed();
}
