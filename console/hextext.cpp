/*
 * Converts between the send box's text and hexadecimal views through a named codec, with UTF-8
 * when the name is unknown. Text made from hex shows each line feed with the visible
 * newLineSymbol() marker and each carriage return as the escape \r. stringToHex turns those, and
 * \n and \t, back into control characters before encoding.
 */
#include "hextext.h"

#include "consolelog.h"

#include <QByteArray>
#include <QTextCodec>

namespace HexText {

QString newLineSymbol()
{
    return QStringLiteral("\n[\\n]");
}

QString newLineSymbolReg()
{
    return QStringLiteral("\n\\[\\\\n\\]");
}

QTextCodec *codecOrUtf8(const QString &name)
{
    if (QTextCodec *codec = QTextCodec::codecForName(name.toLatin1()))
        return codec;
    qCWarning(lcConsole) << "no codec named" << name << "- using UTF-8";
    return QTextCodec::codecForName("UTF-8");
}

QString hexToString(const QString &hex, const QString &encoder)
{
    QString trimmed = hex.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // The marker becomes the bytes 0x25 0x25, ASCII '%', so it reads as "%%" again in an
    // ASCII-compatible codec; stringToHex maps the pair back to the marker.
    trimmed.replace(QStringLiteral("%%"), QStringLiteral("2525"));
    const QByteArray bytes = QByteArray::fromHex(trimmed.toLatin1());
    QString text = codecOrUtf8(encoder)->toUnicode(bytes);
    if (!text.isEmpty()) {
        text.replace(QLatin1Char('\n'), newLineSymbol());
        text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    }
    return text;
}

QString stringToHex(const QString &text, const QString &encoder)
{
    QString plain = text;
    plain.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    // This must run before the \n replacement: the symbol holds \n inside its brackets, so the
    // other order would leave a stray "[" and "]" around the line feed.
    plain.replace(newLineSymbol(), QStringLiteral("\n"));
    plain.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    plain.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    if (plain.isEmpty())
        return QString();
    const QByteArray bytes = codecOrUtf8(encoder)->fromUnicode(plain);
    if (bytes.isEmpty())
        return QString();
    QString hex = QString::fromLatin1(bytes.toHex(' ').toUpper());
    hex.replace(QStringLiteral("25 25"), QStringLiteral("%%"));
    return hex;
}

QString unencodable(const QString &text, const QString &encoder)
{
    QTextCodec *codec = codecOrUtf8(encoder);
    QString missing;
    for (int i = 0; i < text.size(); ++i) {
        // A character beyond the basic plane is a surrogate pair: test it whole.
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // Skips the low surrogate that was just tested together with its pair.
        i += length - 1;
        if (!codec->canEncode(character) && !missing.contains(character))
            missing += character;
    }
    return missing;
}

} // namespace HexText
