#pragma once

#include "cframelesswindowgeneral.h"

// The frameless window with the keep-on-top switch.
class CFramelessWindow : public CFramelessWindowGeneral
{
    Q_OBJECT

public:
    explicit CFramelessWindow(QWindow *parent = nullptr);

    // Adds the stays-on-top hint (with the system menu, frameless and window flags);
    // a second call keeps the flags saved by the first, so exitOnTop() always gets
    // back to the flags from before.
    Q_INVOKABLE void enterOnTop() override;
    Q_INVOKABLE void exitOnTop() override;

private:
    Qt::WindowFlags savedFlags_;
    bool onTop_ = false;
};
