/*
 * The shared base of the grid and the ruler, drawn as scene-graph triangles. A subclass supplies
 * penLines(). updatePaintNode turns each pen's lines into filled triangles through strokeTriangles
 * and gives each pen one flat-colour geometry node. The setters store the value and emit on every
 * write, including writes of an equal value. Six of those signals are wired to update(), so those
 * writes repaint.
 */
#include "divisionpainter.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>

DivisionPainter::DivisionPainter(QQuickItem *parent, double leftTopMargin)
    : QQuickItem(parent), left_top_margin_(leftTopMargin)
{
    // Without this flag Qt Quick never calls updatePaintNode, and the item draws nothing.
    setFlag(ItemHasContents);
    // Each of these six signals schedules a new updatePaintNode; hoffset_changed and
    // left_top_margin_changed are deliberately left out.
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

void DivisionPainter::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChanged(newGeometry, oldGeometry);
    // A move alone needs no repaint, because every line is placed in item coordinates.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *DivisionPainter::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Changes are rare (a resize, a count), so the pens' nodes are built afresh.
    delete old;
    // A fresh root each time; the old tree and all of its nodes have already been freed above.
    auto *root = new QSGNode;
    for (const PenLines &pen : penLines()) {
        const QVector<QPointF> corners = strokeTriangles(pen);
        // A pen that inks nothing (no lines, NoPen, a width of zero or less) gets no node at all.
        if (corners.isEmpty())
            continue;
        // One vertex per corner: six for each dash or solid piece.
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), corners.size());
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        QSGGeometry::Point2D *points = geometry->vertexDataAsPoint2D();
        for (int i = 0; i < corners.size(); ++i)
            points[i].set(float(corners[i].x()), float(corners[i].y()));
        auto *material = new QSGFlatColorMaterial;
        // Falls back to black for an unset colour, as linePen does for painted items.
        material->setColor(pen.color.isValid() ? pen.color : QColor(Qt::black));
        auto *node = new QSGGeometryNode;
        node->setGeometry(geometry);
        node->setMaterial(material);
        // The node frees its geometry and material when the tree is deleted on the next update.
        node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
        root->appendChildNode(node);
    }
    return root;
}
