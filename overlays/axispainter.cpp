/*
 * A Qt Quick item that paints axis ticks and guide lines. paint copies the item's size and
 * properties into an AxisShape and lets axisLines compute the segments. It then draws ticks,
 * sub-ticks and guides with one pen whose width changes between the three passes. Each setter
 * stores its value and emits its signal, and only some of those signals cause a repaint.
 */
#include "axispainter.h"

#include "linework.h"

#include <QPainter>

AxisPainter::AxisPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // Only these six signals are connected to update. Changing the offsets or any stick height or
    // width emits its signal but does not repaint the item by itself.
    for (auto changed :
         {&AxisPainter::vcount_changed, &AxisPainter::hcount_changed, &AxisPainter::line_width_changed,
          &AxisPainter::color_changed, &AxisPainter::on_top_changed, &AxisPainter::mark_on_changed})
        connect(this, changed, this, &QQuickItem::update);
}

void AxisPainter::paint(QPainter *painter)
{
    AxisShape shape;
    shape.width = width();
    shape.height = height();
    shape.leftOffset = left_offset_;
    shape.rightOffset = right_offset_;
    shape.vcount = vcount_;
    shape.hcount = hcount_;
    shape.onTop = on_top_;
    shape.markOn = mark_on_;
    shape.bigStickHeight = big_stick_height_;
    shape.bigStickBottomWidth = big_stick_bottom_width_;
    shape.smallStickHeight = small_stick_height_;
    const AxisLines lines = axisLines(shape);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing);
    // The pen is made once from color_ and reused, with only its width changing, so all three
    // groups share the same color and style.
    QPen pen = linePen(color_, big_stick_width_, Qt::SolidLine);
    painter->setPen(pen);
    painter->drawLines(lines.ticks);
    // The width is cut to a whole number first, so 1.8 draws as 1.
    pen.setWidthF(int(small_stick_width_));
    painter->setPen(pen);
    painter->drawLines(lines.subTicks);
    pen.setWidthF(line_width_);
    painter->setPen(pen);
    painter->drawLines(lines.guides);
}

void AxisPainter::set_line_width(double value)
{
    // Setters do not compare with the old value, so writing the same value still emits the signal.
    line_width_ = value;
    emit line_width_changed();
}

void AxisPainter::set_color(const QColor &value)
{
    color_ = value;
    emit color_changed();
}

void AxisPainter::set_hcount(int value)
{
    hcount_ = value;
    emit hcount_changed();
}

void AxisPainter::set_right_offset(double value)
{
    right_offset_ = value;
    emit right_offset_changed();
}

void AxisPainter::set_left_offset(double value)
{
    left_offset_ = value;
    emit left_offset_changed();
}

void AxisPainter::set_vcount(int value)
{
    vcount_ = value;
    emit vcount_changed();
}

void AxisPainter::set_on_top(bool value)
{
    on_top_ = value;
    emit on_top_changed();
}

void AxisPainter::set_mark_on(bool value)
{
    mark_on_ = value;
    emit mark_on_changed();
}

void AxisPainter::set_big_stick_height(double value)
{
    big_stick_height_ = value;
    emit big_stick_height_changed();
}

void AxisPainter::set_big_stick_width(double value)
{
    big_stick_width_ = value;
    emit big_stick_width_changed();
}

void AxisPainter::set_big_stick_bottom_width(double value)
{
    big_stick_bottom_width_ = value;
    emit big_stick_bottom_width_changed();
}

void AxisPainter::set_small_stick_height(double value)
{
    small_stick_height_ = value;
    emit small_stick_height_changed();
}

void AxisPainter::set_small_stick_width(double value)
{
    small_stick_width_ = value;
    emit small_stick_width_changed();
}
