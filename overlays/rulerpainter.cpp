#include "rulerpainter.h"

#include "linework.h"

#include <QPainter>

RulerPainter::RulerPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    for (auto changed :
         {&RulerPainter::vcount_changed, &RulerPainter::hcount_changed, &RulerPainter::hratio_changed,
          &RulerPainter::vratio_changed, &RulerPainter::line_width_changed, &RulerPainter::color_changed})
        connect(this, changed, this, &QQuickItem::update);
}

void RulerPainter::paint(QPainter *painter)
{
    RulerShape shape;
    shape.width = width();
    shape.height = height();
    shape.hoffset = hoffset_;
    shape.hratio = hratio_;
    shape.vratio = vratio_;
    shape.margin = left_top_margin_;
    shape.lineWidth = line_width_;
    shape.hcount = hcount_;
    shape.vcount = vcount_;
    const RulerLines lines = rulerLines(shape);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(linePen(color_, line_width_, Qt::DotLine));
    painter->drawLines(lines.dotted);
    painter->setPen(linePen(center_color_, 2.0 * line_width_, Qt::SolidLine));
    painter->drawLines(lines.quarters);
}

void RulerPainter::set_line_width(double value)
{
    line_width_ = value;
    emit line_width_changed();
}

void RulerPainter::set_color(const QColor &value)
{
    color_ = value;
    emit color_changed();
}

void RulerPainter::set_center_color(const QColor &value)
{
    center_color_ = value;
    emit center_color_changed();
}

void RulerPainter::set_hcount(int value)
{
    hcount_ = value;
    emit hcount_changed();
}

void RulerPainter::set_hoffset(double value)
{
    hoffset_ = value;
    emit hoffset_changed();
}

void RulerPainter::set_hratio(double value)
{
    hratio_ = value;
    emit hratio_changed();
}

void RulerPainter::set_vcount(int value)
{
    vcount_ = value;
    emit vcount_changed();
}

void RulerPainter::set_vratio(double value)
{
    vratio_ = value;
    emit vratio_changed();
}

void RulerPainter::set_left_top_margin(double value)
{
    left_top_margin_ = value;
    emit left_top_margin_changed();
}
