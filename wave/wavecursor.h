#pragma once

#include <QVector>

// One cursor on a chart, kept by the waveform item by position in one of two lists
// (time cursors, 2-D cursors) and edited by the marker overlay.
struct WaveCursor
{
    int id = -1;           // position in its list; -1 marks a free slot
    int point_index = 0;   // time cursors: sample index the cursor stands on
    int line_index = -2;   // -2 no channel, -1 every drawn channel, else one hub channel
    double cursor_x = 0.0; // 2-D cursors: x value
    double pixel_x = 0.0;  // 2-D cursors: cursor_x in pixels from the left edge, per frame
    bool hide_point = false;
    bool hide_text = false;
    // 2-D cursors: one entry per crossing with a curve in the last frame, parallel.
    QVector<int> crossing_y_pixels;
    QVector<int> crossing_x_pixels;
    QVector<double> crossing_y_values;
    QVector<double> crossing_x_values;
    QVector<int> crossing_channels;

    void clearCrossings()
    {
        crossing_y_pixels.clear();
        crossing_x_pixels.clear();
        crossing_y_values.clear();
        crossing_x_values.clear();
        crossing_channels.clear();
    }
};

// The curve point under the mouse in 2-D mode, found again every frame.
struct HoverPoint
{
    bool found = false;
    int pixel_x = 0; // from the item's left edge
    int pixel_y = 0; // from the item's top edge
    double x = 0.0;
    double y = 0.0;
    int channel = -1;
};
