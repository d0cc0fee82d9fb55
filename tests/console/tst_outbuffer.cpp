/*
 * Tests OutBuffer, the send queue. It covers appends of raw bytes, escaped strings in an encoding,
 * hex text whose %% markers are filled from arguments, and messages with a checksum placed before
 * the line end, all drained by OutDatas and capped at the newest 4096 bytes. It also covers
 * file-send mode, in which only raw data is accepted, the properties and their change signals, and
 * the repeated-command tree that a tick pulls from with takeRepeatStep until its loop counts run
 * out.
 */
#include "outbuffer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

// JSON for one non-group command, with its hex payload, interval in ms and loop count, in the
// shape appendRepeatCmd reads.
QJsonObject leaf(int count, const char *hex = "AA", int ms = 100)
{
    return QJsonObject{{"loop_ms", ms}, {"loop_count", count}, {"is_group", false}, {"cmd_hex", hex}};
}

} // namespace

class tst_OutBuffer : public QObject
{
    Q_OBJECT

    QTemporaryDir home_;

    // Returns an empty path when the file cannot be written in full, so the caller's QVERIFY stops
    // the test.
    QString writeFile(const QByteArray &content)
    {
        const QString path = home_.filePath("payload.bin");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QString();
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toLocal8Bit());
    }

    void pendingBytesKeepNewest4096()
    {
        OutBuffer buffer;
        QByteArray big(5000, '\0');
        // A varying pattern makes it visible which end of the data was dropped.
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i % 251);
        buffer.appendData(big);
        // Of the 5000 bytes, only the newest 4096 stay.
        QCOMPARE(buffer.datas(), big.right(4096));
        buffer.appendHex("01 02");
        QCOMPARE(buffer.pending_size(), 4096);
        // Two more bytes push out the two oldest, so the size stays at 4096.
        QCOMPARE(buffer.datas(), big.right(4094) + "\x01\x02");
        QCOMPARE(buffer.OutDatas().size(), 4096);
        // OutDatas drains the whole queue, so a second call returns nothing.
        QVERIFY(buffer.OutDatas().isEmpty());
    }

    void appendString_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QByteArray>("queued");
        QTest::newRow("backslash n") << QByteArray("\\n") << "UTF-8" << QByteArray("\n");
        QTest::newRow("escapes in order") << QByteArray("a\\r\\nb\\tc") << "UTF-8" << QByteArray("a\r\nb\tc");
        // Input stops at the first nul byte.
        QTest::newRow("stops at nul") << QByteArray("ab\0cd", 5) << "UTF-8" << QByteArray("ab");
        QTest::newRow("gbk") << QByteArray("你好") << "GBK" << QByteArray("\xc4\xe3\xba\xc3");
        // An unknown codec name queues nothing at all.
        QTest::newRow("no such codec") << QByteArray("abc") << "no-such-codec" << QByteArray();
    }

    void appendString()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QString, encoder);
        OutBuffer buffer;
        buffer.appendString(typed, encoder);
        QTEST(buffer.OutDatas(), "queued");
    }

    void appendHex_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QByteArray>("queued");
        QTest::newRow("spaced pairs") << QByteArray("AA 0d 0A") << QByteArray("\xaa\x0d\x0a");
        QTest::newRow("stray characters skipped") << QByteArray("4g1 zz42") << QByteArray("AB");
        QTest::newRow("odd leading digit alone") << QByteArray("1 23") << QByteArray("\x01\x23");
        // The %% marker without an argument has no hex digits, so it is skipped.
        QTest::newRow("unfilled marker is no digit") << QByteArray("AA %% 55") << QByteArray("\xaa\x55");
        QTest::newRow("nothing") << QByteArray(" \t") << QByteArray();
    }

    void appendHex()
    {
        QFETCH(QByteArray, hex);
        OutBuffer buffer;
        buffer.appendHex(hex);
        QTEST(buffer.OutDatas(), "queued");
    }

    // The checksum covers the encoded message only and sits before the line end.
    void checksumBeforeTheLineEnd_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("checksum");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QByteArray>("queued");
        // Without a tail, two checksum bytes follow the message. On the next row, the big-endian
        // flag swaps them and the 0D 0A tail comes after them.
        QTest::newRow("modbus request")
            << true << QByteArray("01 03 00 0A 00 02") << ""
            << "crc16-modbus" << false << QByteArray() << QByteArray::fromHex("01 03 00 0A 00 02 E4 09");
        QTest::newRow("hex with a line end") << true << QByteArray("01 03 00 0A 00 02") << ""
                                             << "crc16-modbus" << true << QByteArray("0D 0A")
                                             << QByteArray::fromHex("01 03 00 0A 00 02 09 E4 0D 0A");
        // Escapes are applied before the checksum is taken, so "12\t" is checked as three bytes,
        // and the tail's escapes become CR LF after the checksum.
        QTest::newRow("text, escapes first")
            << false << QByteArray("12\\t") << "UTF-8"
            << "xor8" << false << QByteArray("\\r\\n") << QByteArray("12\t\x0A\r\n");
        QTest::newRow("text in its encoding")
            << false << QByteArray("你") << "GBK"
            << "sum8" << false << QByteArray("\\n") << QByteArray("\xc4\xe3\xa7\n");
        // An unknown checksum name adds no checksum, but the message and the tail are still
        // queued.
        QTest::newRow("unknown name") << false << QByteArray("ab") << "UTF-8"
                                      << "crc99" << false << QByteArray("\\n") << QByteArray("ab\n");
        // "zz" has no hex digits, so the message is empty and only the tail is queued, with no
        // checksum.
        QTest::newRow("empty message, line end only")
            << true << QByteArray("zz") << ""
            << "crc32" << false << QByteArray("0A") << QByteArray("\n");
    }

    void checksumBeforeTheLineEnd()
    {
        QFETCH(bool, hex);
        QFETCH(QByteArray, message);
        QFETCH(QString, encoder);
        QFETCH(QString, checksum);
        QFETCH(bool, bigEndian);
        QFETCH(QByteArray, tail);
        OutBuffer buffer;
        if (hex)
            buffer.appendHexChecked(message, checksum, bigEndian, tail);
        else
            buffer.appendStringChecked(message, encoder, checksum, bigEndian, tail);
        QTEST(buffer.OutDatas(), "queued");
    }

    void hugeHexTextKeepsItsTail()
    {
        OutBuffer buffer;
        QByteArray hex;
        // Each pair is followed by two spaces and a stray x, which are skipped; 100000 pairs are
        // far over the cap.
        for (int i = 0; i < 100000; ++i)
            hex += QByteArray::number(i % 256, 16).rightJustified(2, '0') + "  x";
        buffer.appendHex(hex);
        const QByteArray queued = buffer.OutDatas();
        QCOMPARE(queued.size(), 4096);
        // The last byte comes from the last pair, 99999 % 256 = 159, so the cap keeps the tail of
        // the data.
        QCOMPARE(uchar(queued.back()), uchar(99999 % 256));
    }

    void applyStrArgs_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QVector<float>>("args");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("two decimals")
            << QByteArray("T=%.2f") << QVector<float>{3.14159f} << QByteArray("T=3.14");
        QTest::newRow("two values") << QByteArray("%f,%f") << QVector<float>{1, 2}
                                    << QByteArray("1.000000,2.000000");
        // Eleven arguments, like none at all, yield an empty result.
        QTest::newRow("eleven values") << QByteArray("%f") << QVector<float>(11, 1.0f) << QByteArray();
        QTest::newRow("no values") << QByteArray("%f") << QVector<float>{} << QByteArray();
        QTest::newRow("escapes after substitution")
            << QByteArray("%.0f\\r\\n") << QVector<float>{7} << QByteArray("7\r\n");
        QTest::newRow("percent pair") << QByteArray("%.0f%%") << QVector<float>{50} << QByteArray("50%");
        // The float is widened to double before formatting, so its binary error shows at ten
        // decimals.
        QTest::newRow("float widened exactly")
            << QByteArray("%.10f") << QVector<float>{0.1f} << QByteArray("0.1000000015");
        // %s, %n, %p and %c are left as text and take no argument, so the single value goes to the
        // first %f and the second %f stays literal.
        QTest::newRow("unsafe conversions literal")
            << QByteArray("%s%n%p%c %f %f") << QVector<float>{1} << QByteArray("%s%n%p%c 1.000000 %f");
        // %d truncates -2.7 to -2, and %x prints 255 as lowercase ff.
        QTest::newRow("integer conversion")
            << QByteArray("%d;%x") << QVector<float>{-2.7f, 255} << QByteArray("-2;ff");
        QTest::newRow("utf-8 kept") << QByteArray("温度%.1f") << QVector<float>{20.5f}
                                    << QByteArray("温度20.5");
    }

    void applyStrArgs()
    {
        QFETCH(QByteArray, format);
        QFETCH(QVector<float>, args);
        OutBuffer buffer;
        QTEST(buffer.applyStrArgs(format, "UTF-8", args), "expected");
        // The single-argument form must give the same result as the list form.
        if (args.size() == 1)
            QTEST(buffer.applyStrArg(format, "UTF-8", args.first()), "expected");
    }

    void appendStringWithArgument()
    {
        OutBuffer buffer;
        buffer.appendString("V=%.1f%s\\n", "UTF-8", 2.25f);
        // %s is kept as text, while the value is formatted and the escape becomes a line end.
        QCOMPARE(buffer.OutDatas(), QByteArray("V=2.2%s\n"));
    }

    void applyHexArgs_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QVector<QByteArray>>("args");
        QTest::addColumn<QByteArray>("expected");
        // The marker is replaced by the argument's hex, in upper case and in spaced pairs.
        QTest::newRow("one marker") << QByteArray("AA %% 55") << QVector<QByteArray>{"0a 0b"}
                                    << QByteArray("AA 0A 0B 55");
        QTest::newRow("no marker") << QByteArray("AA 55") << QVector<QByteArray>{"01"} << QByteArray("AA 55");
        // Arguments beyond the markers are ignored, and markers beyond the arguments stay as they
        // are.
        QTest::newRow("surplus arguments")
            << QByteArray("%% %%") << QVector<QByteArray>{"01", "02", "03"} << QByteArray("01 02");
        QTest::newRow("markers left over")
            << QByteArray("%% %% %%") << QVector<QByteArray>{"ff"} << QByteArray("FF %% %%");
    }

    void applyHexArgs()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QVector<QByteArray>, args);
        OutBuffer buffer;
        QTEST(buffer.applyHexArgs(hex, args), "expected");
        if (args.size() == 1) {
            QTEST(buffer.applyHexArg(hex, args.first()), "expected");
            buffer.appendHex(hex, args.first());
            QFETCH(QByteArray, expected);
            // The queued bytes must equal the filled hex text as read by QByteArray::fromHex,
            // which skips any leftover %% markers.
            QCOMPARE(buffer.OutDatas(), QByteArray::fromHex(expected));
        }
    }

    void conversions_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << "UTF-8"
                               << "";
        // Unlike HexText, these conversions keep CR LF as real characters.
        QTest::newRow("line end stays a line end") << QByteArray("41 0D 0A") << "UTF-8"
                                                   << "A\r\n";
        QTest::newRow("gbk") << QByteArray("C4 E3 BA C3") << "GBK" << QStringLiteral("你好");
        QTest::newRow("unknown codec as utf-8")
            << QByteArray("E4 BD A0") << "no-such-codec" << QStringLiteral("你");
    }

    void conversions()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QString, encoder);
        QFETCH(QString, text);
        OutBuffer buffer;
        QCOMPARE(buffer.hex_string2string(hex, encoder), text);
        // The reverse conversion takes UTF-8 input and must give back the exact upper-case, spaced
        // hex.
        QCOMPARE(buffer.string2hex_string(text.toUtf8(), encoder), QString::fromLatin1(hex));
    }

    void appendsIgnoredDuringFileSend()
    {
        OutBuffer buffer;
        buffer.appendData("stale");
        // Neither a missing file nor a directory starts a send.
        QVERIFY(!buffer.appendFile(home_.filePath("missing.bin")));
        QVERIFY(!buffer.appendFile(home_.path()));
        QVERIFY(!buffer.is_sending_file());
        // The earlier "stale" data is gone afterwards, even though both appendFile calls failed.
        QVERIFY(buffer.datas().isEmpty());

        const QString path = writeFile("0123456789");
        QVERIFY(!path.isEmpty());
        buffer.set_sending_progress(50);
        QSignalSpy started(&buffer, &OutBuffer::is_sending_file_changed);
        QVERIFY(buffer.appendFile(path));
        QCOMPARE(started.count(), 1);
        QVERIFY(buffer.is_sending_file());
        QCOMPARE(buffer.file_path(), path);
        // Starting a send resets the progress from 50 to 0.
        QCOMPARE(buffer.sending_progress(), 0);

        // While a file is being sent, string, hex and repeat-command appends are dropped, and
        // repeating stays off.
        buffer.appendString("text", "UTF-8");
        buffer.appendString("%f", "UTF-8", 1.0f);
        buffer.appendHex("AA");
        buffer.appendHex("%%", "BB");
        buffer.appendRepeatCmd(leaf(3), {});
        QVERIFY(!buffer.repeating());
        QVERIFY(buffer.datas().isEmpty());
        // appendData still reaches the queue during a send.
        buffer.appendData("chunk");
        QCOMPARE(buffer.OutDatas(), QByteArray("chunk"));

        // Ending the send makes ordinary appends work again.
        buffer.set_is_sending_file(false);
        buffer.appendString("after", "UTF-8");
        QCOMPARE(buffer.OutDatas(), QByteArray("after"));
    }

    void propertyWrites()
    {
        OutBuffer buffer;
        // -1 means there is no repeating command.
        QCOMPARE(buffer.repeating_command_index(), -1);
        QSignalSpy positionChanged(&buffer, &OutBuffer::current_cmd_position_changed);
        QSignalSpy repeatingChanged(&buffer, &OutBuffer::repeating_changed);
        buffer.set_current_cmd_position({1, 2});
        // Setting the same position again still emits the signal.
        buffer.set_current_cmd_position({1, 2});
        QCOMPARE(positionChanged.count(), 2);
        buffer.set_repeating(true);
        QCOMPARE(buffer.current_cmd_position(), QList<int>({1, 2}));
        // Turning repetition off clears the position, which is the third position signal.
        buffer.set_repeating(false);
        QVERIFY(buffer.current_cmd_position().isEmpty());
        QCOMPARE(positionChanged.count(), 3);
        QCOMPARE(repeatingChanged.count(), 2);

        QSignalSpy progressChanged(&buffer, &OutBuffer::sending_progress_changed);
        buffer.set_sending_progress(100);
        // Ending a send keeps the progress, while starting one resets it to 0, which is the second
        // progress signal.
        buffer.set_is_sending_file(false);
        QCOMPARE(buffer.sending_progress(), 100);
        buffer.set_is_sending_file(true);
        QCOMPARE(buffer.sending_progress(), 0);
        QCOMPARE(progressChanged.count(), 2);
    }

    void repeatedSendForTheTick()
    {
        OutBuffer buffer;
        QSignalSpy treeChanged(&buffer, &OutBuffer::repeatCmdChanged);
        // Loop count 2 and a 0 ms interval, placed at position {4} in the tree.
        buffer.appendRepeatCmd(leaf(2, "01 02", 0), {4});
        QCOMPARE(treeChanged.count(), 1);
        QVERIFY(buffer.repeating());
        QCOMPARE(buffer.repeat_cmd_position(), QList<int>({4}));
        QVERIFY(buffer.getRepeatCmd()->is_current());

        for (int i = 0; i < 2; ++i) {
            const std::optional<OutBuffer::RepeatStep> step = buffer.takeRepeatStep();
            QVERIFY(step);
            QCOMPARE(step->position, QList<int>({4}));
            // An interval of 0 ms is reported as 1.
            QCOMPARE(step->interval_ms, 1);
            QCOMPARE(step->data, QByteArray("\x01\x02"));
            QCOMPARE(buffer.current_cmd_position(), QList<int>({4}));
        }
        // After its two loops the tree is spent: no step is returned, repetition is off and the
        // position is cleared.
        QVERIFY(!buffer.takeRepeatStep());
        QVERIFY(!buffer.repeating());
        QVERIFY(buffer.current_cmd_position().isEmpty());

        // A new tree replaces the old one and starts from its first command.
        buffer.appendRepeatCmd(leaf(1, "03"), {});
        // The first OutRepeatCmd call returns the new command; the second returns nullptr once
        // that command's single loop has been taken.
        QCOMPARE(buffer.OutRepeatCmd()->data(), QByteArray("\x03"));
        QCOMPARE(buffer.OutRepeatCmd(), nullptr);
    }

    // Every signal reaches a direct slot after the lock is released, so the slot may
    // read the buffer back on the same thread; the replaced tree goes only after it.
    void slotsReadTheBufferBack()
    {
        OutBuffer buffer;
        QList<QList<int>> seen;
        QList<QPointer<Cmd>> trees;
        // Reads every getter back from inside a slot. With direct connections this runs inside the
        // emitting call, so it can only finish if the buffer's lock is already released.
        auto readBack = [&buffer, &seen, &trees] {
            seen.append(buffer.current_cmd_position());
            (void)buffer.repeat_cmd_position();
            (void)buffer.repeating_command_index();
            (void)buffer.datas();
            (void)buffer.file_path();
            trees.append(buffer.getRepeatCmd());
        };
        for (const auto &signal :
             {&OutBuffer::current_cmd_position_changed, &OutBuffer::repeat_cmd_position_changed,
              &OutBuffer::repeating_changed, &OutBuffer::repeatCmdChanged})
            connect(&buffer, signal, this, readBack, Qt::DirectConnection);

        const QJsonObject group{
            {"is_group", true}, {"loop_count", 1}, {"subCmds", QJsonArray{leaf(1), leaf(1)}}};
        buffer.appendRepeatCmd(group, {2});
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), QList<int>({2}));
        // QPointer turns null once the tree it tracks is deleted.
        const QPointer<Cmd> first = buffer.getRepeatCmd();
        QCOMPARE(trees.last(), first);
        QVERIFY(buffer.takeRepeatStep());

        buffer.appendRepeatCmd(leaf(1, "05"), {7});
        QCOMPARE(seen.last(), QList<int>({7}));
        // Replacing the tree deleted the previous one.
        QVERIFY(first.isNull());
        QCOMPARE(buffer.getRepeatCmd()->data(), QByteArray("\x05"));
        QCOMPARE(buffer.takeRepeatStep()->data, QByteArray("\x05"));
        buffer.set_repeating(false);
        // Turning repetition off leaves the slot reading an empty position.
        QVERIFY(seen.last().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_OutBuffer)
#include "tst_outbuffer.moc"
