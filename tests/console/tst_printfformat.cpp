/*
 * Data-driven test of PrintfFormat::format, which fills a printf-style format string with doubles
 * taken in order. The rows cover floating conversions with flags, widths and rounding, and integer
 * conversions that truncate and clamp a double. They also cover specs the formatter must copy
 * unchanged: unsupported letters, star widths, oversized widths, specs with no value left, and
 * unfinished specs. format() runs each row, and wideFieldStaysExact checks one very large width
 * and precision together.
 */
#include "printfformat.h"

#include <QtTest>

#include <cmath>
#include <limits>

class tst_PrintfFormat : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds a format, the values its conversions take from left to right, and the exact
    // text expected.
    void format_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QString>("expected");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();

        QTest::newRow("precision") << "T=%.2f" << QVector<double>{3.14159} << "T=3.14";
        QTest::newRow("values in order") << "%f,%f" << QVector<double>{1, 2} << "1.000000,2.000000";
        // Worked case: %+08.3f on 3.14159 rounds to 3.142, adds the sign and zero-pads to 8
        // characters, giving "+003.142"; % .0f puts a space where a sign would go.
        QTest::newRow("flags and widths")
            << "[%+08.3f|%-9.1e|%G|% .0f]" << QVector<double>{3.14159, 12345.678, 0.0001, 7}
            << "[+003.142|1.2e+04  |0.0001| 7]";
        // Halves round to even: 2.5 with an empty precision gives 2, not 3, and 0.25 at one digit
        // gives 0.2.
        QTest::newRow("round half to even") << "%.f %.1f" << QVector<double>{2.5, 0.25} << "2 0.2";
        QTest::newRow("alternate form") << "%#.0f %#g" << QVector<double>{2, 1} << "2. 1.00000";
        QTest::newRow("hexadecimal floats") << "%a %A" << QVector<double>{1, -0.5} << "0x1p+0 -0X1P-1";
        QTest::newRow("infinities and nan")
            << "%f %F %e" << QVector<double>{inf, -inf, nan} << "inf -INF nan";
        // %hhd on 300 still prints 300, so a length letter never narrows the value.
        QTest::newRow("length modifiers ignored")
            << "%lf %Lg %hhd" << QVector<double>{2.5, 0.5, 300} << "2.500000 0.5 300";
        QTest::newRow("percent pair") << "100%% %.0f%%" << QVector<double>{50} << "100% 50%";
        QTest::newRow("text around multibyte")
            << QStringLiteral("温度=%.1f℃") << QVector<double>{36.25} << QStringLiteral("温度=36.2℃");

        // Integer conversions cut the fraction toward zero: 3.9 gives 3, -3.9 gives -3, and -0.5
        // gives 0 with no minus sign.
        QTest::newRow("integers truncate toward zero")
            << "%d %i %d" << QVector<double>{3.9, -3.9, -0.5} << "3 -3 0";
        QTest::newRow("integer flags")
            << "%05i|%-4d|%+d|%.3d" << QVector<double>{42, 7, 5, 9} << "00042|7   |+5|009";
        QTest::newRow("unsigned forms")
            << "%u %o %x %X %#x" << QVector<double>{10, 8, 255.7, 255, 255} << "10 10 ff FF 0xff";
        // -1 under %X shows sixteen hex digits, the 64-bit two's complement form.
        QTest::newRow("negative as two's complement") << "%X" << QVector<double>{-1} << "FFFFFFFFFFFFFFFF";
        QTest::newRow("nan integer") << "%d" << QVector<double>{nan} << "0";
        // Values outside the qint64 range clamp to its ends: 9.3e18 is just above 2^63-1, so it
        // also gives the maximum.
        QTest::newRow("saturating integers")
            << "%d %d %d" << QVector<double>{1e300, -inf, 9.3e18}
            << "9223372036854775807 -9223372036854775808 9223372036854775807";

        // The unsupported specs stay literal and take no value, so the %f at the end still gets
        // the first value, 2.
        QTest::newRow("string pointer count char stay")
            << "%s %c %p %n %f" << QVector<double>{2} << "%s %c %p %n 2.000000";
        // Once the values run out, every later spec is copied as written.
        QTest::newRow("beyond the values") << "%f %f %d" << QVector<double>{1} << "1.000000 %f %d";
        QTest::newRow("no values") << "%f %s" << QVector<double>{} << "%f %s";
        // Star widths and precisions are not read from the values; the whole spec stays literal.
        QTest::newRow("star width") << "%*d %.*f" << QVector<double>{5, 1} << "%*d %.*f";
        QTest::newRow("unknown conversion") << "%q %k %5%" << QVector<double>{1} << "%q %k %5%";
        // Neither spec is formatted and neither takes a value. A precision of 5000 is refused,
        // while 4096 is accepted in wideFieldStaysExact.
        QTest::newRow("huge width") << "%99999999999f|%.5000f" << QVector<double>{1, 2}
                                    << "%99999999999f|%.5000f";
        // Characters whose low byte is a conversion ("f", "d"), a flag ("-") or a
        // length letter ("l") are no such thing.
        QTest::newRow("non-Latin letters after the percent")
            << QString::fromUtf8("%Ŧ %乤 %ĭ5d %Ŭd %d") << QVector<double>{1.5, 2}
            << QString::fromUtf8("%Ŧ %乤 %ĭ5d %Ŭd 1");
        // A percent at the very end, or a spec cut off before its conversion letter, is copied
        // unchanged.
        QTest::newRow("trailing percent") << "abc%" << QVector<double>{1} << "abc%";
        QTest::newRow("unfinished conversion") << "abc%-08.2" << QVector<double>{1} << "abc%-08.2";
    }

    void format()
    {
        QFETCH(QString, format);
        QFETCH(QVector<double>, values);
        QFETCH(QString, expected);
        QCOMPARE(PrintfFormat::format(format, values), expected);
    }

    // 1/3 at precision 4096 gives "0." plus 4096 digits, 4098 characters in all, which is wider
    // than the 4096 field, so no padding is added and no digit may be cut.
    void wideFieldStaysExact()
    {
        const QString out = PrintfFormat::format("%4096.4096f", {1.0 / 3});
        QCOMPARE(out.size(), 4098);
        QVERIFY(out.startsWith("0.3333"));
    }
};

QTEST_GUILESS_MAIN(tst_PrintfFormat)
#include "tst_printfformat.moc"
