/*
 * Turns text carrying SGR escapes into formatted runs in a QTextDocument. setTextTermFormatting
 * splits the text at each escape findEscape accepts and hands every numeric parameter to
 * parseEscapeSequence, which edits one running QTextCharFormat. It then inserts the text between
 * escapes with the format built up so far. 38 and 48 read their extra values from the same list
 * iterator through extendedColour. Palette indices below 16 are sent back through the 30-37,
 * 40-47, 90-97 and 100-107 codes, so every basic colour comes from tableColour.
 */
#include "ansiparser.h"

#include <QBrush>
#include <QColor>
#include <QFontDatabase>
#include <QStringList>
#include <QTextDocument>

namespace {

constexpr ushort kEscape = 0x1B;

// Finds the next "ESC [ params m" at or after `from`, params being digits and
// semicolons. An empty parameter list ("ESC [ m") is the standard reset and counts
// as "0". Returns the escape's index, or -1; `paramsFrom`/`paramsTo` delimit the
// parameters and `end` is the index after "m".
int findEscape(const QString &text, int from, int &paramsFrom, int &paramsTo, int &end)
{
    const QChar *data = text.constData();
    const int size = text.size();
    // A candidate that does not end in m, such as ESC [ 2 J or an escape cut off at the end of the
    // text, is passed over, so its characters are inserted as plain text.
    for (int i = from; i < size; ++i) {
        if (data[i].unicode() != kEscape)
            continue;
        if (i + 1 >= size || data[i + 1].unicode() != '[')
            continue;
        int j = i + 2;
        while (j < size &&
               ((data[j].unicode() >= '0' && data[j].unicode() <= '9') || data[j].unicode() == ';'))
            ++j;
        if (j < size && data[j].unicode() == 'm') {
            paramsFrom = i + 2;
            paramsTo = j;
            end = j + 1;
            return i;
        }
    }
    return -1;
}

// Normal column for 30-37 at normal weight, bright column otherwise.
QColor tableColour(int k, bool bright)
{
    static const Qt::GlobalColor normal[8] = {Qt::black,    Qt::darkRed,     Qt::darkGreen, Qt::darkYellow,
                                              Qt::darkBlue, Qt::darkMagenta, Qt::darkCyan,  Qt::lightGray};
    static const Qt::GlobalColor brightColours[8] = {Qt::darkGray, Qt::red,     Qt::green, Qt::yellow,
                                                     Qt::blue,     Qt::magenta, Qt::cyan,  Qt::white};
    return QColor(bright ? brightColours[k] : normal[k]);
}

QColor darkened(const QColor &c)
{
    // Each component is scaled to 80 % and rounded, so Qt::red (255, 0, 0) becomes (204, 0, 0).
    return QColor(qRound(c.red() * 0.8), qRound(c.green() * 0.8), qRound(c.blue() * 0.8));
}

// Component levels of the 6x6x6 colour cube of the 256-colour palette, as xterm and
// the terminals that copy it draw them: level 0 is off, then 95 rising by 40.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// Copies one property, absence included (an invalid value clears it).
void copyProperty(QTextCharFormat &format, QTextFormat::Property property, const QTextCharFormat &from)
{
    format.setProperty(property, from.property(property));
}

// The part is taken even when it is not a number, so a failed read still consumes it; value is
// then 0 and the result false.
bool nextNumber(QListIterator<QString> &i, int &value)
{
    if (!i.hasNext())
        return false;
    bool ok = false;
    value = i.next().toInt(&ok);
    return ok;
}

// The colour selected by the parameters after 38 or 48. Returns false when the mode
// is unknown or its values are missing or out of range.
bool extendedColour(QListIterator<QString> &i, int &paletteIndex, QColor &colour)
{
    int mode = 0;
    if (!nextNumber(i, mode))
        return false;
    // Set only after the mode is read, so the caller sees 0..15 only for a basic palette entry and
    // -1 for every 24-bit, cube or grey result.
    paletteIndex = -1;
    if (mode == 2) {
        int rgb[3];
        for (int &component : rgb) {
            if (!nextNumber(i, component) || component < 0 || component > 255)
                return false;
        }
        colour = QColor(rgb[0], rgb[1], rgb[2]);
        return true;
    }
    if (mode != 5)
        return false;
    int n = 0;
    if (!nextNumber(i, n) || n < 0 || n > 255)
        return false;
    if (n < 16) {
        paletteIndex = n;
    } else if (n >= 232) {
        // A grey ramp of 24 steps from black at 232 to white at 255; 244 gives 12/23, about 0.52
        // on each component.
        const qreal level = (n - 232) / 23.0;
        colour = QColor::fromRgbF(level, level, level);
    } else {
        // Index 16 + 36 r + 6 g + b: the layout every 256-colour program writes for.
        const int cube = n - 16;
        // Example: 196 gives cube 180, so levels 5, 0, 0, which is (255, 0, 0).
        colour = QColor(kCubeLevels[cube / 36], kCubeLevels[(cube / 6) % 6], kCubeLevels[cube % 6]);
    }
    return true;
}

} // namespace

