#pragma once

#include <QQuickImageProvider>

// The "color" image provider, for icons: image://color/<colour>/<shadow>/<path> is the
// picture at <path> (which may hold "/" itself, ":/icons/x.png" say) with every
// visible pixel painted <colour> at its own alpha, under a soft shadow of <shadow>.
// An empty or invalid <colour> keeps the picture's colours; an empty or invalid
// <shadow> is "#D0D0D0". An id of fewer than three parts gives a null pixmap.
class ColorImageProvider : public QQuickImageProvider
{
public:
    ColorImageProvider();

    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;
};
