#include "demoframes.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace DemoFrames {

namespace {

// +infinity as a little-endian float: the binary format's end-of-frame mark.
constexpr quint32 kTail = 0x7F800000;
constexpr int kJpegFormat = 27;

void appendWord(QByteArray &out, quint32 word)
{
    char bytes[4];
    qToLittleEndian(word, bytes);
    out.append(bytes, 4);
}

void appendFloat(QByteArray &out, float value)
{
    quint32 bits;
    static_assert(sizeof(bits) == sizeof(value));
    std::memcpy(&bits, &value, sizeof(bits));
    appendWord(out, bits);
}

// A value the binary format can carry: +infinity would read as the tail and cut the
// frame short, so a number that is not finite becomes 0 like any other non-number.
float fieldValue(const QStringRef &field, bool *numeric)
{
    const float value = field.trimmed().toFloat(numeric);
    return *numeric && std::isfinite(value) ? value : 0.0f;
}

QByteArray binaryCsv(const QByteArray &content)
{
    QByteArray out;
    QVector<float> values;
    for (const QByteArray &rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty())
            continue;
        values.clear();
        bool anyNumber = false;
        for (const QStringRef &field : line.splitRef(QLatin1Char(','))) {
            bool numeric = false;
            values.append(fieldValue(field, &numeric));
            anyNumber = anyNumber || numeric;
        }
        // A header or comment line would otherwise become a sample of zeros.
        if (!anyNumber)
            continue;
        for (float value : values)
            appendFloat(out, value);
        appendWord(out, kTail);
    }
    return out;
}

} // namespace

Format formatFor(const QString &protocal)
{
    return protocal == QLatin1String("DureRidiv") ? Format::Text : Format::Binary;
}

double noise(quint32 random)
{
    const qint64 step = qint64((quint64(random) * 3400) >> 32);
    return double(step - 1700) / 1000.0;
}

Sample sampleAt(double t, quint32 random)
{
    const double pi = M_PI;
    return {noise(random), std::sin(2 * pi * t) + std::sin(pi * t), std::sin(pi * t / 4),
            std::sin(4 * pi * t), std::sin(pi * t)};
}

QByteArray encodeSample(Format format, const Sample &sample)
{
    if (format == Format::Text) {
        return QString::asprintf("demo:%f,%f,%f,%f,%f\r\n", sample[0], sample[1], sample[2], sample[3],
                                 sample[4])
            .toUtf8();
    }
    QByteArray out;
    out.reserve(4 * (kChannels + 1));
    for (double value : sample)
        appendFloat(out, float(value));
    appendWord(out, kTail);
    return out;
}

QByteArray encodeCsv(Format format, const QByteArray &content)
{
    if (format == Format::Binary)
        return binaryCsv(content);
    if (content.isEmpty() || content.endsWith('\n'))
        return content;
    return content + '\n';
}

QByteArray pictureHeader(Format format, int byteCount)
{
    // The sizes are nominal: a JPEG carries its own, and the formats only require
    // plausible values.
    if (format == Format::Text)
        return QString::asprintf("image:0,%d,30,40,%d\n", byteCount, kJpegFormat).toUtf8();
    QByteArray out;
    out.reserve(28);
    for (quint32 word : {0u, quint32(byteCount), 200u, 300u, quint32(kJpegFormat), kTail, kTail})
        appendWord(out, word);
    return out;
}

QStringList naturalOrder(QStringList names)
{
    // The C locale collates byte by byte and ignores numeric mode, so a program started
    // without a language setting would list "10.csv" before "2.csv".
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
    return names;
}

QStringList listFiles(const QString &dir, const QString &pattern)
{
    if (dir.isEmpty())
        return {};
    const QStringList names =
        QDir(dir).entryList({pattern}, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot, QDir::Name);
    return naturalOrder(names);
}

} // namespace DemoFrames
