#pragma once

#include "plottransform.h"
#include "ringwindow.h"

#include <QVector>

#include <cmath>

// Thick lines without OpenGL 3: every segment between neighbouring samples becomes a
// quad of lineWidth pixels built on the CPU and drawn as two indexed triangles.

struct Vec2f
{
    float x = 0.0f;
    float y = 0.0f;
};

// Unit vector; a zero vector stays zero, so a zero-length segment gives a quad of no
// area instead of NaN corners.
inline Vec2f normalize(Vec2f v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f)
        return Vec2f{};
    return Vec2f{v.x / length, v.y / length};
}

// The quad around the segment (px0, py0) - (px1, py1), in pixels from the item's left
// and top edges, as four vertices stored (y, x): the shader reads y first.
inline void segmentQuad(float px0, float py0, float px1, float py1, float lineWidth, float *out)
{
    const Vec2f n = normalize(Vec2f{px1 - px0, py1 - py0});
    const float half = lineWidth * 0.5f;
    const float ox = n.y * half;
    const float oy = n.x * half;
    out[0] = py0 + oy;
    out[1] = px0 - ox;
    out[2] = py0 - oy;
    out[3] = px0 + ox;
    out[4] = py1 + oy;
    out[5] = px1 - ox;
    out[6] = py1 - oy;
    out[7] = px1 + ox;
}

// Vertices per draw call, so that 16-bit indices reach every vertex (4 x 16383).
constexpr int kMaxQuadVertices = 65532;

// Six indices per quad (two triangles) for kMaxQuadVertices vertices.
inline QVector<unsigned short> quadIndices()
{
    QVector<unsigned short> indices;
    indices.reserve(kMaxQuadVertices / 4 * 6);
    for (int q = 0; q < kMaxQuadVertices; q += 4) {
        for (int k : {0, 1, 2, 1, 2, 3})
            indices.append((unsigned short)(q + k));
    }
    return indices;
}

// Everything a window's quads depend on besides its samples.
struct QuadParams
{
    PlotTransform transform;
    float yoffset = 0.0f;
    float scale = 1.0f;
    float width = 1.0f;  // item width, pixels
    float height = 1.0f; // item height, pixels
    float lineWidth = 1.0f;
};

// One quad per segment of the `count`-sample window starting at ring slot `start`,
// 8 floats each into `out`, which holds 8 * (count - 1) floats. `xs` holds the window's
// x values (2-D mode) or is null, and then sample i lies at x = xBase + i. Returns the
// window's raw range.
inline RawRange buildThickQuads(const float *ring, int size, int start, int count, const float *xs, int xBase,
                                const QuadParams &p, float *out)
{
    RawRange range{ring[start], ring[start]};
    const PlotTransform &t = p.transform;
    const float xr = p.width * t.xratio() * 0.5f;
    const float yr = p.height * t.yratio() * 0.5f;
    auto pixelX = [&](int i) { return ((xs ? xs[i] : float(xBase + i)) - t.left) * xr; };
    auto pixelY = [&](float raw) { return (t.top - (p.yoffset + p.scale * raw)) * yr; };

    int slot = start;
    float raw0 = ring[slot];
    float px0 = pixelX(0);
    float py0 = pixelY(raw0);
    for (int i = 0; i + 1 < count; ++i) {
        if (++slot == size)
            slot = 0;
        const float raw1 = ring[slot];
        range.maximum = std::max(range.maximum, std::max(raw0, raw1));
        range.minimum = std::min(range.minimum, std::min(raw0, raw1));
        const float px1 = pixelX(i + 1);
        const float py1 = pixelY(raw1);
        segmentQuad(px0, py0, px1, py1, p.lineWidth, out + 8 * i);
        raw0 = raw1;
        px0 = px1;
        py0 = py1;
    }
    return range;
}
