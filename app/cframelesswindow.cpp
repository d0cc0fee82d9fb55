/*
 * Keep-on-top switch: onTop_ guards the saved flags so that repeated enterOnTop() calls never
 * overwrite them, and exitOnTop() without a prior enter changes nothing.
 */
#include "cframelesswindow.h"

CFramelessWindow::CFramelessWindow(QWindow *parent) : CFramelessWindowGeneral(parent) {}

void CFramelessWindow::enterOnTop()
{
    if (!onTop_) {
        savedFlags_ = flags();
        onTop_ = true;
    }
    setFlags(savedFlags_ | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::FramelessWindowHint |
             Qt::Window);
}

void CFramelessWindow::exitOnTop()
{
    if (!onTop_)
        return;
    onTop_ = false;
    setFlags(savedFlags_);
}
