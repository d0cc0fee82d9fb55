#include "imageprovider.h"

#include "datahub.h"

ImageProvider::ImageProvider(DataHub *hub) : QQuickImageProvider(QQuickImageProvider::Pixmap), hub_(hub) {}

QPixmap ImageProvider::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    Q_UNUSED(requestedSize)
    if (size)
        *size = QSize(100, 50);
    if (!hub_)
        return QPixmap();
    // Documents add "?<tick>" so each new picture gets a new address and is fetched
    // again; the channel is what comes before it.
    return QPixmap::fromImage(hub_->image(id.section(QLatin1Char('?'), 0, 0).toInt()));
}
