#include "gridpainter.h"

#include "linework.h"

#include <QPainter>

GridPainter::GridPainter(QQuickItem *parent) : DivisionPainter(parent, 2.0) {}

void GridPainter::paint(QPainter *painter)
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
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(linePen(color(), line_width(), Qt::DashLine));
    painter->drawLines(gridLines(shape));
}
