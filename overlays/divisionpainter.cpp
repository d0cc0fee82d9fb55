#include "divisionpainter.h"

DivisionPainter::DivisionPainter(QQuickItem *parent, double leftTopMargin)
    : QQuickPaintedItem(parent), left_top_margin_(leftTopMargin)
{
    for (auto changed : {&DivisionPainter::vcount_changed, &DivisionPainter::hcount_changed,
                         &DivisionPainter::hratio_changed, &DivisionPainter::vratio_changed,
                         &DivisionPainter::line_width_changed, &DivisionPainter::color_changed})
        connect(this, changed, this, &QQuickItem::update);
}

void DivisionPainter::set_line_width(double value)
{
    line_width_ = value;
    emit line_width_changed();
}

void DivisionPainter::set_color(const QColor &value)
{
    color_ = value;
    emit color_changed();
}

void DivisionPainter::set_hcount(int value)
{
    hcount_ = value;
    emit hcount_changed();
}

void DivisionPainter::set_hoffset(double value)
{
    hoffset_ = value;
    emit hoffset_changed();
}

void DivisionPainter::set_hratio(double value)
{
    hratio_ = value;
    emit hratio_changed();
}

void DivisionPainter::set_vcount(int value)
{
    vcount_ = value;
    emit vcount_changed();
}

void DivisionPainter::set_vratio(double value)
{
    vratio_ = value;
    emit vratio_changed();
}

void DivisionPainter::set_left_top_margin(double value)
{
    left_top_margin_ = value;
    emit left_top_margin_changed();
}