void AnsiParser::setTextTermFormatting(QTextDocument *document, const QString &text,
                                       const QTextCharFormat &defaultFormat,
                                       QTextCursor::MoveOperation moveOperation)
{
    if (!document)
        return;
    QTextCursor cursor(document);
    cursor.movePosition(moveOperation);
    cursor.beginEditBlock();

    int paramsFrom = 0;
    int paramsTo = 0;
    int end = 0;
    int match = findEscape(text, 0, paramsFrom, paramsTo, end);
    const QString before = match < 0 ? text : text.left(match);
    // Text before the first escape is inserted without an explicit format, so it takes the
    // cursor's current character format rather than defaultFormat.
    if (!before.isEmpty())
        cursor.insertText(before);

    // Formats accumulate across escapes: ESC[1m then ESC[31m leaves the later text both bold and
    // red until a 0 resets it. Nothing carries over to the next call.
    QTextCharFormat format = defaultFormat;
    while (match >= 0) {
        const QString params = text.mid(paramsFrom, paramsTo - paramsFrom);
        // Only a wholly empty list means reset. An empty part between semicolons, as in ESC[;1m,
        // fails toInt and is skipped below.
        const QStringList parts =
            params.isEmpty() ? QStringList{QStringLiteral("0")} : params.split(QLatin1Char(';'));
        QListIterator<QString> i(parts);
        // The same iterator goes to parseEscapeSequence so that 38 and 48 can consume the parts
        // after them; this loop then resumes past those parts.
        while (i.hasNext()) {
            bool ok = false;
            const int attribute = i.next().toInt(&ok);
            if (ok)
                parseEscapeSequence(attribute, i, format, defaultFormat);
        }
        // The segment runs from this escape's end to the next escape or the end of the text. Two
        // escapes in a row insert nothing between them but still update format.
        const int segmentFrom = end;
        match = findEscape(text, segmentFrom, paramsFrom, paramsTo, end);
        const int segmentTo = match < 0 ? text.size() : match;
        if (segmentTo > segmentFrom)
            cursor.insertText(text.mid(segmentFrom, segmentTo - segmentFrom), format);
    }
    cursor.endEditBlock();
}

