/*
 * Serves pixmaps for ids of the form "colour/shadow/path": the image at path is recoloured to
 * colour and given a drop shadow in shadow colour, or in the default shadow colour when that field
 * is invalid. Ids with fewer than two slashes give an empty pixmap.
 */
#include "colorimageprovider.h"

#include "imageeffect.h"

#include <QGraphicsDropShadowEffect>

namespace {

constexpr qreal kShadowBlur = 10;
const char kDefaultShadow[] = "#D0D0D0";

// Every pixel that is not fully transparent becomes `colour` at the pixel's alpha.
QImage recoloured(const QImage &source, const QColor &colour)
{
    // In premultiplied RGBA each pixel is four bytes with alpha last, so the colour bytes can be
    // written in place.
    QImage image = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied, Qt::NoFormatConversion);
    const int red = colour.red(), green = colour.green(), blue = colour.blue();
    for (int y = 0; y < image.height(); ++y) {
        uchar *pixel = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            if (alpha == 0)
                continue;
            // Premultiplied channels are the colour scaled by alpha, rounded: red 255 at alpha 128
            // gives (32640 + 127) / 255 = 128.
            pixel[0] = uchar((red * alpha + 127) / 255);
            pixel[1] = uchar((green * alpha + 127) / 255);
            pixel[2] = uchar((blue * alpha + 127) / 255);
        }
    }
    return image;
}

} // namespace

ColorImageProvider::ColorImageProvider() : QQuickImageProvider(QQuickImageProvider::Pixmap) {}

QPixmap ColorImageProvider::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    Q_UNUSED(size)
    Q_UNUSED(requestedSize)
    const int first = id.indexOf(QLatin1Char('/'));
    const int second = first < 0 ? -1 : id.indexOf(QLatin1Char('/'), first + 1);
    if (second < 0)
        return QPixmap();
    const QColor colour(id.left(first));
    QColor shadow(id.mid(first + 1, second - first - 1));
    if (!shadow.isValid())
        shadow = QColor(QLatin1String(kDefaultShadow));

    QImage image(id.mid(second + 1));
    // An invalid colour, such as an empty first field, keeps the image's own colours.
    if (colour.isValid())
        image = recoloured(image, colour);
    auto *effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(kShadowBlur);
    // A zero offset centres the shadow, so it surrounds the image on all sides.
    effect->setOffset(0, 0);
    effect->setColor(shadow);
    return QPixmap::fromImage(applyEffectToPics(image, effect, 0));
}
