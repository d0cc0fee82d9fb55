#pragma once

#include <QObject>

class DebugServer;

// The TCP server link's companion on its I/O thread: receives the server's and the
// clients' signals and the tick there.
class DebugServerIOSlotsObj : public QObject
{
    Q_OBJECT

public:
    explicit DebugServerIOSlotsObj(DebugServer *link) : link_(link) {}

public slots:
    void newConnectionSlot();
    void readyReadSlot();
    void disconnectedSlot();
    void onTickTimeoutSlot();

private:
    DebugServer *link_;
};
