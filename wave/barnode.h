#pragma once

#include "barlayout.h"

#include <QColor>
#include <QRectF>

#include <vector>

struct WaveFrame;

// One set of bars of a line node: its bar chart bar, its histogram or its spectrum.
// Holds the values and, after each frame, where the bars' value ends were drawn.
class BarNode
{
public:
    // Resizes to n bars, all 0, unless it already has n.
    void set_datas_count(int n);
    // Ignores (and logs) an index past the values.
    void set_data(int index, float value);
    // Callers pass only valid indices.
    void set_data_increase(int index) { values_[size_t(index)] += 1.0; }
    void set_all_data(float value);
    // Adds the histogram of the window's scaled samples to the values.
    void countSamples(const float *ring, int size, int start, int numPoints, float scale, float offset,
                      double rangeMin, double rangeMax);

    // Lays bars left .. right out in `rect` (drawing coordinates) and draws those that
    // exist with the frame's bar program.
    void render(WaveFrame &frame, const QRectF &rect, const QColor &color, float top, float bottom,
                float base, int left, int right);

    int count() const { return count_; }
    const std::vector<double> &values() const { return values_; }
    const std::vector<double> &topPixels() const { return top_pixels_; }
    double maximum() const { return layout_.maximum; }
    double minimum() const { return layout_.minimum; }

private:
    int count_ = -1;
    std::vector<double> values_;
    std::vector<double> top_pixels_;
    BarLayout layout_;
};
