#pragma once

// Integer pixel positions of the overlays, truncated towards zero like every
// coordinate the overlays draw at.

// Far outside any item, yet room is left to add label and arrow offsets without
// overflowing an int.
constexpr int kFarPixel = 1 << 24;

// trunc(v), held within +-kFarPixel so a degenerate window (zero span, infinite or
// undefined result) still gives a defined, merely off-item, coordinate.
inline int truncPixel(double v)
{
    if (!(v > -kFarPixel)) // also catches NaN
        return -kFarPixel;
    if (v > kFarPixel)
        return kFarPixel;
    return int(v);
}

// Maps the data range [from, to] linearly onto [0, pixels]. With from above to (a
// value axis, top value first) larger values land nearer 0.
struct PixelScale
{
    double from = 0.0;
    double to = 1.0;
    double pixels = 0.0;

    int operator()(double v) const { return truncPixel((v - from) * pixels / (to - from)); }
};
