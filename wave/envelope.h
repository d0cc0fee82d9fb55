#pragma once

#include <algorithm>
#include <cmath>

// A thin curve with more samples than pixel columns lights, in each column, the rows
// between the smallest and largest sample there and the joins to its neighbours. The
// column's first and last samples and those in its top and bottom rows, which decide
// the pixels at either end of that span, light the same pixels with a few vertices per
// column instead of every sample.

// Which pixel column a sample's x and which row its raw value fall in, computed as
// the vertex shader and the viewport transform do.
struct PixelGrid
{
    float left = 0.0f;      // x at the plot's left edge
    float xratio = 1.0f;    // normalised device units per unit of x
    float halfWidth = 1.0f; // half the viewport's width, pixels
    float top = 1.0f;       // value at the top edge
    float yratio = 1.0f;    // normalised device units per unit of value
    float scale = 1.0f;     // value = yoffset + scale * raw
    float yoffset = 0.0f;
    float halfHeight = 1.0f;

    int column(float x) const { return snapped((-1.0f + (x - left) * xratio + 1.0f) * halfWidth); }
    // Rows count up from the bottom edge, as in OpenGL.
    int row(float raw) const
    {
        return snapped((-1.0f + (top - (raw * scale + yoffset)) * yratio + 1.0f) * halfHeight);
    }

private:
    // Rasterisers snap vertices to a subpixel grid (1/256 pixel in Mesa's); snapping
    // here too keeps a sample on a pixel edge in the pixel it is drawn in.
    static int snapped(float pixel) { return int(std::floor(std::round(pixel * 256.0f) / 256.0f)); }
};

// Sample k of the window that starts at ring slot `start`.
inline float windowSample(const float *ring, int size, int start, int k)
{
    const int slot = start + k;
    return ring[slot >= size ? slot - size : slot];
}

// Calls visit(i, j) for each pixel column the `count`-sample window (whose first
// sample has x = firstX, the next firstX + 1, ...) crosses, with the column's samples
// [i, j) in window order.
template <typename Visit> inline void forEachColumn(int count, int firstX, const PixelGrid &grid, Visit visit)
{
    // Samples per column, to guess where a column ends instead of testing every sample.
    const float perColumn = 1.0f / std::max(grid.xratio * grid.halfWidth, 1e-30f);
    const int step = std::max(int(perColumn) - 1, 1);
    auto columnOf = [&](int k) { return grid.column(float(firstX + k)); };
    for (int i = 0; i < count;) {
        const int column = columnOf(i);
        // Step over the guess, then back to the column's edge.
        int j = std::min(i + step, count);
        while (j < count && columnOf(j) == column)
            ++j;
        while (j - 1 > i && columnOf(j - 1) != column)
            --j;
        visit(i, j);
        i = j;
    }
}

// Reduces the `count`-sample window at ring slot `start` (whose first sample has x =
// firstX, the next firstX + 1, ...) to each column's first and last samples, every
// sample in the column's top and bottom rows and the neighbours of those, in window
// order, writing their raw values and x values to `values` and `xs`, which hold
// `count` floats each. Returns how many it wrote.
inline int reduceToColumns(const float *ring, int size, int start, int count, int firstX,
                           const PixelGrid &grid, float *values, float *xs)
{
    auto raw = [&](int k) { return windowSample(ring, size, start, k); };
    int out = 0;
    auto put = [&](int k, float v) {
        values[out] = v;
        xs[out] = float(firstX + k);
        ++out;
    };
    forEachColumn(count, firstX, grid, [&](int i, int j) {
        // The column's range, over the run in ring order split where it wraps.
        float low = raw(i);
        float high = low;
        auto scan = [&](const float *from, int n) {
            for (int k = 0; k < n; ++k) {
                low = std::min(low, from[k]);
                high = std::max(high, from[k]);
            }
        };
        const int inFirstRun = std::max(std::min(j, size - start) - i, 0);
        if (inFirstRun > 0)
            scan(ring + start + i, inFirstRun);
        const int wrapped = j - i - inFirstRun;
        if (wrapped > 0)
            scan(ring + (start + i + inFirstRun - size), wrapped);
        // The span's end rows are where the drawn pixels depend on which segments end
        // there; the rows between are crossed by any path from one end to the other.
        const int lowRow = grid.row(low);
        const int highRow = grid.row(high);
        const int last = j - 1;
        auto atEnd = [&](float v) {
            const int r = grid.row(v);
            return r == lowRow || r == highRow;
        };
        // Each sample goes out when it is the first or last, or it or a neighbour
        // lies in an end row.
        float previous = raw(i);
        bool previousAtEnd = atEnd(previous);
        float current = previous;
        bool currentAtEnd = previousAtEnd;
        put(i, current);
        for (int k = i + 1; k <= last; ++k) {
            const float v = raw(k);
            const bool vAtEnd = atEnd(v);
            // Sample k - 1, now with both neighbours known.
            if (k - 1 > i && (previousAtEnd || currentAtEnd || vAtEnd))
                put(k - 1, current);
            previous = current;
            previousAtEnd = currentAtEnd;
            current = v;
            currentAtEnd = vAtEnd;
        }
        if (last != i)
            put(last, current);
    });
    return out;
}

// A thick line is a band a few pixels wide around the curve, and within one column
// the samples between its extremes move that band by less than a pixel: the column's
// first, smallest, largest and last samples, in window order, draw it to within a
// pixel of every sample's band with at most four vertices a column. Same arguments
// and result as reduceToColumns().
inline int reduceToExtremes(const float *ring, int size, int start, int count, int firstX,
                            const PixelGrid &grid, float *values, float *xs)
{
    auto raw = [&](int k) { return windowSample(ring, size, start, k); };
    int out = 0;
    auto put = [&](int k) {
        values[out] = raw(k);
        xs[out] = float(firstX + k);
        ++out;
    };
    forEachColumn(count, firstX, grid, [&](int i, int j) {
        int lowAt = i;
        int highAt = i;
        float low = raw(i);
        float high = low;
        for (int k = i + 1; k < j; ++k) {
            const float v = raw(k);
            if (v < low) {
                low = v;
                lowAt = k;
            } else if (v > high) {
                high = v;
                highAt = k;
            }
        }
        const int last = j - 1;
        int previous = i;
        put(i);
        for (int k : {std::min(lowAt, highAt), std::max(lowAt, highAt), last}) {
            if (k > previous) {
                put(k);
                previous = k;
            }
        }
    });
    return out;
}
