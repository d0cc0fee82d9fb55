#pragma once

#include <QObject>
#include <QPointF>

// The global pointer position, read on demand.
class Cursor : public QObject
{
    Q_OBJECT

public:
    explicit Cursor(QObject *parent = nullptr);

    Q_INVOKABLE QPointF position() const;
};
