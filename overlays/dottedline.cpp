/*
 * Draws one straight line per paint with QPainter, antialiased, using the pen from linePen. Each
 * setter stores its value and emits its signal even when the value is unchanged. The constructor
 * connects all seven signals to update(), so every write repaints the item.
 */
#include "dottedline.h"

#include "linework.h"

#include <QPainter>

DottedLine::DottedLine(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // Every property shows at once: a horizontal cursor line whose end alone follows
    // the chart's width would otherwise stay short until something else repaints it.
    for (auto changed :
         {&DottedLine::start_x_changed, &DottedLine::start_y_changed, &DottedLine::end_x_changed,
          &DottedLine::end_y_changed, &DottedLine::line_width_changed, &DottedLine::color_changed,
          &DottedLine::dash_on_changed})
        connect(this, changed, this, &QQuickItem::update);
}

void DottedLine::paint(QPainter *painter)
{
    // No brush, so nothing is filled; only the line's pen shows.
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing);
    // The dash pattern here is QPen's own, not the one strokePieces computes for the scene-graph
    // painters. A width of 0 gives Qt's one-pixel cosmetic pen.
    painter->setPen(linePen(color_, line_width_, dash_on_ ? Qt::DashLine : Qt::SolidLine));
    // Coordinates are in item space; parts of the line outside the item's bounds are not visible.
    painter->drawLine(QLineF(start_x_, start_y_, end_x_, end_y_));
}

void DottedLine::set_start_x(double value)
{
    start_x_ = value;
    emit start_x_changed();
}

void DottedLine::set_start_y(double value)
{
    start_y_ = value;
    emit start_y_changed();
}

void DottedLine::set_end_x(double value)
{
    end_x_ = value;
    emit end_x_changed();
}

void DottedLine::set_end_y(double value)
{
    end_y_ = value;
    emit end_y_changed();
}

void DottedLine::set_line_width(double value)
{
    line_width_ = value;
    emit line_width_changed();
}

void DottedLine::set_color(const QColor &value)
{
    color_ = value;
    emit color_changed();
}

void DottedLine::set_dash_on(bool value)
{
    dash_on_ = value;
    emit dash_on_changed();
}
