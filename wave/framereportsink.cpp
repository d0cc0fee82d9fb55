#include "framereportsink.h"

#include "ringbufferwave.h"

void FrameReportSink::detach()
{
    std::lock_guard<std::mutex> lock(mutex_);
    item_ = nullptr;
}

void FrameReportSink::deliver(const FrameReport &report)
{
    // Holding the lock while posting keeps the item from finishing its destructor in
    // between; once it has, its pending events are discarded with it.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!item_)
        return;
    RingBufferWave *item = item_;
    QMetaObject::invokeMethod(
        item, [item, report] { item->applyFrame(report); }, Qt::QueuedConnection);
}
