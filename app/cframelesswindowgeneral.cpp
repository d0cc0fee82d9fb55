#include "cframelesswindowgeneral.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace {

// Press timestamps come from the window system's event clock, which is shared by all
// windows, so the double-click rule holds across windows.
bool havePreviousAcceptedPress = false;
qint64 previousAcceptedPress = 0;

bool followsAcceptedPress(qint64 timestamp)
{
    if (!havePreviousAcceptedPress)
        return false;
    const qint64 elapsed = timestamp - previousAcceptedPress;
    // A clock that went backwards (events from another source) never makes a pair.
    return elapsed >= 0 && elapsed < QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void rememberAcceptedPress(qint64 timestamp)
{
    havePreviousAcceptedPress = true;
    previousAcceptedPress = timestamp;
}

// Widths of the resize zones in pixels: the left and top zones include pixel 4, the
// right and bottom ones start 4 pixels before the far edge.
constexpr int kNearEdge = 5;
constexpr int kFarEdge = 4;

} // namespace

CFramelessWindowGeneral::CFramelessWindowGeneral(QWindow *parent)
    : QQuickWindow(parent), mouse_(this), screen_(this, screen())
{
    setFlags(flags() | Qt::Window | Qt::FramelessWindowHint);
    ownSignals_ << connect(this, &QWindow::windowStateChanged, this,
                           &CFramelessWindowGeneral::handleWindowStateChange)
                << connect(this, &QWindow::visibleChanged, this,
                           &CFramelessWindowGeneral::handleVisibleChange)
                << connect(this, &QWindow::screenChanged, this,
                           &CFramelessWindowGeneral::handle_screen_changed);
}

CFramelessWindowGeneral::~CFramelessWindowGeneral()
{
    // The base destructors may still emit these while this part is already gone.
    for (const QMetaObject::Connection &connection : qAsConst(ownSignals_))
        disconnect(connection);
}

void CFramelessWindowGeneral::set_margins_left(double value)
{
    if (value == marginsLeft_)
        return;
    marginsLeft_ = value;
    emit margins_changed();
}

void CFramelessWindowGeneral::set_margins_right(double value)
{
    if (value == marginsRight_)
        return;
    marginsRight_ = value;
    emit margins_changed();
}

void CFramelessWindowGeneral::set_margins_top(double value)
{
    if (value == marginsTop_)
        return;
    marginsTop_ = value;
    emit margins_changed();
}

void CFramelessWindowGeneral::set_margins_bottom(double value)
{
    if (value == marginsBottom_)
        return;
    marginsBottom_ = value;
    emit margins_changed();
}

void CFramelessWindowGeneral::set_leftbar_width(double value)
{
    if (value == leftbarWidth_)
        return;
    leftbarWidth_ = value;
    emit leftbar_width_changed();
}

void CFramelessWindowGeneral::set_normal_geometry(const QRect &geometry)
{
    if (geometry == normalGeometry_)
        return;
    normalGeometry_ = geometry;
    emit normal_geometry_changed();
}

void CFramelessWindowGeneral::rememberNormalGeometry()
{
    normalGeometry_ = geometry();
    emit normal_geometry_changed();
}

void CFramelessWindowGeneral::set_current_screen(MyScreen *screen)
{
    if (!screen || !screen->screen())
        return;
    screen_.setScreen(screen->screen());
    emit current_screen_changed();
}

// QWindow::show() would be showNormal() on desktop platforms and drop the state just set.
void CFramelessWindowGeneral::showMinimized()
{
    setWindowStates((windowStates() & ~Qt::WindowFullScreen) | Qt::WindowMinimized);
    setVisible(true);
}

void CFramelessWindowGeneral::showMaximized()
{
    setWindowStates((windowStates() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) |
                    Qt::WindowMaximized);
    setVisible(true);
}

