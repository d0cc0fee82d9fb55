/*
 * Checks AnsiParser::setTextTermFormatting, which writes text into a QTextDocument and turns ESC [
 * ... m sequences into character formats. Each test passes a string, a default format with an
 * unusual foreground and a cursor move. It then reads the document back either as plain text or as
 * fragments, which are runs of text stored with one format. brushText reduces a fragment's
 * foreground or background brush to a short string, so data rows can give colours as #rrggbb,
 * "none" or "invalid". The attribute rows cover weights, the colour tables, the 256-colour cube
 * and grey ramp, and malformed extended colours.
 */
#include "ansiparser.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

// "none" when the brush is not set, "invalid" for a set brush without a valid colour,
// otherwise the colour as #rrggbb.
QString brushText(const QTextCharFormat &format, QTextFormat::Property property)
{
    if (!format.hasProperty(property))
        return QStringLiteral("none");
    const QColor colour = format.brushProperty(property).color();
    return colour.isValid() ? colour.name() : QStringLiteral("invalid");
}

// One run of text with its format, copied out of the document so tests can compare runs by index.
struct Fragment
{
    QString text;
    QTextCharFormat format;
};

// Walks every block in document order and every fragment inside it; each fragment is a stretch of
// text with one character format, and block separators belong to no fragment's text.
QList<Fragment> fragmentsOf(const QTextDocument &document)
{
    QList<Fragment> fragments;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            fragments.append({it.fragment().text(), it.fragment().charFormat()});
    }
    return fragments;
}

// The foreground #010203 differs from every colour the rows expect from codes, so a row expecting
// it shows the passed format was applied.
QTextCharFormat defaultFormat()
{
    QTextCharFormat format;
    format.setForeground(QColor(1, 2, 3));
    return format;
}

} // namespace

