/*
 * Polls the global buttons and cursor position on a precise timer while active, and keeps at most
 * one override cursor of its own on the application's stack. set_active() starts and stops both
 * together. restore_cursor_shape() pops an entry only when this object pushed it.
 */
#include "mouse.h"

#include <QCursor>

Mouse::Mouse(QObject *parent, QGuiApplication *application)
    : QObject(parent), application_(application ? application : qGuiApp)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Mouse::update_mouse);
}

Mouse::~Mouse()
{
    restore_cursor_shape();
}

void Mouse::set_active(bool active)
{
    if (active == active_)
        return;
    timer_.stop();
    active_ = active;
    // Polled at once so position and buttons are current without waiting a period; peroid_ is read
    // only here, so a changed period takes effect at the next activation.
    if (active) {
        applyOverrideCursor();
        timer_.start(peroid_);
        update_mouse();
    } else {
        restore_cursor_shape();
        if (buttons_ != Qt::NoButton) {
            // Polling stops here, so a held button would otherwise stay reported forever.
            buttons_ = Qt::NoButton;
            emit buttons_changed();
            emit pressed_changed();
        }
    }
    emit active_changed();
}

void Mouse::set_peroid(int peroid)
{
    if (peroid == peroid_)
        return;
    peroid_ = peroid;
    emit peroid_changed();
}

void Mouse::set_position(const QPoint &position)
{
    if (position == position_)
        return;
    position_ = position;
    emit position_changed();
}

void Mouse::set_cursor_shape(Qt::CursorShape shape)
{
    cursorShape_ = shape;
    applyOverrideCursor();
    emit cursor_shape_changed();
}

void Mouse::restore_cursor_shape()
{
    if (!overrideApplied_)
        return;
    overrideApplied_ = false;
    if (application_)
        QGuiApplication::restoreOverrideCursor();
}

void Mouse::applyOverrideCursor()
{
    if (!application_)
        return;
    // Popping ours first keeps a shape change from stacking a second entry.
    restore_cursor_shape();
    QGuiApplication::setOverrideCursor(QCursor(cursorShape_));
    overrideApplied_ = true;
}

void Mouse::update_mouse()
{
    if (!application_)
        return;
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    if (buttons != buttons_) {
        const bool wasPressed = pressed();
        buttons_ = buttons;
        emit buttons_changed();
        // Going from Left to Left plus Right changes buttons but not pressed, so only
        // buttons_changed fires.
        if (pressed() != wasPressed)
            emit pressed_changed();
    }
    set_position(QCursor::pos());
}
