#pragma once

#include <QPoint>
#include <QRect>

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
