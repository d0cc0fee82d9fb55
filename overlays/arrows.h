#pragma once

#include <QLine>
#include <QPoint>
#include <QVector>

// Dimension arrows of the measurements, as line segments. The head's wings are
// 2 * radius long in x and y, radius being the marker circle's.

enum class ArrowDirection
{
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3
};

// The two wings of a head whose tip is `tip`; no segments for an unknown direction.
inline QVector<QLine> arrowHead(QPoint tip, int direction, int radius)
{
    const int d = 2 * radius;
    switch (ArrowDirection(direction)) {
    case ArrowDirection::Up:
        return {QLine(tip, tip + QPoint(-d, d)), QLine(tip, tip + QPoint(d, d))};
    case ArrowDirection::Down:
        return {QLine(tip, tip + QPoint(-d, -d)), QLine(tip, tip + QPoint(d, -d))};
    case ArrowDirection::Left:
        return {QLine(tip, tip + QPoint(d, -d)), QLine(tip, tip + QPoint(d, d))};
    case ArrowDirection::Right:
        return {QLine(tip, tip + QPoint(-d, -d)), QLine(tip, tip + QPoint(-d, d))};
    }
    return {};
}

// Shaft and head of an arrow from `from` to `to`. Only horizontal and vertical arrows
// exist; any other pair, or a point to itself, gives no segments.
inline QVector<QLine> arrow(QPoint from, QPoint to, int radius)
{
    ArrowDirection direction;
    if (from.y() == to.y() && from.x() != to.x())
        direction = to.x() > from.x() ? ArrowDirection::Right : ArrowDirection::Left;
    else if (from.x() == to.x() && from.y() != to.y())
        direction = from.y() < to.y() ? ArrowDirection::Down : ArrowDirection::Up;
    else
        return {};
    QVector<QLine> segments{QLine(from, to)};
    segments += arrowHead(to, int(direction), radius);
    return segments;
}
