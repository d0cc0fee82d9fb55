#pragma once

#include <QLine>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

// Where the measurement between selected points puts its dimension arrows and labels.
// Pure layout: the marker overlay supplies the points in pixels with their values and
// draws what comes back.

struct MeasureLabel
{
    QString text;
    QRect box; // the text is centred in it
};

struct MeasureDrawing
{
    QVector<QLine> arrows;
    QVector<MeasureLabel> labels;
};

// Width of a text in the label font.
using TextWidth = std::function<int(const QString &)>;

// What the layouts share: fontHeight is the label font's height, radius the marker
// circle's; lowerBand is set when bars, a histogram or a spectrum fill the lower part
// of the chart, which moves arrows and labels of points without a curve to the top.
struct MeasureStyle
{
    int fontHeight = 0;
    int radius = 0;
    bool lowerBand = false;

    int gap() const { return int(radius * 1.2); }
};

// One selected point of the time mode.
struct TimePoint
{
    int x = 0;
    int y = 0;
    float value = 0.0f; // 0 without a curve
    bool noCurve = false;
    int pointIndex = 0;
};

// Row of a time-mode point without a curve in slot `slot`: the outer slots sit nearer
// the edge than the middle one, whose label would otherwise collide.
int timeRowWithoutCurve(int slot, const MeasureStyle &style, double height);

// Arrows and labels for two or three points in slot order; fewer give nothing.
// `decimals` formats value differences; unitA and unitText convert sample spans.
MeasureDrawing timeMeasure(const QVector<TimePoint> &points, const MeasureStyle &style, double unitA,
                           const QString &unitText, int decimals, const TextWidth &width);

// One selected point of the 2-D mode.
struct PlanePoint
{
    int x = 0;
    int y = 0;
    double valueX = 0.0;
    double valueY = 0.0;
    bool noCurve = false;
};

int planeRowWithoutCurve(const MeasureStyle &style, double height);

// Arrows and labels between two 2-D points in slot order: Δx, Δy and distance.
MeasureDrawing planeMeasure(const PlanePoint &p0, const PlanePoint &p1, const MeasureStyle &style,
                            const TextWidth &width);
