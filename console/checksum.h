#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Checksums appended to a message before its line end, as device protocols expect
// them (Modbus RTU's CRC-16 above all). Pure arithmetic over bytes: the send box, the
// command tree and the automatic replies all call it after encoding and substitution.
namespace Checksum {

// Stored by name in saved settings and command documents, so the order may grow but
// the names never change.
enum class Kind
{
    None,
    Sum8,
    Xor8,
    Crc8,
    Crc16Modbus,
    Crc16CcittFalse,
    Crc16Xmodem,
    Crc32,
};

// "none", "sum8", "xor8", "crc8", "crc16-modbus", "crc16-ccitt-false", "crc16-xmodem", "crc32".
QStringList names();
QString name(Kind kind);
// Unknown names read as None, so a document from a newer version sends plain data.
Kind fromName(const QString &name);

// Width of the checksum in bytes: 0, 1, 2 or 4.
int width(Kind kind);

quint32 compute(Kind kind, const QByteArray &data);

// `data` followed by its checksum; wider checksums in little- or big-endian order.
QByteArray append(Kind kind, const QByteArray &data, bool bigEndian);

// What goes out for one send: the message, its checksum, then `tail` (the line end the
// send box appends). An empty message gets no checksum: a lone checksum of nothing is
// never what a device expects.
QByteArray framed(Kind kind, const QByteArray &message, bool bigEndian, const QByteArray &tail);

} // namespace Checksum
