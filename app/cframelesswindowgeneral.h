#pragma once

#include "mouse.h"
#include "myscreen.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>
#include <QVector>

// A Qt Quick window without a system frame: the documents' own title bar moves it,
// its edges resize it and a double-click on the title bar maximises it.
class CFramelessWindowGeneral : public QQuickWindow
{
    Q_OBJECT
    Q_PROPERTY(double margins_left READ margins_left WRITE set_margins_left NOTIFY margins_changed)
    Q_PROPERTY(double margins_right READ margins_right WRITE set_margins_right NOTIFY margins_changed)
    Q_PROPERTY(double margins_top READ margins_top WRITE set_margins_top NOTIFY margins_changed)
    Q_PROPERTY(double margins_bottom READ margins_bottom WRITE set_margins_bottom NOTIFY margins_changed)
    Q_PROPERTY(double leftbar_width READ leftbar_width WRITE set_leftbar_width NOTIFY leftbar_width_changed)
    Q_PROPERTY(
        QRect normal_geometry READ normal_geometry WRITE set_normal_geometry NOTIFY normal_geometry_changed)
    Q_PROPERTY(MaxButtonStates maxbutton_state READ maxbutton_state NOTIFY maxbutton_state_changed)
    Q_PROPERTY(
        MyScreen *current_screen READ current_screen WRITE set_current_screen NOTIFY current_screen_changed)

public:
    enum MaxButtonStates
    {
        RELEASED = 0,
        HOVERED = 1,
        PRESSED = 2
    };
    Q_ENUM(MaxButtonStates)

    explicit CFramelessWindowGeneral(QWindow *parent = nullptr);
    ~CFramelessWindowGeneral() override;

    double margins_left() const { return marginsLeft_; }
    void set_margins_left(double value);
    double margins_right() const { return marginsRight_; }
    void set_margins_right(double value);
    double margins_top() const { return marginsTop_; }
    void set_margins_top(double value);
    double margins_bottom() const { return marginsBottom_; }
    void set_margins_bottom(double value);
    double leftbar_width() const { return leftbarWidth_; }
    void set_leftbar_width(double value);
    // The geometry before the last maximise done through this window's operations.
    QRect normal_geometry() const { return normalGeometry_; }
    void set_normal_geometry(const QRect &geometry);
    MaxButtonStates maxbutton_state() const { return maxButtonState_; }
    // Always the window's own wrapper; writing it re-targets the wrapper.
    MyScreen *current_screen() { return &screen_; }
    void set_current_screen(MyScreen *screen);

    QQuickItem *titleBar() const { return titleBar_; }
    Mouse *mouse() { return &mouse_; }

    Q_INVOKABLE virtual void showMinimized();
    Q_INVOKABLE virtual void showMaximized();
    Q_INVOKABLE virtual void showFullScreen();
    Q_INVOKABLE virtual void showNormal();
    Q_INVOKABLE void switchMaximized();

    // Presses on the title bar outside its children (or on children in the ignore
    // list) move the window.
    Q_INVOKABLE void setTitleBar(QQuickItem *titlebar);
    Q_INVOKABLE void addIgnoreWidget(QQuickItem *widget);
    Q_INVOKABLE void removeIgnoreWidget(QQuickItem *widget);

    Q_INVOKABLE virtual void enterOnTop();
    Q_INVOKABLE virtual void exitOnTop();

    // Hooks for window systems that keep a native frame; none of them does anything here.
    Q_INVOKABLE virtual void setResizeable(bool resizeable = true);
    Q_INVOKABLE virtual void setMaxButton(QQuickItem *button);
    Q_INVOKABLE virtual void disableWindowShadow();

public slots:
    virtual void handleWindowStateChange(Qt::WindowState state);
    virtual void handleVisibleChange(bool visible);
    void handle_screen_changed(QScreen *screen);

signals:
    void margins_changed();
    void leftbar_width_changed();
    void normal_geometry_changed();
    void maxbutton_state_changed();
    void current_screen_changed();

protected:
    // The only way this window asks the window system for an interactive move or
    // resize; tests override these to observe the requests.
    virtual bool requestSystemMove();
    virtual bool requestSystemResize(Qt::Edges edges);

    // Stores the current geometry as normal_geometry and always notifies.
    void rememberNormalGeometry();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Qt::Edges edgesAt(const QPoint &point) const;
    // True when `point` (window coordinates) is on the title bar itself or on one of
    // its children in the ignore list.
    bool isTitleBarDragArea(const QPoint &point) const;

    double marginsLeft_ = 0;
    double marginsRight_ = 0;
    double marginsTop_ = 0;
    double marginsBottom_ = 0;
    double leftbarWidth_ = 0;
    QRect normalGeometry_;
    MaxButtonStates maxButtonState_ = RELEASED;
    QPointer<QQuickItem> titleBar_;
    QVector<QQuickItem *> ignoreList_;
    Mouse mouse_;
    MyScreen screen_;
    bool edgeCursorSet_ = false;
    QVector<QMetaObject::Connection> ownSignals_;
};
