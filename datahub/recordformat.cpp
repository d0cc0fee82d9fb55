#include "recordformat.h"

#include <QTextCodec>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace RecordFormat {

namespace {

// Powers of ten by which a float's value scales exactly in a double: its 24-bit
// mantissa times 5^12 (28 bits) still fits the 53 bits.
constexpr double kExactPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
constexpr int kExactPrecision = int(sizeof(kExactPow10) / sizeof(kExactPow10[0])) - 1;
// Below 2^63, so the scaled value fits an unsigned 64-bit integer.
constexpr double kExactLimit = 9.2e18;

// Qt's fixed notation, taken as the value scaled by 10^precision, rounded half away
// from zero, written with the point put back. Qt formats the exact binary value and
// rounds ties away from zero too; it writes "-" for every negative value, also one
// that rounds to zero, but none for -0.0. False where the scaling is not exact.
bool appendFixed(QByteArray &out, float value, int precision)
{
    if (precision > kExactPrecision || !std::isfinite(value))
        return false;
    const double scaled = std::fabs(double(value)) * kExactPow10[precision];
    if (!(scaled < kExactLimit))
        return false;
    auto whole = static_cast<unsigned long long>(scaled);
    if (scaled - double(whole) >= 0.5)
        ++whole;
    char digits[32];
    int count = 0;
    do {
        digits[count++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (count <= precision)
        digits[count++] = '0';
    const int at = out.size();
    out.resize(at + (value < 0) + count + (precision > 0));
    char *to = out.data() + at;
    if (value < 0)
        *to++ = '-';
    for (int i = count - 1; i >= 0; --i) {
        *to++ = digits[i];
        if (i == precision && precision > 0)
            *to++ = '.';
    }
    return true;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

float parseField(const char *begin, const char *end)
{
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
    if (begin == end)
        return 0.0f;
    // from_chars is fast but takes no leading '+'; whatever it does not read in full
    // gets Qt's own parser, so the accepted syntax is QByteArray::toDouble's.
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(begin, end, value);
    bool ok = result.ec == std::errc() && result.ptr == end;
    if (!ok)
        value = QByteArray::fromRawData(begin, int(end - begin)).toDouble(&ok);
    // from_chars reads "inf" and "nan(12)", and a finite double may still overflow a
    // float; an infinite or NaN sample would only spoil the scaling and the axes.
    const float narrowed = float(value);
    return ok && std::isfinite(narrowed) ? narrowed : 0.0f;
}

} // namespace

int precisionFor(int decimal, int globalDecimal)
{
    return std::min(decimal < 0 ? globalDecimal : decimal - 1, kMaxPrecision);
}

QByteArray headerLine(const QStringList &names)
{
    QString line = names.join(QLatin1Char(','));
    // Only the separators between names may be commas.
    int at = 0;
    for (const QString &name : names) {
        for (int i = 0; i < name.size(); ++i) {
            const QChar c = name.at(i);
            if (c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                line[at + i] = QLatin1Char(' ');
        }
        at += name.size() + 1;
    }
    line += QLatin1String("\r\n");
    return QTextCodec::codecForLocale()->fromUnicode(line);
}

QStringList parseHeader(const QByteArray &line)
{
    static const char bom[] = "\xEF\xBB\xBF";
    QString text =
        line.startsWith(bom) ? QString::fromUtf8(line.mid(3)) : QTextCodec::codecForLocale()->toUnicode(line);
    return text.trimmed().split(QLatin1Char(','));
}

void appendValue(QByteArray &out, float value, int precision)
{
    // Qt's formatting costs most of a save; the exact shortcut covers the usual cases.
    if (precision < 0)
        precision = 6;
    if (appendFixed(out, value, precision))
        return;
    const QString text = QString::number(double(value), 'f', precision);
    const int at = out.size();
    out.resize(at + text.size());
    char *to = out.data() + at;
    for (QChar c : text)
        *to++ = char(c.unicode());
}

bool parseRow(const char *line, int length, int maxFields, QVector<float> &values)
{
    values.clear();
    const char *begin = line;
    const char *end = line + length;
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
    if (begin == end)
        return false;
    for (const char *field = begin;;) {
        if (values.size() == maxFields) {
            values.clear();
            return false;
        }
        const char *comma = std::find(field, end, ',');
        values.append(parseField(field, comma));
        if (comma == end)
            break;
        field = comma + 1;
    }
    return true;
}

} // namespace RecordFormat
