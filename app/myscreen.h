#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>

// The usable (available) area of one screen, kept up to date for the documents.
class MyScreen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int x READ x NOTIFY geometryChanged)
    Q_PROPERTY(int y READ y NOTIFY geometryChanged)
    Q_PROPERTY(int width READ width NOTIFY geometryChanged)
    Q_PROPERTY(int height READ height NOTIFY geometryChanged)

public:
    explicit MyScreen(QObject *parent = nullptr, QScreen *screen = nullptr);

    QScreen *screen() const { return screen_; }
    // Wraps another screen (or none) and follows its available-geometry changes.
    void setScreen(QScreen *screen);

    int x() const;
    int y() const;
    int width() const;
    int height() const;

public slots:
    void handleAvailableGeometryChanged(const QRect &geometry);

signals:
    void geometryChanged();

private:
    QRect available() const;

    QPointer<QScreen> screen_;
    QMetaObject::Connection geometryConnection_;
};
