/*
 * Maps each Kind to a stored name and a byte width through kEntries. compute gets the value from a
 * byte sum, an XOR or a bitwise CRC. append writes the low width bytes of that value after the
 * data in the chosen byte order, and framed builds one send on top of append by adding the tail.
 */
#include "checksum.h"

#include <array>

namespace Checksum {

namespace {

struct Entry
{
    Kind kind;
    const char *name;
    int width;
};

constexpr std::array<Entry, 8> kEntries{{
    {Kind::None, "none", 0},
    {Kind::Sum8, "sum8", 1},
    {Kind::Xor8, "xor8", 1},
    {Kind::Crc8, "crc8", 1},
    {Kind::Crc16Modbus, "crc16-modbus", 2},
    {Kind::Crc16CcittFalse, "crc16-ccitt-false", 2},
    {Kind::Crc16Xmodem, "crc16-xmodem", 2},
    {Kind::Crc32, "crc32", 4},
}};

const Entry &entry(Kind kind)
{
    for (const Entry &e : kEntries) {
        if (e.kind == kind)
            return e;
    }
    // A Kind missing from the table reads as None, so it has width 0 and append adds nothing.
    return kEntries[0];
}

// Bitwise forms: messages typed by a person are short, and these read straight from
// the catalogue's parameters (polynomial, initial value, reflection).
quint8 crc8(const QByteArray &data)
{
    quint8 crc = 0;
    for (char c : data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
    }
    return crc;
}

// Shared by CCITT-FALSE (initial 0xFFFF) and XMODEM (initial 0); both use polynomial 0x1021, most
// significant bit first, with no final XOR.
quint16 crc16Msb(const QByteArray &data, quint16 init)
{
    quint16 crc = init;
    for (char c : data) {
        crc ^= quint16(quint8(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

quint16 crc16Modbus(const QByteArray &data)
{
    quint16 crc = 0xFFFF;
    for (char c : data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFF;
    for (char c : data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    // Reflected 0xEDB88320 with initial and final inversion, as in the common CRC-32.
    return ~crc;
}

} // namespace

QStringList names()
{
    QStringList list;
    for (const Entry &e : kEntries)
        list << QString::fromLatin1(e.name);
    return list;
}

QString name(Kind kind)
{
    return QString::fromLatin1(entry(kind).name);
}

Kind fromName(const QString &name)
{
    for (const Entry &e : kEntries) {
        // Case-sensitive exact match.
        if (name == QLatin1String(e.name))
            return e.kind;
    }
    return Kind::None;
}

int width(Kind kind)
{
    return entry(kind).width;
}

quint32 compute(Kind kind, const QByteArray &data)
{
    switch (kind) {
    case Kind::None:
        return 0;
    case Kind::Sum8: {
        quint8 sum = 0;
        for (char c : data)
            sum = quint8(sum + quint8(c));
        return sum;
    }
    case Kind::Xor8: {
        quint8 x = 0;
        for (char c : data)
            x ^= quint8(c);
        return x;
    }
    case Kind::Crc8:
        return crc8(data);
    case Kind::Crc16Modbus:
        return crc16Modbus(data);
    case Kind::Crc16CcittFalse:
        return crc16Msb(data, 0xFFFF);
    case Kind::Crc16Xmodem:
        return crc16Msb(data, 0x0000);
    case Kind::Crc32:
        return crc32(data);
    }
    return 0;
}

QByteArray append(Kind kind, const QByteArray &data, bool bigEndian)
{
    const int n = width(kind);
    if (n == 0)
        return data;
    const quint32 value = compute(kind, data);
    QByteArray out = data;
    out.reserve(data.size() + n);
    for (int i = 0; i < n; ++i) {
        // A CRC-16 of 0x1234 comes out as 34 12 little-endian (the order Modbus RTU sends) or 12
        // 34 big-endian.
        const int shift = 8 * (bigEndian ? n - 1 - i : i);
        out.append(char((value >> shift) & 0xFF));
    }
    return out;
}

QByteArray framed(Kind kind, const QByteArray &message, bool bigEndian, const QByteArray &tail)
{
    QByteArray out = message.isEmpty() ? message : append(kind, message, bigEndian);
    out.append(tail);
    return out;
}

} // namespace Checksum
