#pragma once

#include <QSerialPort>
#include <QString>

// How the serial link reads the panel's setting texts. Any text it does not know gives
// the common setting (8 data bits, one stop bit, no parity, no flow control), so a
// typo never stops a port from opening.
namespace SerialSettings {

// "5", "6" and "7"; anything else is 8.
QSerialPort::DataBits dataBits(const QString &text);
// "1", "1.5" and "2" by value; anything else is one stop bit.
QSerialPort::StopBits stopBits(const QString &text);
// "None", "Even", "Odd", "Space", "Mark", case-sensitive.
QSerialPort::Parity parity(const QString &text);
// "None", "Hard", "Soft", case-sensitive.
QSerialPort::FlowControl flowControl(const QString &text);
// The decimal value; 0 for text that is not a number.
qint32 baudRate(const QString &text);

// A port's tool tip: its description, manufacturer and serial number, each only when
// not empty, joined with ", ".
QString portInfo(const QString &description, const QString &manufacturer, const QString &serialNumber);

// The device node a port name stands for: a bare name such as ttyUSB0 lives in /dev.
QString devicePath(const QString &portName);

// Whether a failed opening was for lack of permission on the device node itself.
// QSerialPort reports a port that is busy or locked by another program with the same
// error code, and joining a group would not help there.
bool lacksPermission(QSerialPort::SerialPortError error, const QString &device);

// What to do about a port the user may not open: join `group`, the group that owns
// the device node. No group, or root's, which nobody should join, gives "dialout",
// the group of serial devices on Debian and its relatives.
QString permissionAdvice(const QString &device, const QString &group);

} // namespace SerialSettings
