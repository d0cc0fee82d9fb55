/*
 * Feeds the item's size and properties into gridLines and returns them as a single dashed pen,
 * with a 2-pixel left and top margin.
 */
#include "gridpainter.h"

GridPainter::GridPainter(QQuickItem *parent) : DivisionPainter(parent, 2.0) {}

QVector<PenLines> GridPainter::penLines() const
{
    GridShape shape;
    shape.width = width();
    shape.height = height();
    shape.hoffset = hoffset();
    shape.hratio = hratio();
    shape.vratio = vratio();
    shape.margin = left_top_margin();
    shape.hcount = hcount();
    shape.vcount = vcount();
    return {PenLines{color(), line_width(), Qt::DashLine, gridLines(shape)}};
}
