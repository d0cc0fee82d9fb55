#pragma once

#include "wavecursor.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QVector>

class DataHub;

// What one frame of a waveform item needs from the item, copied while the GUI thread
// is blocked in the scene graph's synchronisation, so that the render thread never
// reads the item while the documents write it.
struct FrameSettings
{
    DataHub *hub = nullptr;
    double width = 0.0; // item, pixels
    double height = 0.0;
    int draw_index_begin = 0;
    int draw_index_end = 0;
    double top_value = 1.0;
    double bottom_value = -1.0;
    double axis_x_begin = -5.0;
    double axis_x_end = 5.0;
    double axis_x_max_value = 0.0;
    double axis_x_min_value = 0.0;
    bool two_d_mode = false;
    int axis_x_index = -1;
    double x_offset_pixel = 0.0;
    bool if_draw_wave = true;
    bool if_draw_bar = false;
    bool if_draw_histog = false;
    bool if_draw_freq = false;
    int barchart_base_index = 10;
    int histog_gap_num = 10;
    double histog_range_min = 0.0;
    double histog_range_max = 10.0;
    int histog_top_value = 100;
    int histog_left_index = 0;
    int histog_right_index = 9;
    int freq_gap_num = 257;
    double freq_top_value = 1.0;
    int freq_left_index = 0;
    int freq_right_index = 256;
    bool fake_continuous = true;
    int line_width = 2;
    double mouse_x_pixel = -10000.0;
    double mouse_y_pixel = -10000.0;
    bool simplify_destruction = false;
    bool force_gl_reallocate = false;
    bool column_envelope = true;
    QColor background = Qt::transparent;
    QList<int> line_index_list;
    // Hub channel -> channel supplying its x values in 2-D mode (-1: its own).
    QHash<int, int> x_channels;
    // Hub channel -> the bar chart's value, taken by the item in the GUI thread; a
    // channel without one shows the newest sample the frame reads.
    QHash<int, float> bar_values;
    QVector<WaveCursor> cursors2d;
};
