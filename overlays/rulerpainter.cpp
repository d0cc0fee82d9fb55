#include "rulerpainter.h"

#include "linework.h"

#include <QPainter>

RulerPainter::RulerPainter(QQuickItem *parent) : DivisionPainter(parent, 0.0) {}

void RulerPainter::paint(QPainter *painter)
{
    RulerShape shape;
    shape.width = width();
    shape.height = height();
    shape.hoffset = hoffset();
    shape.hratio = hratio();
    shape.vratio = vratio();
    shape.margin = left_top_margin();
    shape.lineWidth = line_width();
    shape.hcount = hcount();
    shape.vcount = vcount();
    const RulerLines lines = rulerLines(shape);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(linePen(color(), line_width(), Qt::DotLine));
    painter->drawLines(lines.dotted);
    painter->setPen(linePen(center_color_, 2.0 * line_width(), Qt::SolidLine));
    painter->drawLines(lines.quarters);
}

void RulerPainter::set_center_color(const QColor &value)
{
    center_color_ = value;
    emit center_color_changed();
}
