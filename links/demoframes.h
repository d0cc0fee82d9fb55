#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// What the demo link generates, kept apart from its timers and thread so that every
// byte it hands to the data hub can be checked directly.
namespace DemoFrames {

constexpr int kChannels = 5;
using Sample = std::array<double, kChannels>;

// The two wire formats: the text lines of "DureRidiv" and the float frames of any
// other protocol name.
enum class Format
{
    Text,
    Binary
};

Format formatFor(const QString &protocal);

// Noise channel value for a 32-bit random number: -1.7 to 1.699 in steps of 0.001.
double noise(quint32 random);

// The five channels at demo time `t` seconds; `random` drives the noise channel.
Sample sampleAt(double t, quint32 random);

// One sample as a line "demo:v0,...,v4\r\n" or as five floats and the tail.
QByteArray encodeSample(Format format, const Sample &sample);

// A CSV file's content as one block. Text: the content itself, line-terminated so
// that the next block cannot run into its last line. Binary: one frame per line that
// holds at least one number, a field that is not a finite number giving 0.
QByteArray encodeCsv(Format format, const QByteArray &content);

// What precedes a JPEG picture of `byteCount` bytes on image channel 0.
QByteArray pictureHeader(Format format, int byteCount);

// `names` ascending with numbers inside names compared by value ("2.csv" before "10.csv").
QStringList naturalOrder(QStringList names);

// Readable files in `dir` matching `pattern`, names only, in natural order.
QStringList listFiles(const QString &dir, const QString &pattern);

} // namespace DemoFrames
