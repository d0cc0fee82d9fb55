/*
 * A painted Qt Quick item for an axis strip. Its look is set through thirteen QML properties, and
 * each property has a getter, a setter and a change signal. paint() draws into the painter that Qt
 * Quick hands it. The defaults of the fields that AxisShape in linework.h also has are the same as
 * AxisShape's defaults.
 */
#pragma once

#include <QColor>
#include <QQuickPaintedItem>

// The tick marks of an axis strip: a division tick with a cross bar at each of the
// vcount + 1 divisions, and with mark_on ten sub-division ticks per division and
// hcount + 1 horizontal guide lines (the value axis uses only those).
class AxisPainter : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(double line_width READ line_width WRITE set_line_width NOTIFY line_width_changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY color_changed)
    Q_PROPERTY(int hcount READ hcount WRITE set_hcount NOTIFY hcount_changed)
    Q_PROPERTY(double right_offset READ right_offset WRITE set_right_offset NOTIFY right_offset_changed)
    Q_PROPERTY(double left_offset READ left_offset WRITE set_left_offset NOTIFY left_offset_changed)
    Q_PROPERTY(int vcount READ vcount WRITE set_vcount NOTIFY vcount_changed)
    Q_PROPERTY(bool on_top READ on_top WRITE set_on_top NOTIFY on_top_changed)
    Q_PROPERTY(bool mark_on READ mark_on WRITE set_mark_on NOTIFY mark_on_changed)
    Q_PROPERTY(double big_stick_height READ big_stick_height WRITE set_big_stick_height NOTIFY
                   big_stick_height_changed)
    Q_PROPERTY(
        double big_stick_width READ big_stick_width WRITE set_big_stick_width NOTIFY big_stick_width_changed)
    Q_PROPERTY(double big_stick_bottom_width READ big_stick_bottom_width WRITE set_big_stick_bottom_width
                   NOTIFY big_stick_bottom_width_changed)
    Q_PROPERTY(double small_stick_height READ small_stick_height WRITE set_small_stick_height NOTIFY
                   small_stick_height_changed)
    Q_PROPERTY(double small_stick_width READ small_stick_width WRITE set_small_stick_width NOTIFY
                   small_stick_width_changed)

public:
    // parent may be null, as with any QQuickItem, until the item is placed in a scene.
    explicit AxisPainter(QQuickItem *parent = nullptr);

    // Called by Qt Quick when the item's texture needs redrawing, after update() is asked for.
    void paint(QPainter *painter) override;

    // Pen width of the guide lines.
    double line_width() const { return line_width_; }
    // The value is stored as given; nothing here bounds it to positive widths.
    void set_line_width(double value);
    QColor color() const { return color_; }
    void set_color(const QColor &value);
    int hcount() const { return hcount_; }
    void set_hcount(int value);
    double right_offset() const { return right_offset_; }
    void set_right_offset(double value);
    double left_offset() const { return left_offset_; }
    void set_left_offset(double value);
    int vcount() const { return vcount_; }
    // The number of divisions: ten divisions give eleven division ticks and cross bars.
    void set_vcount(int value);
    bool on_top() const { return on_top_; }
    void set_on_top(bool value);
    bool mark_on() const { return mark_on_; }
    // Off by default, so neither sub-division ticks nor guide lines are wanted until it is set.
    void set_mark_on(bool value);
    double big_stick_height() const { return big_stick_height_; }
    // Heights run across the strip from the edge that the ticks hang from.
    void set_big_stick_height(double value);
    double big_stick_width() const { return big_stick_width_; }
    void set_big_stick_width(double value);
    double big_stick_bottom_width() const { return big_stick_bottom_width_; }
    // Same name as AxisShape::bigStickBottomWidth, which axisLines takes as the full length of
    // each cross bar, half on each side of the tick.
    void set_big_stick_bottom_width(double value);
    double small_stick_height() const { return small_stick_height_; }
    void set_small_stick_height(double value);
    // Drawn in whole pixels.
    double small_stick_width() const { return small_stick_width_; }
    void set_small_stick_width(double value);

signals:
    void line_width_changed();
    void color_changed();
    void hcount_changed();
    void right_offset_changed();
    void left_offset_changed();
    void vcount_changed();
    void on_top_changed();
    void mark_on_changed();
    void big_stick_height_changed();
    void big_stick_width_changed();
    void big_stick_bottom_width_changed();
    void small_stick_height_changed();
    void small_stick_width_changed();

private:
    double line_width_ = 1.0;
    QColor color_;
    // With hcount 0 there are no guide lines, even when mark_on is set.
    int hcount_ = 0;
    double right_offset_ = 0.0;
    double left_offset_ = 0.0;
    // Ten divisions by default, as in AxisShape.
    int vcount_ = 10;
    // False hangs the ticks from the top edge; true hangs them from the bottom edge.
    bool on_top_ = false;
    bool mark_on_ = false;
    double big_stick_height_ = 12.0;
    double big_stick_width_ = 2.0;
    double big_stick_bottom_width_ = 2.0;
    double small_stick_height_ = 8.0;
    // Whole-pixel sub-division ticks start one pixel wide.
    double small_stick_width_ = 1.0;
};