void AnsiParser::parseEscapeSequence(int attribute, QListIterator<QString> &i, QTextCharFormat &textFormat,
                                     const QTextCharFormat &defaultFormat)
{
    switch (attribute) {
    case 0:
        textFormat = defaultFormat;
        return;
    case 1:
    case 5:
        textFormat.setFontWeight(QFont::Bold);
        return;
    case 2:
        textFormat.setFontWeight(QFont::Light);
        return;
    case 3:
        textFormat.setFontItalic(true);
        return;
    case 4:
        textFormat.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        return;
    case 6:
        textFormat.setFontWeight(QFont::Black);
        return;
    case 7:
    case 27: {
        // The two brush properties are swapped, absence included, so 27 undoes a 7 only when no
        // colour changed in between.
        const QVariant foreground = textFormat.property(QTextFormat::ForegroundBrush);
        textFormat.setProperty(QTextFormat::ForegroundBrush,
                               textFormat.property(QTextFormat::BackgroundBrush));
        textFormat.setProperty(QTextFormat::BackgroundBrush, foreground);
        return;
    }
    case 8:
        // The text is drawn in its background's brush; with no background set, the foreground
        // property is cleared.
        textFormat.setProperty(QTextFormat::ForegroundBrush,
                               textFormat.property(QTextFormat::BackgroundBrush));
        return;
    case 9:
        textFormat.setFontStrikeOut(true);
        return;
    case 10:
        textFormat.setFont(defaultFormat.font());
        return;
    case 21:
    case 22:
    case 25:
        textFormat.setFontWeight(QFont::Normal);
        return;
    case 23:
        textFormat.setFontItalic(false);
        return;
    case 24:
        textFormat.setUnderlineStyle(QTextCharFormat::NoUnderline);
        return;
    case 28:
        copyProperty(textFormat, QTextFormat::ForegroundBrush, defaultFormat);
        copyProperty(textFormat, QTextFormat::BackgroundBrush, defaultFormat);
        return;
    case 29:
        textFormat.setFontStrikeOut(false);
        return;
    case 38:
    case 48: {
        if (!i.hasNext())
            return;
        int paletteIndex = -1;
        QColor colour;
        const bool foreground = attribute == 38;
        if (!extendedColour(i, paletteIndex, colour)) {
            // The foreground gets an invalid colour while the background is left as it was. Parts
            // read before the failure stay consumed.
            if (foreground)
                textFormat.setForeground(QBrush(QColor()));
            return;
        }
        // Index 8-15 goes to 90-97 or 100-107 (38;5;9 gives 82 + 9 = 91), and 0-7 goes to 30-37 or
        // 40-47.
        if (paletteIndex >= 8)
            parseEscapeSequence((foreground ? 82 : 92) + paletteIndex, i, textFormat, defaultFormat);
        else if (paletteIndex >= 0)
            parseEscapeSequence((foreground ? 30 : 40) + paletteIndex, i, textFormat, defaultFormat);
        else if (foreground)
            textFormat.setForeground(QBrush(colour));
        else
            textFormat.setBackground(QBrush(colour));
        return;
    }
    case 39:
        copyProperty(textFormat, QTextFormat::ForegroundBrush, defaultFormat);
        return;
    case 49:
        copyProperty(textFormat, QTextFormat::BackgroundBrush, defaultFormat);
        return;
    default:
        break;
    }

    // Takes the family's style at position attribute - 11 in the font database's list and keeps
    // the point size; a family with fewer styles is left unchanged.
    if (attribute >= 11 && attribute <= 19) {
        const QFont current = textFormat.font();
        QFontDatabase database;
        const QStringList styles = database.styles(current.family());
        const int style = attribute - 11;
        if (style < styles.size())
            textFormat.setFont(database.font(current.family(), styles.at(style), current.pointSize()));
    } else if (attribute >= 30 && attribute <= 37) {
        // Brightness follows the weight at this moment: 1;31 gives bright red, while 31;1 keeps
        // the normal red already set.
        textFormat.setForeground(
            QBrush(tableColour(attribute - 30, textFormat.fontWeight() > QFont::Normal)));
    } else if (attribute >= 40 && attribute <= 47) {
        textFormat.setBackground(QBrush(tableColour(attribute - 40, true)));
    } else if (attribute >= 90 && attribute <= 97) {
        textFormat.setForeground(QBrush(darkened(tableColour(attribute - 90, true))));
    } else if (attribute >= 100 && attribute <= 107) {
        textFormat.setBackground(QBrush(darkened(tableColour(attribute - 100, true))));
    }
}
