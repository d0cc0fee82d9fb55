/*
 * Renders a picture through a graphics effect by placing it as a pixmap item in a temporary scene
 * and painting that scene into an enlarged transparent canvas.
 */
#include "imageeffect.h"

#include <QGraphicsEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>

QImage applyEffectToPics(const QImage &src, QGraphicsEffect *effect, int extent)
{
    if (src.isNull()) {
        delete effect;
        return QImage();
    }
    if (!effect)
        return src;
    extent = std::max(extent, 0);
    QGraphicsScene scene;
    auto *item = new QGraphicsPixmapItem(QPixmap::fromImage(src));
    // The item takes over the effect and the scene the item, so both are deleted when the scene
    // leaves scope.
    item->setGraphicsEffect(effect);
    scene.addItem(item);

    QImage result(src.size() + QSize(2 * extent, 2 * extent), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // A source rect from -extent paints, with extent 10 on a 100x50 picture, a 120x70 canvas
    // holding the picture 10 pixels in.
    scene.render(&painter, QRectF(),
                 QRectF(-extent, -extent, src.width() + 2 * extent, src.height() + 2 * extent));
    painter.end();
    return result;
}