void CFramelessWindowGeneral::showFullScreen()
{
    setWindowStates((windowStates() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | Qt::WindowFullScreen);
    setVisible(true);
}

void CFramelessWindowGeneral::showNormal()
{
    setWindowStates(windowStates() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    setVisible(true);
}

void CFramelessWindowGeneral::switchMaximized()
{
    if (windowStates() & Qt::WindowMaximized) {
        CFramelessWindowGeneral::showNormal();
    } else {
        rememberNormalGeometry();
        CFramelessWindowGeneral::showMaximized();
    }
}

void CFramelessWindowGeneral::setTitleBar(QQuickItem *titlebar)
{
    titleBar_ = titlebar;
}

void CFramelessWindowGeneral::addIgnoreWidget(QQuickItem *widget)
{
    if (!widget || ignoreList_.contains(widget))
        return;
    ignoreList_.append(widget);
    connect(widget, &QObject::destroyed, this, [this, widget] { ignoreList_.removeAll(widget); });
}

void CFramelessWindowGeneral::removeIgnoreWidget(QQuickItem *widget)
{
    if (!widget || !ignoreList_.removeAll(widget))
        return;
    disconnect(widget, &QObject::destroyed, this, nullptr);
}

void CFramelessWindowGeneral::enterOnTop() {}

void CFramelessWindowGeneral::exitOnTop() {}

void CFramelessWindowGeneral::setResizeable(bool) {}

void CFramelessWindowGeneral::setMaxButton(QQuickItem *) {}

void CFramelessWindowGeneral::disableWindowShadow() {}

void CFramelessWindowGeneral::handleWindowStateChange(Qt::WindowState) {}

void CFramelessWindowGeneral::handleVisibleChange(bool) {}

void CFramelessWindowGeneral::handle_screen_changed(QScreen *screen)
{
    if (!screen)
        return;
    setResizeable(false);
    setResizeable(true);
    screen_.setScreen(screen);
    emit current_screen_changed();
}

bool CFramelessWindowGeneral::requestSystemMove()
{
    return startSystemMove();
}

bool CFramelessWindowGeneral::requestSystemResize(Qt::Edges edges)
{
    return startSystemResize(edges);
}

Qt::Edges CFramelessWindowGeneral::edgesAt(const QPoint &point) const
{
    Qt::Edges edges;
    if (point.x() < kNearEdge)
        edges |= Qt::LeftEdge;
    if (point.x() >= width() - kFarEdge)
        edges |= Qt::RightEdge;
    if (point.y() < kNearEdge)
        edges |= Qt::TopEdge;
    if (point.y() >= height() - kFarEdge)
        edges |= Qt::BottomEdge;
    return edges;
}

bool CFramelessWindowGeneral::isTitleBarDragArea(const QPoint &point) const
{
    // A hidden title bar (full screen, say) must not turn the content under it into a
    // drag area. Event positions are already in the scene's logical pixels, so the
    // point maps straight into the bar at any device pixel ratio.
    if (!titleBar_ || !titleBar_->isVisible() || titleBar_->window() != this)
        return false;
    const QPointF local = titleBar_->mapFromScene(QPointF(point));
    if (!titleBar_->boundingRect().contains(local))
        return false;
    QQuickItem *child = titleBar_->childAt(local.x(), local.y());
    return !child || ignoreList_.contains(child);
}

void CFramelessWindowGeneral::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || followsAcceptedPress(qint64(event->timestamp()))) {
        QQuickWindow::mousePressEvent(event);
        return;
    }
    const QPoint point = event->pos();
    const Qt::Edges edges = edgesAt(point);
    if (edges) {
        requestSystemResize(edges);
    } else if (isTitleBarDragArea(point)) {
        requestSystemMove();
    } else {
        QQuickWindow::mousePressEvent(event);
        return;
    }
    // Consumed even when the window system declines: the press was on the frame.
    rememberAcceptedPress(qint64(event->timestamp()));
    event->accept();
}

void CFramelessWindowGeneral::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isTitleBarDragArea(event->pos())) {
        switchMaximized();
        event->accept();
        return;
    }
    QQuickWindow::mouseDoubleClickEvent(event);
}

void CFramelessWindowGeneral::mouseMoveEvent(QMouseEvent *event)
{
    const Qt::Edges edges = edgesAt(event->pos());
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool leading = bool(edges & Qt::LeftEdge) == bool(edges & Qt::TopEdge);
        setCursor(leading ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
        edgeCursorSet_ = true;
    } else if (horizontal || vertical) {
        setCursor(horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        edgeCursorSet_ = true;
    } else if (edgeCursorSet_) {
        // Only undo our own cursor: items set theirs through the same window cursor.
        unsetCursor();
        edgeCursorSet_ = false;
    }
    QQuickWindow::mouseMoveEvent(event);
}
