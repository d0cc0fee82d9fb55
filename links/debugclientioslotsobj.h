#pragma once

#include <QAbstractSocket>
#include <QObject>

class DebugClient;

// The TCP client link's companion on its I/O thread: receives the socket's signals and
// the tick there.
class DebugClientIOSlotsObj : public QObject
{
    Q_OBJECT

public:
    explicit DebugClientIOSlotsObj(DebugClient *link) : link_(link) {}

public slots:
    void connectedSlot();
    void disconnectedSlot();
    void readyReadSlot();
    void handleError(QAbstractSocket::SocketError error);
    void onTickTimeoutSlot();

private:
    DebugClient *link_;
};
