/*
 * Checks HexText's static helpers. hexToString and stringToHex convert between spaced hex text and
 * a string in a named encoding. Typed escapes such as \r and the %% argument marker survive both
 * directions, and a 0A byte shows as the new-line symbol. unencodable lists the characters that an
 * encoding cannot represent.
 */
#include "hextext.h"

#include <QtTest>

class tst_HexText : public QObject
{
    Q_OBJECT

private slots:
    void hexToString_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("text");
        // nl is the symbol that stands for a 0A byte in the converted text.
        const QString nl = HexText::newLineSymbol();
        QTest::newRow("blanks only") << "   \t "
                                     << "UTF-8"
                                     << "";
        QTest::newRow("single digit") << "4"
                                      << "UTF-8" << QString(QChar(4));
        // Digits pair up from the right, so an odd leading digit forms a byte on its own: "1 23"
        // gives 01 and 23.
        QTest::newRow("odd digits pair from the right") << "1 23"
                                                        << "UTF-8" << QString::fromLatin1("\x01\x23");
        // 0D comes back as the two characters backslash and r, 0A as the new-line symbol, and %%
        // passes through as text.
        QTest::newRow("markers and line ends") << "41 0D 0A %%"
                                               << "UTF-8"
                                               << "A\\r" + nl + "%%";
        // Non-hex characters are dropped before pairing, leaving 4, 1, 4, 2, that is, the pairs 41
        // and 42.
        QTest::newRow("stray characters skipped") << "4g1 zz42"
                                                  << "UTF-8"
                                                  << "AB";
        QTest::newRow("gbk") << "C4 E3 BA C3"
                             << "GBK" << QStringLiteral("你好");
        // An unknown codec name falls back to UTF-8.
        QTest::newRow("unknown codec reads as UTF-8") << "E4 BD A0"
                                                      << "no-such-codec" << QStringLiteral("你");
    }

    void hexToString()
    {
        QFETCH(QString, hex);
        QFETCH(QString, encoder);
        QFETCH(QString, text);
        QCOMPARE(HexText::hexToString(hex, encoder), text);
    }

    void stringToHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("hex");
        QTest::newRow("empty") << ""
                               << "UTF-8"
                               << "";
        // Typed escapes become their bytes, while %% stays in the hex text as the marker.
        QTest::newRow("escapes and markers") << "A\\r\\n%%"
                                             << "UTF-8"
                                             << "41 0D 0A %%";
        QTest::newRow("letters and carriage return") << "AB\r"
                                                     << "UTF-8"
                                                     << "41 42 0D";
        QTest::newRow("new-line symbol and tab") << "a" + HexText::newLineSymbol() + "\\t"
                                                 << "UTF-8"
                                                 << "61 0A 09";
        // A single percent sign is not a marker, so it is encoded as an ordinary byte.
        QTest::newRow("single percent stays") << "%"
                                              << "UTF-8"
                                              << "25";
        QTest::newRow("gbk") << QStringLiteral("你好") << "GBK"
                             << "C4 E3 BA C3";
    }

    void stringToHex()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoder);
        QFETCH(QString, hex);
        QCOMPARE(HexText::stringToHex(text, encoder), hex);
    }

    void unencodable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("missing");
        QTest::newRow("all of it in utf-8") << QStringLiteral("Hi 你好 ✓ é 😀") << "UTF-8"
                                            << "";
        // Each missing character is listed once, in order of first appearance, even when it occurs
        // twice.
        QTest::newRow("gbk lacks the check mark, once")
            << QStringLiteral("✓ 你好 ✓ é") << "GBK" << QStringLiteral("✓");
        QTest::newRow("latin-1 lacks the pair and the ideograph")
            << QStringLiteral("é😀你") << "ISO-8859-1" << QStringLiteral("😀你");
    }

    void unencodable()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoder);
        QFETCH(QString, missing);
        QCOMPARE(HexText::unencodable(text, encoder), missing);
    }

    void roundTripKeepsArgumentMarkers()
    {
        const QString typed = QStringLiteral("A\\r\\n%%");
        const QString hex = HexText::stringToHex(typed, "UTF-8");
        // The round trip is not exact: the typed \n comes back as the new-line symbol, while \r
        // stays escaped.
        QCOMPARE(HexText::hexToString(hex, "UTF-8"), "A\\r" + HexText::newLineSymbol() + "%%");
    }

    void newLineSymbolRegMatchesOnlyTheSymbol()
    {
        const QRegularExpression re("^" + HexText::newLineSymbolReg() + "$");
        QVERIFY(re.isValid());
        QVERIFY(re.match(HexText::newLineSymbol()).hasMatch());
        // The expression must match the symbol alone, not lookalike text such as "\n[n]".
        QVERIFY(!re.match("\n[n]").hasMatch());
        QCOMPARE(HexText::newLineSymbol().size(), 5);
        QCOMPARE(HexText::newLineSymbolReg().size(), 8);
    }
};

QTEST_GUILESS_MAIN(tst_HexText)
#include "tst_hextext.moc"
