/*
 * Pure geometry for the line painters, with no item state. strokePieces splits a line into the
 * dashes a pen would ink. strokeTriangles turns those pieces into two triangles each, so the scene
 * graph can fill them. gridLines, axisLines and rulerLines each compute their painter's lines from
 * a shape struct. Counts that are too small for a direction skip that direction.
 */
#include "linework.h"

#include <algorithm>

#include <QBrush>

QPen linePen(const QColor &color, double width, Qt::PenStyle style)
{
    // Square caps make each stroke extend half the width past both of its end points.
    return QPen(QBrush(color.isValid() ? color : QColor(Qt::black)), width, style, Qt::SquareCap,
                Qt::RoundJoin);
}

QVector<QLineF> strokePieces(const QLineF &line, double width, Qt::PenStyle style)
{
    const double length = line.length();
    // The negated comparisons also reject a NaN length or width, returning no pieces.
    if (style == Qt::NoPen || !(length > 0.0) || !(width > 0.0))
        return {};
    // Every other style, DashDot included, is inked as one solid piece.
    if (style != Qt::DashLine && style != Qt::DotLine)
        return {line};
    // Example: width 2 with DashLine gives on 8 and period 12. A 30-long line yields pieces 0–8,
    // 12–20 and 24–30, with the last one clamped to the end.
    const double on = (style == Qt::DashLine ? 4.0 : 1.0) * width;
    const double period = on + 2.0 * width;
    QVector<QLineF> pieces;
    // The piece count is at most int(length / period) + 1; for the example above that is 3.
    pieces.reserve(int(length / period) + 1);
    for (double from = 0.0; from < length; from += period)
        pieces.append(
            QLineF(line.pointAt(from / length), line.pointAt(std::min(from + on, length) / length)));
    return pieces;
}

QVector<QPointF> strokeTriangles(const PenLines &pen)
{
    QVector<QPointF> corners;
    for (const QLineF &line : pen.lines) {
        for (const QLineF &piece : strokePieces(line, pen.width, pen.style)) {
            // Each piece has a positive length, because from is less than length and on is greater
            // than 0, so this division is never by zero.
            const QPointF along = (piece.p2() - piece.p1()) / piece.length();
            // The unit normal to the piece, scaled to half the pen width on each side.
            const QPointF across = QPointF(-along.y(), along.x()) * (pen.width / 2.0);
            const QPointF a = piece.p1() + across;
            const QPointF b = piece.p1() - across;
            const QPointF c = piece.p2() + across;
            const QPointF d = piece.p2() - across;
            // Triangles a-b-c and c-b-d together cover the rectangle a-c-d-b.
            corners << a << b << c << c << b << d;
        }
    }
    return corners;
}

QVector<QLineF> gridLines(const GridShape &shape)
{
    // Two pixels are kept back from both the width and the height, in addition to the right strip.
    const double usableWidth = shape.width - shape.hoffset - 2.0;
    const double usableHeight = shape.height - 2.0;
    QVector<QLineF> lines;
    for (int i = 0; shape.vcount > 0 && i <= shape.vcount; ++i) {
        // Example: width 204, hoffset 0, vcount 10 and margin 2 give a usable width of 202, with
        // lines at x = 2, 22.2, … up to 204.
        const double x = shape.margin + i * usableWidth / shape.vcount;
        // Vertical lines start at 0, not at the margin, and span vratio of the usable height.
        lines.append(QLineF(x, 0.0, x, usableHeight * shape.vratio));
    }
    for (int j = 0; shape.hcount > 0 && j <= shape.hcount; ++j) {
        const double y = shape.margin + j * usableHeight / shape.hcount;
        lines.append(QLineF(0.0, y, usableWidth * shape.hratio, y));
    }
    return lines;
}

