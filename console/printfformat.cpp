/*
 * Fills a user-typed printf-style text with numeric values by parsing it directive by directive
 * and passing snprintf only one rebuilt conversion at a time. format() copies literal runs and
 * turns "%%" into "%". For each directive it collects flags, width and precision into a fresh
 * directive and skips length modifiers. It then fills the directive with the next value or copies
 * its source text as it stands. Float conversions get the double as it is; integer conversions go
 * through truncatedToInt64 and get an "ll" modifier. formatOne measures and writes each piece
 * under the "C" locale that CNumericLocale holds for its scope.
 */
#include "printfformat.h"

#include <QByteArray>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>

namespace {

// snprintf follows LC_NUMERIC, which QCoreApplication sets from the environment; the
// command bytes must not depend on the user's locale, so each call runs in "C".
class CNumericLocale
{
public:
    // The "C" locale is created once per process and reused by every later object. If newlocale
    // fails, the thread keeps its current locale and nothing is restored.
    CNumericLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        previous_ = c ? uselocale(c) : locale_t(nullptr);
    }
    ~CNumericLocale()
    {
        // previous_ is null only when nothing was switched, so the destructor undoes exactly what
        // the constructor did.
        if (previous_)
            uselocale(previous_);
    }
    // Copying is deleted so that two objects cannot restore the same earlier locale.
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    locale_t previous_;
};

template <typename T> QString formatOne(const QByteArray &directive, T value)
{
    CNumericLocale locale;
    // A null buffer with size zero only measures the output; a negative count is an encoding error
    // and gives an empty string.
    const int size = std::snprintf(nullptr, 0, directive.constData(), value);
    if (size < 0)
        return QString();
    // The extra byte is for the terminator that snprintf writes, and chop removes it again. For
    // example, "%5.1f" with 3.14159 gives "  3.1".
    QByteArray out(size + 1, '\0');
    std::snprintf(out.data(), out.size(), directive.constData(), value);
    out.chop(1);
    return QString::fromLatin1(out);
}

long long truncatedToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // Examples: 2.9 gives 2, -2.9 gives -2, and 1e19 gives the largest long long. -2^63 passes the
    // lower test and converts exactly.
    if (value >= limit)
        return std::numeric_limits<long long>::max();
    if (value < -limit)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(std::trunc(value));
}

// Whether `c` is one of the ASCII letters of `set`. Only ASCII counts: the low byte of
// a character such as "乤" (U+4E64) would otherwise pass for "d".
bool isOneOf(QChar c, const char *set)
{
    // Zero is excluded because strchr would find the terminator of `set` for a null character.
    return c.unicode() < 128 && c.unicode() != 0 && std::strchr(set, char(c.unicode()));
}

bool isFloatConversion(QChar c)
{
    return isOneOf(c, "fFeEgGaA");
}

bool isIntConversion(QChar c)
{
    return isOneOf(c, "diuoxX");
}

// Reads a run of decimal digits, giving -1 when it exceeds kMaxFieldWidth.
int readNumber(const QString &text, int &pos)
{
    int value = 0;
    // Only ASCII digits count, because isDigit also accepts other Unicode digits, for which
    // unicode() - '0' is not their value.
    while (pos < text.size() && text.at(pos).isDigit() && text.at(pos).unicode() < 128) {
        // Once the value is past the limit it stops growing, so int cannot overflow, but the
        // remaining digits are still consumed. For example, "5000" gives -1.
        if (value <= PrintfFormat::kMaxFieldWidth)
            value = value * 10 + (text.at(pos).unicode() - '0');
        ++pos;
    }
    return value > PrintfFormat::kMaxFieldWidth ? -1 : value;
}

} // namespace

namespace PrintfFormat {

QString format(const QString &format, const QVector<double> &values)
{
    QString out;
    out.reserve(format.size() + 16);
    int next = 0;
    int pos = 0;
    while (pos < format.size()) {
        const int percent = format.indexOf(QLatin1Char('%'), pos);
        if (percent < 0) {
            out += format.midRef(pos);
            break;
        }
        out += format.midRef(pos, percent - pos);
        pos = percent + 1;
        if (pos < format.size() && format.at(pos) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++pos;
            continue;
        }

        // The directive is rebuilt only from accepted parts, so "*" or any length modifier in the
        // text never reaches snprintf.
        QByteArray directive("%");
        while (pos < format.size() && isOneOf(format.at(pos), "-+ #0")) {
            directive += char(format.at(pos).unicode());
            ++pos;
        }
        bool valid = true;
        const int widthStart = pos;
        if (readNumber(format, pos) < 0)
            valid = false;
        directive += format.midRef(widthStart, pos - widthStart).toLatin1();
        if (pos < format.size() && format.at(pos) == QLatin1Char('.')) {
            ++pos;
            const int precisionStart = pos;
            if (readNumber(format, pos) < 0)
                valid = false;
            // A "." with no digits stays ".", which printf reads as precision zero.
            directive += '.' + format.midRef(precisionStart, pos - precisionStart).toLatin1();
        }
        while (pos < format.size() && isOneOf(format.at(pos), "hlLjztq"))
            ++pos;
        // A directive cut off by the end of the text is copied from its '%'.
        if (pos >= format.size()) {
            out += format.midRef(percent);
            break;
        }
        const QChar conversion = format.at(pos++);
        const bool isFloat = isFloatConversion(conversion);
        const bool isInt = isIntConversion(conversion);
        // The source text of such a directive is copied and no value is consumed. So "%s%d" with
        // one value gives "%s" followed by that value.
        if (!valid || (!isFloat && !isInt) || next >= values.size()) {
            out += format.midRef(percent, pos - percent);
            continue;
        }
        const double value = values.at(next++);
        if (isFloat) {
            directive += char(conversion.unicode());
            out += formatOne(directive, value);
        } else {
            const long long whole = truncatedToInt64(value);
            // "ll" matches the long long passed to formatOne; 'i' is sent as 'd', which prints the
            // same.
            directive += "ll";
            if (conversion == QLatin1Char('d') || conversion == QLatin1Char('i')) {
                out += formatOne(directive + 'd', whole);
            } else {
                // The truncated value is reinterpreted as unsigned, so -1.0 with %x gives
                // ffffffffffffffff.
                out +=
                    formatOne(directive + char(conversion.unicode()), static_cast<unsigned long long>(whole));
            }
        }
    }
    return out;
}

} // namespace PrintfFormat
