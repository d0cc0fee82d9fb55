#include "gridpainter.h"

#include "linework.h"

#include <QPainter>

GridPainter::GridPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    for (auto changed :
         {&GridPainter::vcount_changed, &GridPainter::hcount_changed, &GridPainter::hratio_changed,
          &GridPainter::vratio_changed, &GridPainter::line_width_changed, &GridPainter::color_changed})
        connect(this, changed, this, &QQuickItem::update);
}

void GridPainter::paint(QPainter *painter)
{
    GridShape shape;
    shape.width = width();
    shape.height = height();
    shape.hoffset = hoffset_;
    shape.hratio = hratio_;
    shape.vratio = vratio_;
    shape.margin = left_top_margin_;
    shape.hcount = hcount_;
    shape.vcount = vcount_;
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(linePen(color_, line_width_, Qt::DashLine));
    painter->drawLines(gridLines(shape));
}

void GridPainter::set_line_width(double value)
{
    line_width_ = value;
    emit line_width_changed();
}

void GridPainter::set_color(const QColor &value)
{
    color_ = value;
    emit color_changed();
}

void GridPainter::set_hcount(int value)
{
    hcount_ = value;
    emit hcount_changed();
}

void GridPainter::set_hoffset(double value)
{
    hoffset_ = value;
    emit hoffset_changed();
}

void GridPainter::set_hratio(double value)
{
    hratio_ = value;
    emit hratio_changed();
}

void GridPainter::set_vcount(int value)
{
    vcount_ = value;
    emit vcount_changed();
}

void GridPainter::set_vratio(double value)
{
    vratio_ = value;
    emit vratio_changed();
}

void GridPainter::set_left_top_margin(double value)
{
    left_top_margin_ = value;
    emit left_top_margin_changed();
}
