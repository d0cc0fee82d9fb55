/*
 * Wraps one QScreen and re-emits its available-geometry changes as one signal for the four
 * coordinate properties, which read zero when no screen is set or the screen is gone.
 */
#include "myscreen.h"

#include <QScreen>

MyScreen::MyScreen(QObject *parent, QScreen *screen) : QObject(parent)
{
    setScreen(screen);
}

void MyScreen::setScreen(QScreen *screen)
{
    // The old screen's connection is cut, so it can no longer signal this wrapper.
    disconnect(geometryConnection_);
    screen_ = screen;
    if (screen)
        geometryConnection_ = connect(screen, &QScreen::availableGeometryChanged, this,
                                      &MyScreen::handleAvailableGeometryChanged);
    emit geometryChanged();
}

QRect MyScreen::available() const
{
    return screen_ ? screen_->availableGeometry() : QRect();
}

int MyScreen::x() const
{
    return available().x();
}

int MyScreen::y() const
{
    return available().y();
}

int MyScreen::width() const
{
    return available().width();
}

int MyScreen::height() const
{
    return available().height();
}

void MyScreen::handleAvailableGeometryChanged(const QRect &)
{
    emit geometryChanged();
}
