#pragma once

#include "framereport.h"

#include <mutex>

class RingBufferWave;

// Carries frame reports from the render thread to their item in the GUI thread. The
// renderer may outlive its item (the scene graph deletes it later, on its own
// thread), so the item detaches itself when it goes and later reports are dropped.
class FrameReportSink
{
public:
    explicit FrameReportSink(RingBufferWave *item) : item_(item) {}

    void detach();
    // Queues the report for the item's thread.
    void deliver(const FrameReport &report);

private:
    std::mutex mutex_;
    RingBufferWave *item_;
};
