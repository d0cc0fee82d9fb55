#pragma once

#include <algorithm>

// Where a chart's visible window lies in the hub's channel rings. Sample indices run
// from 0 (oldest) to size - 1 (newest); a channel's sample i sits in ring slot
// RingStore::slot(i, head, shift, size).

// The part of a requested window [drawBegin, drawEnd] that holds stored samples.
// Until a store has filled once, only its newest `stored` indices hold samples; the
// rest are zeros no link sent, and would draw as a flat line at 0 and pull the
// automatic scaling to it.
struct ClampedWindow
{
    int begin = 0;
    int end = -1;

    // Fewer than two samples draw nothing, so such a window counts as empty.
    int count() const { return end > begin ? end - begin + 1 : 0; }
};

inline ClampedWindow clampWindow(int drawBegin, int drawEnd, int size, int stored)
{
    ClampedWindow window;
    window.begin = std::max(drawBegin, size - std::min(std::max(stored, 0), size));
    window.end = drawEnd >= size ? size - 1 : drawEnd;
    return window;
}

// A window of `count` samples from `start` is at most two runs of the ring array:
// from `start` to the ring end, then from slot 0.
struct RingRuns
{
    int firstCount = 0;
    int secondCount = 0;
};

inline RingRuns splitRuns(int start, int count, int size)
{
    RingRuns runs;
    runs.firstCount = std::min(count, size - start);
    runs.secondCount = count - runs.firstCount;
    return runs;
}

struct RawRange
{
    float maximum = 0.0f;
    float minimum = 0.0f;
};

// Largest and smallest raw sample of a window of count >= 1 samples.
inline RawRange rawRange(const float *ring, int size, int start, int count)
{
    RawRange range{ring[start], ring[start]};
    const RingRuns runs = splitRuns(start, count, size);
    auto widen = [&range](const float *from, int n) {
        for (int i = 0; i < n; ++i) {
            range.maximum = std::max(range.maximum, from[i]);
            range.minimum = std::min(range.minimum, from[i]);
        }
    };
    widen(ring + start, runs.firstCount);
    widen(ring, runs.secondCount);
    return range;
}

// Scaled range of a raw range; a negative scale swaps the ends.
inline RawRange scaledRange(RawRange raw, float scale, float offset)
{
    const float a = offset + scale * raw.maximum;
    const float b = offset + scale * raw.minimum;
    return RawRange{std::max(a, b), std::min(a, b)};
}
