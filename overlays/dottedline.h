/*
 * A painted Qt Quick item holding the two end points, pen width, colour and dash choice of a
 * single line. Each property has a setter and a change signal. Every signal repaints, so the line
 * follows any property that is bound to chart geometry.
 */
#pragma once

#include <QColor>
#include <QQuickPaintedItem>

// One straight line, dashed or solid: the line of a cursor element on an axis.
class DottedLine : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(double start_x READ start_x WRITE set_start_x NOTIFY start_x_changed)
    Q_PROPERTY(double start_y READ start_y WRITE set_start_y NOTIFY start_y_changed)
    Q_PROPERTY(double end_x READ end_x WRITE set_end_x NOTIFY end_x_changed)
    Q_PROPERTY(double end_y READ end_y WRITE set_end_y NOTIFY end_y_changed)
    Q_PROPERTY(double line_width READ line_width WRITE set_line_width NOTIFY line_width_changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY color_changed)
    Q_PROPERTY(bool dash_on READ dash_on WRITE set_dash_on NOTIFY dash_on_changed)

public:
    // The line stays invisible until its end points are set, because all four start at zero.
    explicit DottedLine(QQuickItem *parent = nullptr);

    // Redraws the entire line on every paint; nothing is cached between paints.
    void paint(QPainter *painter) override;

    // End points in item coordinates.
    double start_x() const { return start_x_; }
    void set_start_x(double value);
    double start_y() const { return start_y_; }
    void set_start_y(double value);
    double end_x() const { return end_x_; }
    void set_end_x(double value);
    double end_y() const { return end_y_; }
    void set_end_y(double value);
    double line_width() const { return line_width_; }
    void set_line_width(double value);
    QColor color() const { return color_; }
    void set_color(const QColor &value);
    bool dash_on() const { return dash_on_; }
    void set_dash_on(bool value);

signals:
    void start_x_changed();
    void start_y_changed();
    void end_x_changed();
    void end_y_changed();
    void line_width_changed();
    void color_changed();
    void dash_on_changed();

private:
    // With every end point at zero, the default line has no length.
    double start_x_ = 0.0;
    double start_y_ = 0.0;
    double end_x_ = 0.0;
    double end_y_ = 0.0;
    double line_width_ = 1.0;
    // Invalid until set; linePen then draws in black.
    QColor color_;
    // Solid by default; true switches to Qt::DashLine.
    bool dash_on_ = false;
};