class tst_AnsiParser : public QObject
{
    Q_OBJECT

private slots:
    void attributes_data()
    {
        QTest::addColumn<QString>("params");
        // Weights follow QFont's values: 25 Light, 50 Normal, 75 Bold, 87 Black.
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<bool>("strikeOut");
        QTest::addColumn<QString>("foreground");
        QTest::addColumn<QString>("background");

        const QString fg = "#010203";
        // An empty parameter list acts as a full reset: normal weight, the passed foreground and
        // no background.
        QTest::newRow("empty list resets") << "" << 50 << false << false << false << fg << "none";
        QTest::newRow("bold") << "1" << 75 << false << false << false << fg << "none";
        QTest::newRow("light") << "2" << 25 << false << false << false << fg << "none";
        // Code 5 gives the same weight as 1, and 6 gives 87.
        QTest::newRow("blink is bold") << "5" << 75 << false << false << false << fg << "none";
        QTest::newRow("black weight") << "6" << 87 << false << false << false << fg << "none";
        QTest::newRow("italic underline strike") << "3;4;9" << 50 << true << true << true << fg << "none";
        // Codes 22, 23, 24 and 29 undo 1, 3, 4 and 9 in turn, leaving every flag as after a reset.
        QTest::newRow("each switched off")
            << "1;3;4;9;22;23;24;29" << 50 << false << false << false << fg << "none";
        // An empty part before the semicolon does not stop the following 1 from applying.
        QTest::newRow("empty part ignored") << ";1" << 75 << false << false << false << fg << "none";
        // Code 10 returns the weight to normal after 1.
        QTest::newRow("font reset") << "1;10" << 50 << false << false << false << fg << "none";

        QTest::newRow("normal red") << "31" << 50 << false << false << false << "#800000"
                                    << "none";
        // Colour is chosen when its code is met: 31 alone gives #800000 and 1 before 31 picks the
        // bright #ff0000, but 31 before 1 keeps the dark shade while the weight still turns bold.
        QTest::newRow("bold then red is bright") << "1;31" << 75 << false << false << false << "#ff0000"
                                                 << "none";
        QTest::newRow("red then bold stays dark") << "31;1" << 75 << false << false << false << "#800000"
                                                  << "none";
        // Background codes take the bright column even without bold, so 41 gives #ff0000; the
        // later 41 also replaces 40.
        QTest::newRow("background bright column")
            << "40;41" << 50 << false << false << false << fg << "#ff0000";
        // Codes 90–97 and 100–107 give their own shades rather than the bright column: 91 is
        // #cc0000 and 100 is #666666.
        QTest::newRow("bright foreground darkened") << "90;91" << 50 << false << false << false << "#cc0000"
                                                    << "none";
        QTest::newRow("bright background darkened")
            << "100" << 50 << false << false << false << fg << "#666666";
        // Code 0 at the end undoes the weight and both colours set before it.
        QTest::newRow("reset restores default")
            << "1;31;44;0" << 50 << false << false << false << fg << "none";
        // Code 39 restores the passed foreground, and 49 removes the background brush entirely,
        // which shows as none.
        QTest::newRow("default colours") << "31;44;39;49" << 50 << false << false << false << fg << "none";
        // Code 7 swaps the colours: #800000 from 31 and #ff0000 from 41 come out the other way
        // round.
        QTest::newRow("reverse") << "31;41;7" << 50 << false << false << false << "#ff0000"
                                 << "#800000";
        // Code 8 hides text by giving the foreground the background's colour, here #00ff00 from
        // 42.
        QTest::newRow("concealed") << "42;8" << 50 << false << false << false << "#00ff00"
                                   << "#00ff00";

        // 38;2;r;g;b sets a direct colour: 0, 125 and 255 become 00, 7d and ff.
        QTest::newRow("true colour") << "38;2;0;125;255" << 50 << false << false << false << "#007dff"
                                     << "none";
        QTest::newRow("true colour background")
            << "48;2;0;0;255" << 50 << false << false << false << fg << "#0000ff";
        // Palette entries 0–7 match codes 30–37 and 8–15 match 90–97, so 38;5;1 equals 31 and
        // 38;5;9 equals 91; 48;5;12 gives #0000cc.
        QTest::newRow("palette low as 30-37") << "38;5;1" << 50 << false << false << false << "#800000"
                                              << "none";
        QTest::newRow("palette high as 90-97") << "38;5;9" << 50 << false << false << false << "#cc0000"
                                               << "none";
        QTest::newRow("palette background") << "48;5;12" << 50 << false << false << false << fg << "#0000cc";
        // Indexes from 16 form a 6×6×6 cube in which level 0 is 00, 1 is 5f, 2 is 87 and 5 is ff.
        // 208 − 16 = 192 = 5·36 + 2·6 + 0 gives ff87 00, and 66 − 16 = 50 = 1·36 + 2·6 + 2 gives
        // 5f8787.
        QTest::newRow("cube red corner") << "38;5;196" << 50 << false << false << false << "#ff0000"
                                         << "none";
        QTest::newRow("cube blue corner") << "38;5;21" << 50 << false << false << false << "#0000ff"
                                          << "none";
        QTest::newRow("cube orange") << "38;5;208" << 50 << false << false << false << "#ff8700"
                                     << "none";
        QTest::newRow("cube background") << "48;5;66" << 50 << false << false << false << fg << "#5f8787";
        // Indexes 232–255 spread evenly from 00 to ff: 244 is step 12 of 23, and 12·255/23 = 133 =
        // 0x85.
        QTest::newRow("grey ramp") << "38;5;232;48;5;255" << 50 << false << false << false << "#000000"
                                   << "#ffffff";
        QTest::newRow("grey ramp middle") << "38;5;244" << 50 << false << false << false << "#858585"
                                          << "none";
        // A 38 with nothing after it leaves the colour from 31 in place.
        QTest::newRow("extended without mode") << "31;38" << 50 << false << false << false << "#800000"
                                               << "none";
        // A malformed foreground extended colour leaves a foreground brush set with no valid
        // colour; this happens with too few components, an unknown mode, or a component of 256.
        QTest::newRow("true colour cut short") << "38;2;1" << 50 << false << false << false << "invalid"
                                               << "none";
        QTest::newRow("unknown mode") << "38;7" << 50 << false << false << false << "invalid"
                                      << "none";
        QTest::newRow("component out of range")
            << "38;2;1;2;256" << 50 << false << false << false << "invalid"
            << "none";
        // A malformed 48 sequence, cut short or with an index of 300, leaves the background that
        // 41 set.
        QTest::newRow("background cut short")
            << "41;48;2;1" << 50 << false << false << false << fg << "#ff0000";
        QTest::newRow("palette index out of range")
            << "41;48;5;300" << 50 << false << false << false << fg << "#ff0000";
        // Codes with no listed meaning, 1000 among them, change nothing.
        QTest::newRow("unlisted attributes")
            << "20;26;50;99;108;1000" << 50 << false << false << false << fg << "none";
    }

    void attributes()
    {
        QFETCH(QString, params);
        QTextDocument document;
        AnsiParser::setTextTermFormatting(&document, "\x1b[" + params + "mX", defaultFormat(),
                                          QTextCursor::NoMove);
        const QList<Fragment> fragments = fragmentsOf(document);
        // Only the X after the sequence is visible text, so exactly one fragment must exist, and
        // its format is the result of params.
        QCOMPARE(fragments.size(), 1);
        QCOMPARE(fragments.at(0).text, QStringLiteral("X"));
        const QTextCharFormat format = fragments.at(0).format;
        QTEST(format.fontWeight(), "weight");
        QTEST(format.fontItalic(), "italic");
        QTEST(format.fontUnderline(), "underline");
        QTEST(format.fontStrikeOut(), "strikeOut");
        QTEST(brushText(format, QTextFormat::ForegroundBrush), "foreground");
        QTEST(brushText(format, QTextFormat::BackgroundBrush), "background");
    }

