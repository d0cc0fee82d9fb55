/*
 * Converts numbers for the documents: an int passed straight back, and a double narrowed to float
 * whose raw bit pattern is printed as bytes.
 */
#include "mytools.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>

MyTools::MyTools(QObject *parent) : QObject(parent) {}

int MyTools::math_trunc(int x) const
{
    return x;
}

QString MyTools::float_to_hex(double value) const
{
    const float narrowed = static_cast<float>(value);
    quint32 bits = 0;
    // memcpy reads the float's bits as an integer without breaking aliasing rules.
    std::memcpy(&bits, &narrowed, sizeof bits);
    // A fixed little-endian order gives the same string on any host.
    const quint32 little = qToLittleEndian(bits);
    const QByteArray bytes(reinterpret_cast<const char *>(&little), sizeof little);
    return QString::fromLatin1(bytes.toHex(' '));
}
