#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

// The record file: comma-separated text, one header line of channel names, then one
// line per sample (channel 0 first), each ended by "\r\n". Names travel in the
// system's locale encoding; values are plain C-locale numbers.
namespace RecordFormat {

// Digits after the point that Qt's fixed formatting can give a float: beyond this
// only zeros follow, and precisions near INT_MAX make Qt abort.
constexpr int kMaxPrecision = 20;
// A line longer than this is no record line (a binary file, say) and is skipped; it
// still leaves room for 256 channels of the widest values the writer produces.
constexpr int kMaxLineBytes = 1 << 20;

// Digits written for a channel whose decimals entry is `decimal`: `globalDecimal`
// for a negative entry, otherwise the entry minus 1. Negative results mean six digits.
int precisionFor(int decimal, int globalDecimal);

// The header line. A comma or line break inside a name would shift every later name
// or start a bogus sample line, so each becomes a space.
QByteArray headerLine(const QStringList &names);
// The names of a header line (without its line ending), empty parts kept.
QStringList parseHeader(const QByteArray &line);

// Appends `value` as QString::number(value, 'f', precision) would write it.
void appendValue(QByteArray &out, float value, int precision);

// The values of a sample line (without its line ending): trimmed, split at ",", empty
// parts kept, each field a finite number or 0 when it is not one. False, with
// `values` emptied, for a blank line, which holds no sample, and for a line of more
// than `maxFields` fields, which is given up at the first field too many.
bool parseRow(const char *line, int length, int maxFields, QVector<float> &values);

} // namespace RecordFormat
