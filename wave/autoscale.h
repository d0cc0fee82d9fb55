#pragma once

// The chart's automatic scaling after a frame: which value range the axes should show
// so that the drawn data sits in the middle fifth of the height (centre) or fills it
// (fill). When histograms or spectra are shown the curves keep to the upper half.

struct AutoScaleInput
{
    double maxValue = 0.0; // largest scaled value drawn in the last frame
    double minValue = 0.0; // smallest one
    double axisXMax = 0.0; // x range drawn in the last 2-D frame
    double axisXMin = 0.0;
    int visibleCount = 0;
    bool barsBelow = false; // histograms or spectra take the lower half
};

struct AutoScaleResult
{
    double top = 5.0;
    double bottom = -5.0;
    double axisXBegin = 0.0;
    double axisXEnd = 0.0;
};

namespace autoscale_detail {

// A range without height still gets one unit either side.
inline void widenFlat(AutoScaleResult &r)
{
    if (r.top - r.bottom < 1e-10) {
        r.top += 1.0;
        r.bottom -= 1.0;
    }
}

// Nothing drawn: a fixed range.
inline void emptyDefault(const AutoScaleInput &in, AutoScaleResult &r)
{
    if (in.visibleCount < 1) {
        r.top = 5.0;
        r.bottom = -5.0;
    }
}

} // namespace autoscale_detail

inline AutoScaleResult autoCenterRange(const AutoScaleInput &in)
{
    AutoScaleResult r;
    const double half = (in.maxValue - in.minValue) * 0.5;
    const double mid = in.minValue + half;
    const double shift = in.barsBelow ? -2.0 * half : 0.0;
    r.top = mid + 5.0 * half + shift;
    r.bottom = mid - 5.0 * half + shift;
    autoscale_detail::widenFlat(r);
    autoscale_detail::emptyDefault(in, r);
    const double hx = (in.axisXMax - in.axisXMin) * 0.5;
    const double mx = in.axisXMin + hx;
    r.axisXEnd = mx + 5.0 * hx;
    r.axisXBegin = mx - 5.0 * hx;
    return r;
}

inline AutoScaleResult autoFillRange(const AutoScaleInput &in)
{
    AutoScaleResult r;
    const double f = in.barsBelow ? 2.0 : 1.0;
    r.top = in.maxValue;
    r.bottom = in.maxValue - (in.maxValue - in.minValue) * f;
    autoscale_detail::widenFlat(r);
    autoscale_detail::emptyDefault(in, r);
    r.axisXEnd = in.axisXMax;
    r.axisXBegin = in.axisXMin;
    return r;
}
