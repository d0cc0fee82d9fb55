#pragma once

#include <QAbstractSocket>
#include <QObject>

class DebugUDP;

// The UDP link's companion on its I/O thread: receives the socket's signals and the
// tick there.
class DebugUDPIOSlotsObj : public QObject
{
    Q_OBJECT

public:
    explicit DebugUDPIOSlotsObj(DebugUDP *link) : link_(link) {}

public slots:
    void connectedSlot();
    void disconnectedSlot();
    void readyReadSlot();
    void handleError(QAbstractSocket::SocketError error);
    void onTickTimeoutSlot();

private:
    DebugUDP *link_;
};
