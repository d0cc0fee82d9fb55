/*
 * Turns the selected measurement points, already in pixels, into a MeasureDrawing of arrow lines
 * and labels with their rectangles. The caller passes the style and a text-width function, and
 * draws the result. Time measures take two or three points and plane measures take two; a point
 * with noCurve gets no vertical arrow and no value-difference label.
 */
#include "measurelayout.h"

#include "arrows.h"
#include "measure.h"
#include "pixelmap.h"

#include <cmath>

namespace {

// Label rows relative to a line at pixel row `row`.
int above(int row, const MeasureStyle &style)
{
    // Puts the label's bottom edge style.gap() above the row.
    return row - (style.fontHeight + style.gap());
}

int below(int row, const MeasureStyle &style)
{
    return row + style.gap();
}

void addLabel(MeasureDrawing &drawing, const QString &text, int width, int left, int top,
              const MeasureStyle &style)
{
    drawing.labels.append(MeasureLabel{text, QRect(left, top, width, style.fontHeight)});
}

} // namespace

// Slot 1 sits further from the edge so that its label clears the others. With radius 6 and font
// height 16, slot 1 is 52 pixels in and any other slot 12. The row counts from the top when
// lowerBand is set, else up from `height`.
int timeRowWithoutCurve(int slot, const MeasureStyle &style, double height)
{
    const int fromEdge = slot == 1 ? style.fontHeight + 6 * style.radius : 2 * style.radius;
    return style.lowerBand ? fromEdge : truncPixel(height - fromEdge);
}

MeasureDrawing timeMeasure(const QVector<TimePoint> &points, const MeasureStyle &style, double unitA,
                           const QString &unitText, int decimals, const TextWidth &width)
{
    MeasureDrawing drawing;
    // Fewer than two points give an empty drawing.
    if (points.size() < 2)
        return drawing;
    const int r = style.radius;
    const int gap = style.gap();
    const int fh = style.fontHeight;
    const TimePoint &p0 = points.at(0);
    const TimePoint &p1 = points.at(1);
    const bool third = points.size() >= 3;
    // With only two points p2 aliases p1; it is read only when `third` is true.
    const TimePoint &p2 = points.at(third ? 2 : 1);

    // The vertical arrow at p0.x needs a value on both ends; the horizontal span arrow at p1's row
    // is always drawn.
    if (!p0.noCurve && !p1.noCurve)
        drawing.arrows += arrow(QPoint(p0.x, p0.y), QPoint(p0.x, p1.y), r);
    drawing.arrows += arrow(QPoint(p0.x, p1.y), QPoint(p1.x, p1.y), r);
    if (third) {
        if (!p0.noCurve && !p2.noCurve)
            drawing.arrows += arrow(QPoint(p2.x, p0.y), QPoint(p2.x, p2.y), r);
        drawing.arrows += arrow(QPoint(p0.x, p0.y), QPoint(p2.x, p0.y), r);
    }

    // Labels of points without a curve stay clear of the band the bars fill.
    const bool freeSide = !style.lowerBand;
    const QString span = spanText(double(p1.pointIndex) - p0.pointIndex, unitA, unitText);
    const int spanWidth = width(span);
    // The span label goes above p1's row when p1's value is higher, or when a point has no curve
    // and the upper side is clear of the band.
    const bool spanAbove = p0.value < p1.value || ((p0.noCurve || p1.noCurve) && freeSide);
    // Centred between the two x pixels: with x 100 and 300 and a width of 60, its left edge is at
    // 170.
    addLabel(drawing, span, spanWidth, (p0.x + p1.x) / 2 - spanWidth / 2,
             spanAbove ? above(p1.y, style) : below(p1.y, style), style);
    if (!p0.noCurve && !p1.noCurve) {
        const QString rise = fixedText(double(p1.value) - double(p0.value), decimals);
        const int riseWidth = width(rise);
        // The value difference sits left of p0.x, centred vertically between the two rows.
        addLabel(drawing, rise, riseWidth, p0.x - riseWidth - gap, (p1.y + p0.y - fh) / 2, style);
    }
    if (!third)
        return drawing;

    const QString period = spanText(double(p2.pointIndex) - p0.pointIndex, unitA, unitText);
    const int periodWidth = width(period);
    // The period label sits on p0's row, above it when p2's value is lower than p0's.
    const bool periodAbove = p2.value < p0.value || ((p0.noCurve || p2.noCurve) && freeSide);
    addLabel(drawing, period, periodWidth, (p0.x + p2.x - periodWidth) / 2,
             periodAbove ? above(p0.y, style) : below(p0.y, style), style);
    if (!p0.noCurve && !p2.noCurve) {
        const QString rise = fixedText(double(p2.value) - double(p0.value), decimals);
        addLabel(drawing, rise, width(rise), p2.x + gap, (p0.y + p2.y - fh) / 2, style);
    }
    // The duty share is p1's distance from p0 over p2's distance from p0.
    const QString duty =
        dutyText(double(p1.pointIndex) - p0.pointIndex, double(p2.pointIndex) - p0.pointIndex);
    const int dutyWidth = width(duty);
    // One line further out than the span label, on its side.
    addLabel(drawing, duty, dutyWidth, (p0.x + p1.x) / 2 - dutyWidth / 2,
             spanAbove ? p1.y - (2 * fh + gap) : p1.y + gap + fh, style);
    return drawing;
}

int planeRowWithoutCurve(const MeasureStyle &style, double height)
{
    // Ten pixels from the top when lowerBand is set, else ten up from `height`.
    return style.lowerBand ? 10 : truncPixel(height - 10);
}

MeasureDrawing planeMeasure(const PlanePoint &p0, const PlanePoint &p1, const MeasureStyle &style,
                            const TextWidth &width)
{
    MeasureDrawing drawing;
    const int r = style.radius;
    const bool onCurves = !p0.noCurve && !p1.noCurve;
    if (onCurves)
        drawing.arrows += arrow(QPoint(p0.x, p0.y), QPoint(p0.x, p1.y), r);
    drawing.arrows += arrow(QPoint(p0.x, p1.y), QPoint(p1.x, p1.y), r);
    // The straight line between the two points has no arrowheads.
    drawing.arrows.append(QLine(p0.x, p0.y, p1.x, p1.y));

    const double dx = p1.valueX - p0.valueX;
    const double dy = p1.valueY - p0.valueY;
    const int cx = (p1.x + p0.x) / 2;
    const QString across = generalText(dx);
    const int acrossWidth = width(across);
    int top;
    // A rise, or a missing curve, puts the dx label on the band's side; otherwise it goes below
    // p1's row.
    if (p1.valueY > p0.valueY || !onCurves)
        top = style.lowerBand ? below(p1.y, style) : above(p1.y, style);
    else
        top = below(p1.y, style);
    addLabel(drawing, across, acrossWidth, cx - acrossWidth / 2, top, style);
    // Without both curves, only dx is labelled.
    if (!onCurves)
        return drawing;

    const QString rise = generalText(dy);
    const int riseWidth = width(rise);
    addLabel(drawing, rise, riseWidth, p0.x - riseWidth - style.gap(), (p1.y + p0.y - style.fontHeight) / 2,
             style);
    const QString distance = generalText(std::hypot(dx, dy));
    // The distance label starts at the midpoint and ends there instead when p1 is drawn lower than
    // p0.
    addLabel(drawing, distance, width(distance), cx, (p1.y + p0.y) / 2 - (p1.y > p0.y ? style.fontHeight : 0),
             style);
    return drawing;
}
