#pragma once

#include "linework.h"

#include <QColor>
#include <QQuickItem>

// What the grid and the ruler share: lines over the item divided into vcount columns
// and hcount rows, less the value-axis strip on the right. Count, ratio, width and
// colour changes repaint at once; offset and margin changes show at the next repaint,
// which the chart asks for itself.
//
// The lines are scene-graph geometry, not a painted picture of the item's size: a
// software renderer then fills only the pixels they cover each frame, not a blend of
// the whole plot.
class DivisionPainter : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(double line_width READ line_width WRITE set_line_width NOTIFY line_width_changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY color_changed)
    Q_PROPERTY(int hcount READ hcount WRITE set_hcount NOTIFY hcount_changed)
    Q_PROPERTY(double hoffset READ hoffset WRITE set_hoffset NOTIFY hoffset_changed)
    Q_PROPERTY(double hratio READ hratio WRITE set_hratio NOTIFY hratio_changed)
    Q_PROPERTY(int vcount READ vcount WRITE set_vcount NOTIFY vcount_changed)
    Q_PROPERTY(double vratio READ vratio WRITE set_vratio NOTIFY vratio_changed)
    Q_PROPERTY(
        double left_top_margin READ left_top_margin WRITE set_left_top_margin NOTIFY left_top_margin_changed)

public:
    // The lines to draw at the item's present size, grouped by pen.
    virtual QVector<PenLines> penLines() const = 0;

    double line_width() const { return line_width_; }
    void set_line_width(double value);
    QColor color() const { return color_; }
    void set_color(const QColor &value);
    int hcount() const { return hcount_; }
    void set_hcount(int value);
    double hoffset() const { return hoffset_; }
    void set_hoffset(double value);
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
    void hcount_changed();
    void hoffset_changed();
    void hratio_changed();
    void vcount_changed();
    void vratio_changed();
    void left_top_margin_changed();

protected:
    DivisionPainter(QQuickItem *parent, double leftTopMargin);
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    double line_width_ = 1.0;
    QColor color_;
    int hcount_ = 10;
    double hoffset_ = 0.0;
    double hratio_ = 1.0;
    int vcount_ = 10;
    double vratio_ = 1.0;
    double left_top_margin_;
};
