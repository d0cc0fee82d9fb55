/*
 * Holds one set of bar values (chart bars, histogram counts or spectrum values) that callers
 * resize, set or add to. render() turns the bars in view into triangle-strip corners with
 * layoutBars() and hands them to the frame's shared bar program. Before that, it sizes that
 * program's buffer to the span and records where each bar's value end lands.
 */
#include "barnode.h"

#include "barprogram.h"
#include "waveframe.h"
#include "wavelog.h"

#include <algorithm>

void BarNode::set_datas_count(int n)
{
    // count_ starts at -1, so even a first call with 0 runs the reset.
    if (n == count_)
        return;
    values_.assign(size_t(std::max(n, 0)), 0.0);
    top_pixels_.assign(size_t(std::max(n, 0)), 0.0);
    count_ = n;
}

void BarNode::set_data(int index, float value)
{
    if (index < 0 || index >= int(values_.size())) {
        qCWarning(lcWave, "BarNode - datas_.length() <= index");
        return;
    }
    values_[size_t(index)] = value;
}

void BarNode::set_all_data(float value)
{
    std::fill(values_.begin(), values_.end(), double(value));
}

void BarNode::countSamples(const float *ring, int size, int start, int numPoints, float scale, float offset,
                           double rangeMin, double rangeMax)
{
    // Counts are added to values_, not written over them.
    countHistogram(ring, size, start, numPoints, scale, offset, rangeMin, rangeMax, values_);
}

void BarNode::render(WaveFrame &frame, const QRectF &rect, const QColor &color, float top, float bottom,
                     float base, int left, int right)
{
    // Nothing is drawn when the frame has no points or the whole request lies left of the set.
    if (frame.num_points == 0 || (left < 0 && right < 0))
        return;
    const BarSpan span = barSpan(int(values_.size()), left, right);
    if (span.count() < 1)
        return;
    // The buffer is only re-created when the span's size changes or a reallocation is forced.
    frame.bars.allocate(span.count(), frame.settings.force_gl_reallocate);
    layoutBars(values_, span, rect, top, bottom, base, left, right, float(frame.settings.height), layout_,
               top_pixels_);
    frame.bars.color = color;
    frame.bars.syncVertex(layout_.vertices);
}
