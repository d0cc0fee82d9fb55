#pragma once

#include <QObject>
#include <QSerialPort>

class DebugSerial;

// The serial link's companion on its I/O thread: receives the port's signals and the
// tick there, and the line changes the GUI thread posts.
class DebugSerialIOSlotsObj : public QObject
{
    Q_OBJECT

public:
    explicit DebugSerialIOSlotsObj(DebugSerial *link) : link_(link) {}

public slots:
    void readyReadSlot();
    void handleError(QSerialPort::SerialPortError error);
    void onTickTimeoutSlot();
    void applyLinesSlot();

private:
    DebugSerial *link_;
};