AxisLines axisLines(const AxisShape &shape)
{
    AxisLines lines;
    const double h = shape.height;
    if (shape.vcount >= 1) {
        // Example: width 110 with offsets of 5 and 5 and vcount 10 gives step 10, with ticks at x
        // = 5, 15, … up to 105.
        const double step = (shape.width - shape.rightOffset - shape.leftOffset) / shape.vcount;
        const double halfBar = shape.bigStickBottomWidth * 0.5;
        // Ticks hang from the edge that touches the chart; the cross bar closes the free end.
        const double tickTop = shape.onTop ? h - shape.bigStickHeight : 0.0;
        const double tickBottom = shape.onTop ? h : shape.bigStickHeight;
        // The bar is drawn at the tick's free end: the top when onTop is set, the bottom
        // otherwise.
        const double barY = shape.onTop ? tickTop : tickBottom;
        for (int i = 0; i <= shape.vcount; ++i) {
            const double x = shape.leftOffset + i * step;
            lines.ticks.append(QLineF(x, tickTop, x, tickBottom));
            lines.ticks.append(QLineF(x - halfBar, barY, x + halfBar, barY));
        }
        if (shape.markOn) {
            const double from = shape.onTop ? h - shape.smallStickHeight : 0.0;
            const double to = shape.onTop ? h : shape.smallStickHeight;
            // Each division gets ten sub-ticks; k = 0 falls on the division tick itself, and none
            // are drawn past the last division.
            for (int i = 0; i < shape.vcount; ++i) {
                for (int k = 0; k < 10; ++k) {
                    const double x = shape.leftOffset + i * step + k * step / 10.0;
                    lines.subTicks.append(QLineF(x, from, x, to));
                }
            }
        }
    }
    // Guide lines depend only on markOn and hcount, not on vcount.
    if (shape.markOn && shape.hcount >= 1) {
        for (int j = 0; j <= shape.hcount; ++j) {
            // Example: h 42 and hcount 4 give y = 2, 12, 22, 32, 42.
            const double y = 2.0 + j * (h - 2.0) / shape.hcount;
            lines.guides.append(QLineF(0.0, y, shape.width, y));
        }
    }
    return lines;
}

namespace {

// The three marks of a vertical division line at x: centre, top and bottom rows.
void verticalMarks(QVector<QLineF> &lines, double x, const RulerShape &shape, double cy)
{
    // The mark length is the vratio value taken directly as a length.
    const double length = shape.vratio;
    lines.append(QLineF(x, cy - length / 2.0, x, cy + length / 2.0));
    lines.append(QLineF(x, 0.0, x, length));
    lines.append(QLineF(x, shape.height - length, x, shape.height));
}

// The three marks of a horizontal division line at y: centre, left and right columns.
void horizontalMarks(QVector<QLineF> &lines, double y, const RulerShape &shape, double cx, double usableWidth)
{
    const double length = shape.hratio;
    lines.append(QLineF(cx - length / 2.0, y, cx + length / 2.0, y));
    lines.append(QLineF(0.0, y, length, y));
    lines.append(QLineF(usableWidth - length, y, usableWidth, y));
}

} // namespace

RulerLines rulerLines(const RulerShape &shape)
{
    RulerLines lines;
    const double usableWidth = shape.width - shape.hoffset;
    const double h = shape.height;
    const double cy = h * 0.5;
    const double cx = usableWidth * 0.5;
    const double lw = shape.lineWidth;
    // A single column has no inner divisions, so the centre and edge lines are skipped along with
    // them.
    if (shape.vcount > 1) {
        const double step = usableWidth / shape.vcount;
        // Only the inner division lines (i from 1 to vcount − 1) are marked; the outer edges get
        // the inset lines below instead.
        for (int i = 1; i < shape.vcount; ++i)
            verticalMarks(lines.dotted, shape.margin + i * step, shape, cy);
        lines.dotted.append(QLineF(0.0, cy, usableWidth, cy));
        // Edge lines are inset by the line width so that their whole stroke stays inside the item.
        lines.dotted.append(QLineF(0.0, lw, usableWidth, lw));
        lines.dotted.append(QLineF(0.0, h - lw, usableWidth, h - lw));
    }
    if (shape.hcount > 1) {
        // Rows divide the full height, with no 2-pixel reserve as in gridLines.
        const double step = h / shape.hcount;
        for (int j = 1; j < shape.hcount; ++j)
            horizontalMarks(lines.dotted, shape.margin + j * step, shape, cx, usableWidth);
        lines.dotted.append(QLineF(cx, 0.0, cx, h));
        lines.dotted.append(QLineF(lw, 0.0, lw, h));
        lines.dotted.append(QLineF(usableWidth - lw, 0.0, usableWidth - lw, h));
    }
    // Quarter marks appear only when there are more than four divisions in that direction.
    if (shape.vcount > 4) {
        for (double share : {0.25, 0.75})
            verticalMarks(lines.quarters, shape.margin + usableWidth * share, shape, cy);
    }
    if (shape.hcount > 4) {
        for (double share : {0.25, 0.75})
            horizontalMarks(lines.quarters, shape.margin + h * share, shape, cx, usableWidth);
    }
    return lines;
}
