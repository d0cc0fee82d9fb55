/*
 * Turns the serial panel's setting texts into QSerialPort values, with unknown text giving the
 * common setting, and builds the port tool tip and the advice for a device node the user may not
 * open.
 */
#include "serialsettings.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

QSerialPort::DataBits SerialSettings::dataBits(const QString &text)
{
    // toInt gives 0 for text that is not a number, so "abc" and "9" both fall through to Data8.
    switch (text.toInt()) {
    case 5:
        return QSerialPort::Data5;
    case 6:
        return QSerialPort::Data6;
    case 7:
        return QSerialPort::Data7;
    default:
        return QSerialPort::Data8;
    }
}

QSerialPort::StopBits SerialSettings::stopBits(const QString &text)
{
    const float value = text.toFloat();
    // Exact comparison holds because 1.5 and 2 are exact in float: "1.50" matches, while "1.6"
    // gives one stop bit.
    if (value == 1.5f)
        return QSerialPort::OneAndHalfStop;
    if (value == 2.0f)
        return QSerialPort::TwoStop;
    return QSerialPort::OneStop;
}

QSerialPort::Parity SerialSettings::parity(const QString &text)
{
    if (text == QLatin1String("Even"))
        return QSerialPort::EvenParity;
    if (text == QLatin1String("Odd"))
        return QSerialPort::OddParity;
    if (text == QLatin1String("Space"))
        return QSerialPort::SpaceParity;
    if (text == QLatin1String("Mark"))
        return QSerialPort::MarkParity;
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl SerialSettings::flowControl(const QString &text)
{
    if (text == QLatin1String("Hard"))
        return QSerialPort::HardwareControl;
    if (text == QLatin1String("Soft"))
        return QSerialPort::SoftwareControl;
    return QSerialPort::NoFlowControl;
}

qint32 SerialSettings::baudRate(const QString &text)
{
    // Trailing text makes toInt fail, so "9600 baud" gives 0.
    return text.toInt();
}

QString SerialSettings::portInfo(const QString &description, const QString &manufacturer,
                                 const QString &serialNumber)
{
    QStringList parts;
    // Skipping empty parts avoids stray separators: ("USB", "", "42") gives "USB, 42".
    for (const QString &part : {description, manufacturer, serialNumber}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1String(", "));
}

QString SerialSettings::devicePath(const QString &portName)
{
    // QSerialPort's own rule, so the advice names the node it tried.
    const bool path = portName.startsWith(QLatin1Char('/')) || portName.startsWith(QLatin1String("./")) ||
                      portName.startsWith(QLatin1String("../"));
    // "ttyUSB0" becomes "/dev/ttyUSB0"; "./pty" stays as given.
    return path ? portName : QStringLiteral("/dev/") + portName;
}

// The && chain reads errno only after faccessat has failed, and AT_EACCESS checks the node against
// the effective ids.
bool SerialSettings::lacksPermission(QSerialPort::SerialPortError error, const QString &device)
{
    // The effective ids decide an open(), so they decide here too.
    return error == QSerialPort::PermissionError &&
           ::faccessat(AT_FDCWD, QFile::encodeName(device).constData(), R_OK | W_OK, AT_EACCESS) != 0 &&
           errno == EACCES;
}

QString SerialSettings::permissionAdvice(const QString &device, const QString &group)
{
    // "root" or an empty group gives "dialout"; any other group, such as "uucp", is named as
    // given.
    const QString join =
        group.isEmpty() || group == QLatin1String("root") ? QStringLiteral("dialout") : group;
    return QStringLiteral("DebugSerial - You may not open %1. Add your user to the group \"%2\" "
                          "(sudo usermod -aG %2 $USER), then log out and back in.")
        .arg(device, join);
}
