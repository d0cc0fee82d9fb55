/*
 * Copies the painter's geometry into a ruler shape and returns its computed lines as two pens:
 * dotted divisions, then solid quarter marks.
 */
#include "rulerpainter.h"

RulerPainter::RulerPainter(QQuickItem *parent) : DivisionPainter(parent, 0.0) {}

QVector<PenLines> RulerPainter::penLines() const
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
    // The dotted marks take the inherited colour and width; only the quarter marks use
    // center_color_.
    return {PenLines{color(), line_width(), Qt::DotLine, lines.dotted},
            PenLines{center_color_, 2.0 * line_width(), Qt::SolidLine, lines.quarters}};
}

void RulerPainter::set_center_color(const QColor &value)
{
    center_color_ = value;
    emit center_color_changed();
}
