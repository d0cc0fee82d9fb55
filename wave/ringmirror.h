#pragma once

#include "ringwindow.h"

#include <cstdint>

// A curve drawn sample by sample reads a copy of its channel's whole ring kept in a
// vertex buffer of size + 1 slots, the last repeating slot 0 so that a window wrapping
// the ring end can be drawn as two runs that still join. Each frame only the slots
// written since the copy was last brought up to date are uploaded.

// Slots of a ring copy to upload again: firstCount from `first`, then secondCount
// from slot 0.
struct StaleSlots
{
    int first = 0;
    int firstCount = 0;
    int secondCount = 0;

    int count() const { return firstCount + secondCount; }
    // Slot 0 is repeated after the ring's end, so it goes twice.
    bool includesSlotZero() const { return secondCount > 0 || (first == 0 && firstCount > 0); }
};

// The slots written between the store's writes() stamps `copied` and `now`, the newest
// just before `head`, in a ring of `size` slots: all of them when more than size.
inline StaleSlots staleSlots(std::uint64_t copied, std::uint64_t now, int head, int size)
{
    const std::uint64_t fresh = now - copied;
    if (size <= 0 || fresh == 0)
        return StaleSlots{};
    if (fresh >= std::uint64_t(size))
        return StaleSlots{0, size, 0};
    const int from = head - int(fresh);
    if (from >= 0)
        return StaleSlots{from, int(fresh), 0};
    return StaleSlots{from + size, -from, head};
}

// One draw call's share of a window: `count` vertices from ring slot `slot`, the first
// at x value `x`.
struct CopyRun
{
    int slot = 0;
    int x = 0;
    int count = 0;
};

struct CopyRuns
{
    CopyRun first;
    CopyRun second;
};

// The window of `count` samples from ring slot `start`, whose first sample has x value
// `firstX`, as at most two runs of the ring copy. A joined curve's first run then ends
// on the repeated slot 0, drawing the segment across the ring's end; points need not.
inline CopyRuns copyRuns(int start, int firstX, int count, int size, bool joined)
{
    const RingRuns runs = splitRuns(start, count, size);
    CopyRuns out;
    out.first = CopyRun{start, firstX, runs.firstCount + (joined && runs.secondCount > 0 ? 1 : 0)};
    out.second = CopyRun{0, firstX + runs.firstCount, runs.secondCount};
    return out;
}
