#pragma once

#include <QPoint>
#include <QRect>
#include <QVector>

#include <algorithm>
#include <cstdlib>

// Where a marker's value label goes: a short leader line from the marked point up and
// to the right, the text box beyond its end. A label that would leave the item on the
// right is mirrored to the left of the point; one that would leave it at the top is
// mirrored below.
struct LabelBox
{
    QPoint leaderEnd;
    QRect box;
};

// `radius` is the marker circle's radius; (textWidth, textHeight) the text's
// single-line size; itemWidth the width of the item drawn into.
inline LabelBox labelBox(QPoint at, int textWidth, int textHeight, int radius, double itemWidth)
{
    const int d = 2 * radius;
    const int t = int(radius * 2.2);
    int lineX = at.x() + d;
    int lineY = at.y() - d;
    int left = at.x() + t;
    int top = at.y() - t - textHeight;
    if (left + textWidth > itemWidth) {
        lineX = at.x() - d;
        left = at.x() - t - textWidth;
    }
    if (top < 0) {
        lineY = at.y() + d;
        top = at.y() + t;
    }
    return LabelBox{QPoint(lineX, lineY), QRect(left, top, textWidth, textHeight)};
}

// The same label kept clear of the labels already drawn (`taken`), such as the other
// channels' values under one cursor: when its box meets one, it slides up or down to
// the nearest place that meets none and stays inside an item itemHeight high, and its
// leader reaches the slid box. Where there is no such place it stays where it was.
inline LabelBox labelBox(QPoint at, int textWidth, int textHeight, int radius, double itemWidth,
                         double itemHeight, const QVector<QRect> &taken)
{
    LabelBox label = labelBox(at, textWidth, textHeight, radius, itemWidth);
    const auto clear = [&](const QRect &box) {
        return std::none_of(taken.begin(), taken.end(), [&](const QRect &r) { return r.intersects(box); });
    };
    if (clear(label.box))
        return label;
    QVector<int> tops;
    for (const QRect &r : taken)
        tops << r.top() - textHeight << r.bottom() + 1;
    int best = -1;
    for (int top : qAsConst(tops)) {
        const QRect box(label.box.left(), top, textWidth, textHeight);
        if (top < 0 || top + textHeight > itemHeight || !clear(box))
            continue;
        if (best < 0 || std::abs(top - label.box.top()) < std::abs(best - label.box.top()))
            best = top;
    }
    if (best < 0)
        return label;
    // The leader keeps its slant to the box's near corner, as when nothing is in the way.
    const int gap = int(radius * 2.2) - 2 * radius;
    label.box.moveTop(best);
    const bool above = label.box.center().y() < at.y();
    label.leaderEnd.setY(above ? label.box.bottom() + 1 + gap : label.box.top() - gap);
    return label;
}
