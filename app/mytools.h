#pragma once

#include <QObject>
#include <QString>

// Numeric helpers the documents cannot express in plain JavaScript.
class MyTools : public QObject
{
    Q_OBJECT

public:
    explicit MyTools(QObject *parent = nullptr);

    // A fractional number from QML arrives truncated toward zero by the conversion.
    Q_INVOKABLE int math_trunc(int x) const;
    // The value narrowed to a 32-bit IEEE float, as its four bytes in little-endian
    // order: lower-case hexadecimal pairs separated by spaces (1.0 gives "00 00 80 3f").
    Q_INVOKABLE QString float_to_hex(double value) const;
};