    void plainText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no escapes") << "line one\nline two"
                                    << "line one\nline two";
        // Recognised sequences vanish and leave only the text around them.
        QTest::newRow("escapes removed") << "\x1b[1;31mred\x1b[0m plain"
                                         << "red plain";
        // Sequences ending in a letter other than m stay as literal text.
        QTest::newRow("sequence not ending in m") << "\x1b[31Xa\x1b[2J"
                                                  << "\x1b[31Xa\x1b[2J";
        // An ESC not followed by '[' stays in the text, and the ESC [ 32 m after it is still
        // recognised.
        QTest::newRow("lone escape before a real one") << "\x1b\x1b[32mok"
                                                       << "\x1b"
                                                          "ok";
        // Parameters that contain a letter make the sequence unrecognised, so it stays as text.
        QTest::newRow("letters in parameters") << "\x1b[3a1m"
                                               << "\x1b[3a1m";
    }

    void plainText()
    {
        QFETCH(QString, input);
        QTextDocument document;
        AnsiParser::setTextTermFormatting(&document, input, defaultFormat(), QTextCursor::NoMove);
        QTEST(document.toPlainText(), "expected");
    }

    // Text before the first escape keeps the cursor's own format, so it has no foreground brush at
    // all rather than the passed default; colour begins only after 31.
    void textBeforeFirstEscapeKeepsCursorFormat()
    {
        QTextDocument document;
        AnsiParser::setTextTermFormatting(&document, "before\x1b[31mafter", defaultFormat(),
                                          QTextCursor::NoMove);
        const QList<Fragment> fragments = fragmentsOf(document);
        QCOMPARE(fragments.size(), 2);
        QCOMPARE(fragments.at(0).text, QStringLiteral("before"));
        QCOMPARE(brushText(fragments.at(0).format, QTextFormat::ForegroundBrush), QStringLiteral("none"));
        QCOMPARE(brushText(fragments.at(1).format, QTextFormat::ForegroundBrush), QStringLiteral("#800000"));
    }

    void insertAtStartGoesAboveExistingText()
    {
        QTextDocument document;
        AnsiParser::setTextTermFormatting(&document, "new", defaultFormat(), QTextCursor::NoMove);
        // Start inserts at the top of the document, so "old\n" from the second call lands before
        // the "new" written first.
        AnsiParser::setTextTermFormatting(&document, "\x1b[32mold\n", defaultFormat(), QTextCursor::Start);
        QCOMPARE(document.toPlainText(), QStringLiteral("old\nnew"));
    }

    // A listing captured from a terminal program with the usual colour database.
    void capturedListing()
    {
        // QFINDTESTDATA looks the relative path up near the test's source and binary.
        QFile capture(QFINDTESTDATA("data/ls-color.txt"));
        QVERIFY(capture.open(QIODevice::ReadOnly));
        QTextDocument document;
        // The capture is decoded as UTF-8 in one piece, so every sequence arrives whole.
        AnsiParser::setTextTermFormatting(&document, QString::fromUtf8(capture.readAll()), defaultFormat(),
                                          QTextCursor::NoMove);

        struct Expected
        {
            const char *text;
            int weight;
            const char *foreground;
            const char *background;
        };
        // One entry per fragment in document order; notes.txt with #010203 means the passed format
        // was in effect for it.
        const Expected expected[] = {
            {"broken", 75, "#800000", "#808080"}, {"build.sh", 75, "#00ff00", "none"},
            {"latest", 75, "#00ffff", "none"},    {"logs.tar.gz", 75, "#ff0000", "none"},
            {"notes.txt", 50, "#010203", "none"}, {"photo.png", 75, "#ff00ff", "none"},
            {"pipe", 50, "#808000", "#808080"},   {"shared", 50, "#000000", "#00ff00"},
            {"src", 75, "#0000ff", "none"},
        };
        const QList<Fragment> fragments = fragmentsOf(document);
        // Nine fragments means nothing between the names leaves visible text.
        QCOMPARE(fragments.size(), int(std::size(expected)));
        for (int i = 0; i < fragments.size(); ++i) {
            const QTextCharFormat &format = fragments.at(i).format;
            QCOMPARE(fragments.at(i).text, QString::fromLatin1(expected[i].text));
            QCOMPARE(format.fontWeight(), expected[i].weight);
            QCOMPARE(brushText(format, QTextFormat::ForegroundBrush),
                     QString::fromLatin1(expected[i].foreground));
            QCOMPARE(brushText(format, QTextFormat::BackgroundBrush),
                     QString::fromLatin1(expected[i].background));
        }
        // Block separators carry no fragment, so there is one more block than there are names.
        QCOMPARE(document.blockCount(), 10);
    }
};

QTEST_MAIN(tst_AnsiParser)
#include "tst_ansiparser.moc"
