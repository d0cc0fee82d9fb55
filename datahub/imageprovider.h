#pragma once

#include <QPointer>
#include <QQuickImageProvider>

class DataHub;

// The "data" image provider: image://data/<n> is the latest picture of the hub's
// image channel n, or the placeholder picture while there is none. Called by the QML
// engine in the GUI thread. Once the hub is gone it serves null pixmaps.
class ImageProvider : public QQuickImageProvider
{
public:
    explicit ImageProvider(DataHub *hub);

    // `size` is set to 100 x 50; `requestedSize` is ignored and the picture is not
    // scaled. An id that is not a number means channel 0.
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QPointer<DataHub> hub_;
};
