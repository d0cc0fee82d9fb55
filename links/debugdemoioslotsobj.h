#pragma once

#include "demoframes.h"

#include <QObject>

class DebugDemo;

// The demo link's companion on its I/O thread: generates on the timers' ticks and
// hands the bytes to the data hub. A new companion, made at every opening, starts
// the demo time and both file lists from the beginning.
class DebugDemoIOSlotsObj : public QObject
{
    Q_OBJECT

public:
    explicit DebugDemoIOSlotsObj(DebugDemo *link);

public slots:
    void onTickTimeoutSlot();
    void readyReadVuraDadizSlot();
    void readyReadDureRidivSlot();
    void readyReadVuraDadizPicSlot();
    void readyReadDureRidivPicSlot();

private:
    void dataTick(DemoFrames::Format format);
    void pictureTick(DemoFrames::Format format);

    DebugDemo *link_;
    quint64 elapsed_ms_ = 0; // advances by exactly one period per data tick
    int next_csv_ = 0;
    int next_picture_ = 0;
};
