#pragma once

#include <QColor>
#include <QLineF>
#include <QPen>
#include <QVector>

// The straight line work of the grid, axis and ruler painters, computed from their
// properties and size alone. A division count of 0 or less gives no lines in its
// direction (a count of 0 would put every line at an undefined position).

// The pen all line painters share: a solid brush of `color` (black while the colour is
// unset), square caps, round joins.
QPen linePen(const QColor &color, double width, Qt::PenStyle style);

// Lines drawn with one pen: a colour, a width and a solid, dashed or dotted style.
struct PenLines
{
    QColor color;
    double width = 1.0;
    Qt::PenStyle style = Qt::SolidLine;
    QVector<QLineF> lines;
};

// The pieces of `line` that a pen of `width` and `style` inks: the whole line when
// solid, else dashes of 4 widths or dots of 1 with gaps of 2 widths from its start.
QVector<QLineF> strokePieces(const QLineF &line, double width, Qt::PenStyle style);

// Two triangles (six corners) for each piece of each line, `width` thick across it:
// the stroke as the scene graph draws it.
QVector<QPointF> strokeTriangles(const PenLines &pen);

struct GridShape
{
    double width = 0.0;
    double height = 0.0;
    double hoffset = 0.0; // strip on the right without grid
    double hratio = 1.0;  // share of the usable width the horizontal lines span
    double vratio = 1.0;  // share of the usable height the vertical lines span
    double margin = 2.0;  // added to every line position
    int hcount = 10;
    int vcount = 10;
};

// vcount + 1 vertical lines, then hcount + 1 horizontal ones.
QVector<QLineF> gridLines(const GridShape &shape);

struct AxisShape
{
    double width = 0.0;
    double height = 0.0;
    double leftOffset = 0.0;
    double rightOffset = 0.0;
    int vcount = 10;
    int hcount = 0;
    bool onTop = false; // ticks hang from the bottom edge instead of the top
    bool markOn = false;
    double bigStickHeight = 12.0;
    double bigStickBottomWidth = 2.0;
    double smallStickHeight = 8.0;
};

struct AxisLines
{
    QVector<QLineF> ticks; // division ticks, each followed by its cross bar
    QVector<QLineF> subTicks;
    QVector<QLineF> guides; // horizontal guide lines across the strip
};

AxisLines axisLines(const AxisShape &shape);

struct RulerShape
{
    double width = 0.0;
    double height = 0.0;
    double hoffset = 0.0;
    double hratio = 1.0; // length of the marks on horizontal division lines
    double vratio = 1.0; // length of the marks on vertical division lines
    double margin = 0.0;
    double lineWidth = 1.0;
    int hcount = 10;
    int vcount = 10;
};

struct RulerLines
{
    QVector<QLineF> dotted;   // division marks and the centre and edge lines
    QVector<QLineF> quarters; // marks at a quarter and three quarters
};

RulerLines rulerLines(const RulerShape &shape);
