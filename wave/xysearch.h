#pragma once

#include "wavecursor.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>

// The 2-D (X-Y) pass of one curve: its x values, the point under the mouse and the
// crossings with the 2-D cursors, as plain arithmetic over the hub's rings.

// The frame's 2-D view: item size and the two axes.
struct XYView
{
    double width = 1.0; // item, pixels
    double height = 1.0;
    double xOffsetPixel = 0.0;
    double axisXBegin = -5.0;
    double axisXEnd = 5.0;
    double top = 1.0;
    double bottom = -1.0;
    double mouseXPixel = -1e9;
    double mouseYPixel = -1e9;

    double pixelX(double x) const
    {
        return (x - axisXBegin) * (width - xOffsetPixel) / (axisXEnd - axisXBegin);
    }
    double pixelY(double y) const { return (top - y) * height / (top - bottom); }
};

// A ring and the settings that turn its raw samples into values.
struct XYChannel
{
    const float *ring = nullptr;
    float scale = 1.0f;
    float offset = 0.0f;
};

struct XYRange
{
    double maximum = std::numeric_limits<double>::lowest();
    double minimum = std::numeric_limits<double>::max();
};

// Whole pixels toward zero; positions off any screen (an axis of no width, NaN samples)
// are pinned instead of overflowing the conversion.
inline int truncPixel(double p)
{
    constexpr double limit = 1e9;
    if (!(p > -limit))
        return -int(limit);
    if (!(p < limit))
        return int(limit);
    return int(p);
}

// Near the mouse: within 3 pixels both ways, and not left of the x axis.
inline bool hoverHit(const XYView &view, double px, double py, double x)
{
    return std::abs(px - view.mouseXPixel) < 3.0 && std::abs(py - view.mouseYPixel) < 3.0 &&
           x >= view.axisXBegin;
}

// Records a crossing of `cursor` unless it already has one within 5 pixels of iy:
// curves that run together near the cursor line get one mark, not a pile of labels.
inline bool recordCrossing(WaveCursor &cursor, int ix, int iy, double x, double y, int channel)
{
    for (int known : cursor.crossing_y_pixels) {
        if (std::abs(known - iy) < 6)
            return false;
    }
    cursor.crossing_y_pixels.append(iy);
    cursor.crossing_x_pixels.append(ix);
    cursor.crossing_y_values.append(y);
    cursor.crossing_x_values.append(x);
    cursor.crossing_channels.append(channel);
    return true;
}

// Whether a sample at pixel x `px` crosses `cursor`, whose pixel_x is current.
inline bool crossesCursor(const WaveCursor &cursor, int channel, double px, double x, double axisXBegin)
{
    return (cursor.line_index == -1 || cursor.line_index == channel) && std::abs(px - cursor.pixel_x) < 1.0 &&
           x >= axisXBegin;
}

// Runs the 2-D pass over `count` samples from ring slot `start` (taken with the x
// channel's shift; both values of a pair come from the same slot). Writes the x values
// into xs, fills `hover` when not yet found, records crossings on `cursors` and widens
// `range` with the x values.
inline void runXYPass(const XYView &view, const XYChannel &xChannel, const XYChannel &yChannel, int channel,
                      int size, int start, int count, float *xs, HoverPoint &hover,
                      QVector<WaveCursor> &cursors, XYRange &range)
{
    int slot = start;
    for (int i = 0; i < count; ++i) {
        const float x = xChannel.offset + xChannel.scale * xChannel.ring[slot];
        xs[i] = x;
        const double y = double(yChannel.offset) + double(yChannel.scale) * double(yChannel.ring[slot]);
        const double px = view.pixelX(x);
        const double py = view.pixelY(y);
        const int ix = truncPixel(px);
        const int iy = truncPixel(py);
        if (!hover.found && hoverHit(view, px, py, x)) {
            hover.found = true;
            hover.pixel_x = ix;
            hover.pixel_y = iy;
            hover.x = x;
            hover.y = y;
            hover.channel = channel;
        }
        for (WaveCursor &cursor : cursors) {
            if (crossesCursor(cursor, channel, px, x, view.axisXBegin))
                recordCrossing(cursor, ix, iy, x, y, channel);
        }
        range.maximum = std::max(range.maximum, double(x));
        range.minimum = std::min(range.minimum, double(x));
        if (++slot == size)
            slot = 0;
    }
}
