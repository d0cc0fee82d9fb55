#pragma once

// Maps samples to drawing coordinates: x from -1 at the item's left edge to +1 at its
// right edge, y from -1 at the top edge to +1 at the bottom edge. The plot leaves a
// strip of xOffsetPixel pixels on the right for the value axis, so it spans
// horizontalSpan() in x and the full height (2) in y.
struct PlotTransform
{
    float left = 0.0f;   // x at the plot's left edge (sample index, or x value in 2-D)
    float right = 1.0f;  // x at the plot's right edge
    float top = 1.0f;    // value at the top edge
    float bottom = 0.0f; // value at the bottom edge
    float hspan = 2.0f;
    float vspan = 2.0f;

    static float horizontalSpan(double width, double xOffsetPixel)
    {
        return float(2.0 * (width - xOffsetPixel) / width);
    }

    float xratio() const { return hspan / (right - left); }
    float yratio() const { return vspan / (top - bottom); }

    float x(float position) const { return -1.0f + (position - left) * xratio(); }
    float y(float value) const { return -1.0f + (top - value) * yratio(); }

    // Pixels from the item's left and top edges, for a window of width x height pixels.
    float pixelX(float position, float width) const { return (position - left) * width * xratio() * 0.5f; }
    float pixelY(float value, float height) const { return (top - value) * height * yratio() * 0.5f; }
};
