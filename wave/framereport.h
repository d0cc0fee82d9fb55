#pragma once

#include "wavecursor.h"

#include <QList>
#include <QVector>

// What one frame found out, handed from the render thread to the item in the GUI
// thread, which stores it in its properties and emits their signals. How far the
// frame got decides which parts are filled.
struct FrameReport
{
    int num_points = 0;

    // The hub's channel count when the frame trimmed the line list to it; -1 when the
    // frame stopped before.
    int channel_count = -1;

    // The hover point was searched again and the 2-D cursors' pixel positions and
    // crossings recomputed.
    bool cursors_updated = false;
    HoverPoint hover;
    QVector<WaveCursor> cursors2d;

    // The channels were drawn; the rest holds this frame's ranges and bar values.
    bool drawn = false;
    int visible_count = 0;
    double max_value = 0.0;
    double min_value = 0.0;
    double histog_max_value = 0.0;
    double histog_min_value = 0.0;
    double freq_max_value = 0.0;
    double freq_min_value = 0.0;
    bool x_range_found = false;
    double axis_x_max_value = 0.0;
    double axis_x_min_value = 0.0;
    bool freq_points_found = false;
    int freq_num_effective_points = 0;
    // Per line position: values and bar-top pixels of the bar set of the active kind.
    QVector<QList<double>> bar_datas;
    QVector<QList<double>> bar_y_pixels;
    bool hub_closed = false;
};
