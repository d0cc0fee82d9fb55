#pragma once

#include "divisionpainter.h"

// The dashed background grid of a chart: vcount + 1 vertical and hcount + 1
// horizontal lines over the item, less the value-axis strip on the right.
class GridPainter : public DivisionPainter
{
    Q_OBJECT

public:
    explicit GridPainter(QQuickItem *parent = nullptr);

    QVector<PenLines> penLines() const override;
};
