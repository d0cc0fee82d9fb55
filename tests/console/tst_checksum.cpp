/*
 * Checks Checksum: fromName maps a text name to a kind, compute returns the value as a quint32,
 * and append adds the value after the data in little- or big-endian order. Rows use the usual
 * check input "123456789", empty input and byte wrap, and every listed name must map back to
 * itself.
 */
#include "checksum.h"

#include <QtTest>

class tst_Checksum : public QObject
{
    Q_OBJECT

private slots:
    // The catalogue's check values over the nine bytes "123456789".
    void checkValues_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<quint32>("expected");
        // Each kind's check value over these nine ASCII bytes.
        const QByteArray check("123456789");
        QTest::newRow("sum8") << "sum8" << check << 0xDDu;
        QTest::newRow("xor8") << "xor8" << check << 0x31u;
        QTest::newRow("crc8") << "crc8" << check << 0xF4u;
        QTest::newRow("crc16-modbus") << "crc16-modbus" << check << 0x4B37u;
        QTest::newRow("crc16-ccitt-false") << "crc16-ccitt-false" << check << 0x29B1u;
        QTest::newRow("crc16-xmodem") << "crc16-xmodem" << check << 0x31C3u;
        QTest::newRow("crc32") << "crc32" << check << 0xCBF43926u;
        // With no bytes, the result is the value for empty input: 0xFFFF for crc16-modbus and 0
        // for crc32.
        QTest::newRow("crc16-modbus empty") << "crc16-modbus" << QByteArray() << 0xFFFFu;
        QTest::newRow("crc32 empty") << "crc32" << QByteArray() << 0u;
        // sum8 keeps only the low byte: 0xFF + 0x02 = 0x101 becomes 0x01.
        QTest::newRow("sum8 wraps") << "sum8" << QByteArray("\xFF\x02", 2) << 0x01u;
    }
    void checkValues()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, data);
        QFETCH(quint32, expected);
        QCOMPARE(Checksum::compute(Checksum::fromName(kind), data), expected);
    }

    void appendedInByteOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray request = QByteArray::fromHex("01 03 00 0A 00 02");
        // This request's modbus CRC is 0x09E4; little-endian appends E4 then 09, and big-endian
        // appends 09 then E4.
        QTest::newRow("modbus request")
            << "crc16-modbus" << false << request << QByteArray::fromHex("01 03 00 0A 00 02 E4 09");
        QTest::newRow("modbus big endian")
            << "crc16-modbus" << true << request << QByteArray::fromHex("01 03 00 0A 00 02 09 E4");
        // The crc32 value 0xCBF43926 goes out lowest byte first as 26 39 F4 CB, or as CB F4 39 26
        // when big-endian.
        QTest::newRow("crc32 little")
            << "crc32" << false << QByteArray("123456789") << QByteArray("123456789\x26\x39\xF4\xCB", 13);
        QTest::newRow("crc32 big") << "crc32" << true << QByteArray("123456789")
                                   << QByteArray("123456789\xCB\xF4\x39\x26", 13);
        // xor8 of 'A' and 'B' is 0x41 ^ 0x42 = 0x03; a single byte has no order to apply.
        QTest::newRow("one byte ignores order")
            << "xor8" << true << QByteArray("AB") << QByteArray("AB\x03", 3);
        QTest::newRow("none") << "none" << true << QByteArray("AB") << QByteArray("AB");
        // An unrecognised name behaves like none and appends nothing.
        QTest::newRow("unknown name sends plain") << "crc64" << false << QByteArray("AB") << QByteArray("AB");
    }
    void appendedInByteOrder()
    {
        QFETCH(QString, kind);
        QFETCH(bool, bigEndian);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, expected);
        QCOMPARE(Checksum::append(Checksum::fromName(kind), data, bigEndian).toHex(' '), expected.toHex(' '));
    }

    void namesRoundTrip()
    {
        // fromName followed by name must return every listed name unchanged, so the list and the
        // lookup agree.
        for (const QString &n : Checksum::names())
            QCOMPARE(Checksum::name(Checksum::fromName(n)), n);
    }
};

// No application object is created; these tests need no event loop.
QTEST_APPLESS_MAIN(tst_Checksum)

#include "tst_checksum.moc"
