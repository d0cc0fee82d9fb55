#pragma once

#include <QGuiApplication>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

// The global pointer state, polled on a timer while active, and an application-wide
// override cursor that is shown for as long as polling runs.
class Mouse : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressed_changed)
    Q_PROPERTY(bool active READ active WRITE set_active NOTIFY active_changed)
    Q_PROPERTY(int peroid READ peroid WRITE set_peroid NOTIFY peroid_changed)
    Q_PROPERTY(QPoint position READ position WRITE set_position NOTIFY position_changed)
    Q_PROPERTY(Qt::MouseButtons buttons READ buttons NOTIFY buttons_changed)
    Q_PROPERTY(
        Qt::CursorShape cursorShape READ cursorShape WRITE set_cursor_shape NOTIFY cursor_shape_changed)
    Q_PROPERTY(int mouseX READ mouseX NOTIFY position_changed)
    Q_PROPERTY(int mouseY READ mouseY NOTIFY position_changed)

public:
    // Without an application object the one of the process is used; with none at all
    // polling and the override cursor do nothing.
    explicit Mouse(QObject *parent = nullptr, QGuiApplication *application = nullptr);
    ~Mouse() override;

    // Whether a button was down at the last poll; false again as soon as polling stops.
    bool pressed() const { return buttons_ != Qt::NoButton; }
    bool active() const { return active_; }
    void set_active(bool active);
    int peroid() const { return peroid_; }
    void set_peroid(int peroid);
    QPoint position() const { return position_; }
    void set_position(const QPoint &position);
    Qt::MouseButtons buttons() const { return buttons_; }
    Qt::CursorShape cursorShape() const { return cursorShape_; }
    int mouseX() const { return position_.x(); }
    int mouseY() const { return position_.y(); }

    // Replaces this object's override cursor (there is never more than one of ours on
    // the application's cursor stack).
    Q_INVOKABLE void set_cursor_shape(Qt::CursorShape shape);
    Q_INVOKABLE void restore_cursor_shape();

public slots:
    void update_mouse();

signals:
    void pressed_changed();
    void active_changed();
    void peroid_changed();
    void position_changed();
    void buttons_changed();
    void cursor_shape_changed();

private:
    void applyOverrideCursor();

    QPointer<QGuiApplication> application_;
    QTimer timer_;
    bool active_ = false;
    bool overrideApplied_ = false;
    int peroid_ = 10;
    QPoint position_;
    Qt::MouseButtons buttons_ = Qt::NoButton;
    Qt::CursorShape cursorShape_ = Qt::ArrowCursor;
};
