#pragma once

#include "divisionpainter.h"

// The dotted ruler laid over a dashboard while a widget moves or resizes: short marks
// at every division along the centre and edge lines, and solid marks at the quarters
// (drawn twice as wide, in center_color). hratio and vratio are the lengths in pixels
// of the marks on horizontal and vertical division lines.
class RulerPainter : public DivisionPainter
{
    Q_OBJECT
    Q_PROPERTY(QColor center_color READ center_color WRITE set_center_color NOTIFY center_color_changed)

public:
    explicit RulerPainter(QQuickItem *parent = nullptr);

    QVector<PenLines> penLines() const override;

    QColor center_color() const { return center_color_; }
    void set_center_color(const QColor &value);

signals:
    void center_color_changed();

private:
    QColor center_color_;
};
