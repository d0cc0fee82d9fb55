#pragma once

#include "ringwindow.h"

#include <QColor>
#include <QRectF>

#include <algorithm>
#include <limits>
#include <vector>

// Bar charts, histograms and spectra as plain arithmetic: which bars are shown, where
// their four corners lie in drawing coordinates, and which histogram bin a value
// falls in.

// Histograms and spectra of several channels share one area, bar over bar: they are
// drawn translucent so that the last channel does not hide the others. A lone channel
// keeps its colour.
inline QColor sharedBarColor(QColor color, int visibleCount)
{
    if (visibleCount > 1)
        color.setAlphaF(color.alphaF() * 0.5);
    return color;
}

struct BarVertex
{
    float x = 0.0f;
    float y = 0.0f;
};

// Bars first .. last of a set of `count` when bars left .. right are asked for (the
// ends may lie outside the set; the layout keeps their slots).
struct BarSpan
{
    int first = 0;
    int last = -1;

    int count() const { return last - first + 1; }
};

// Empty when the set has no bars or the request covers none of them.
inline BarSpan barSpan(int count, int left, int right)
{
    BarSpan span;
    if (count < 1)
        return span;
    span.first = std::min(std::max(left, 0), count - 1);
    span.last = std::max(right >= count ? count - 1 : right, 0);
    return span;
}

struct BarLayout
{
    std::vector<BarVertex> vertices; // four per shown bar, a triangle strip
    double maximum = std::numeric_limits<double>::min();
    double minimum = std::numeric_limits<double>::max();
};

// Lays bars span.first .. span.last of `values` out in `rect` (drawing coordinates),
// each (rect width) / (right - left + 1) wide, bar `left` at the rect's left edge. A
// value `top` reaches the rect's top, `bottom` its bottom; bars grow from the line
// `base` (a fraction of the rect's height from its top). Writes each shown bar's
// value end, in pixels from the item's top edge, into topPixels.
inline void layoutBars(const std::vector<double> &values, BarSpan span, const QRectF &rect, float top,
                       float bottom, float base, int left, int right, float itemHeight, BarLayout &layout,
                       std::vector<double> &topPixels)
{
    layout.vertices.resize(size_t(std::max(span.count(), 0)) * 4);
    layout.maximum = std::numeric_limits<double>::min();
    layout.minimum = std::numeric_limits<double>::max();
    const float barWidth = float(rect.width()) / float(right - left + 1);
    const float baseDepth = float(rect.height()) * base;
    const float yBase = float(rect.y()) + baseDepth;
    BarVertex *v = layout.vertices.data();
    for (int i = span.first; i <= span.last; ++i, v += 4) {
        const double value = values[size_t(i)];
        const float d = (top - float(value)) * float(rect.height()) / (top - bottom);
        topPixels[size_t(i)] = d * itemHeight * 0.5;
        const float x0 = float(rect.x()) + float(i - left) * barWidth;
        const float x1 = x0 + barWidth;
        const float yValue = float(rect.y()) + d;
        if (baseDepth > d) {
            v[0] = {x0, yValue};
            v[1] = {x0, yBase};
            v[2] = {x1, yValue};
            v[3] = {x1, yBase};
        } else {
            v[0] = {x0, yBase};
            v[1] = {x0, yValue};
            v[2] = {x1, yBase};
            v[3] = {x1, yValue};
        }
        layout.maximum = std::max(layout.maximum, value);
        layout.minimum = std::min(layout.minimum, value);
    }
}

// The bin of `value` among `bins` bins of `binWidth` from rangeMin, truncated toward
// zero, or -1 outside them. Truncation puts values less than one bin below rangeMin
// into bin 0. The test happens before the conversion to int, so NaN, infinities and
// huge values land in no bin instead of in undefined behaviour.
inline int histogramBin(float value, double rangeMin, float binWidth, int bins)
{
    const double q = (value - rangeMin) / binWidth;
    if (!(q > -1.0 && q < bins))
        return -1;
    return int(q);
}

// Counts the scaled samples of the window starting at ring slot `start` into `counts`
// (bins entries, added to).
inline void countHistogram(const float *ring, int size, int start, int numPoints, float scale, float offset,
                           double rangeMin, double rangeMax, std::vector<double> &counts)
{
    const int bins = int(counts.size());
    if (bins < 1)
        return;
    const float binWidth = float((rangeMax - rangeMin) / bins);
    int slot = start;
    for (int i = 0; i < numPoints; ++i) {
        const int bin = histogramBin(ring[slot] * scale + offset, rangeMin, binWidth, bins);
        if (bin >= 0)
            counts[size_t(bin)] += 1.0;
        if (++slot == size)
            slot = 0;
    }
}
