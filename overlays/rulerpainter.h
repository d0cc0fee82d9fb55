#pragma once

#include <QColor>
#include <QQuickPaintedItem>

// The dotted ruler laid over a dashboard while a widget moves or resizes: short marks
// at every division along the centre and edge lines, and solid marks at the quarters.
class RulerPainter : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(double line_width READ line_width WRITE set_line_width NOTIFY line_width_changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY color_changed)
    Q_PROPERTY(QColor center_color READ center_color WRITE set_center_color NOTIFY center_color_changed)
    Q_PROPERTY(int hcount READ hcount WRITE set_hcount NOTIFY hcount_changed)
    Q_PROPERTY(double hoffset READ hoffset WRITE set_hoffset NOTIFY hoffset_changed)
    Q_PROPERTY(double hratio READ hratio WRITE set_hratio NOTIFY hratio_changed)
    Q_PROPERTY(int vcount READ vcount WRITE set_vcount NOTIFY vcount_changed)
    Q_PROPERTY(double vratio READ vratio WRITE set_vratio NOTIFY vratio_changed)
    Q_PROPERTY(
        double left_top_margin READ left_top_margin WRITE set_left_top_margin NOTIFY left_top_margin_changed)

public:
    explicit RulerPainter(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The quarter marks are drawn twice as wide.
    double line_width() const { return line_width_; }
    void set_line_width(double value);
    QColor color() const { return color_; }
    void set_color(const QColor &value);
    // Colour of the quarter marks.
    QColor center_color() const { return center_color_; }
    void set_center_color(const QColor &value);
    int hcount() const { return hcount_; }
    void set_hcount(int value);
    double hoffset() const { return hoffset_; }
    void set_hoffset(double value);
    // Lengths in pixels of the marks on horizontal (hratio) and vertical (vratio)
    // division lines.
    double hratio() const { return hratio_; }
    void set_hratio(double value);
    int vcount() const { return vcount_; }
    void set_vcount(int value);
    double vratio() const { return vratio_; }
    void set_vratio(double value);
    double left_top_margin() const { return left_top_margin_; }
    void set_left_top_margin(double value);

signals:
    void line_width_changed();
    void color_changed();
    void center_color_changed();
    void hcount_changed();
    void hoffset_changed();
    void hratio_changed();
    void vcount_changed();
    void vratio_changed();
    void left_top_margin_changed();

private:
    double line_width_ = 1.0;
    QColor color_;
    QColor center_color_;
    int hcount_ = 10;
    double hoffset_ = 0.0;
    double hratio_ = 1.0;
    int vcount_ = 10;
    double vratio_ = 1.0;
    double left_top_margin_ = 0.0;
};
