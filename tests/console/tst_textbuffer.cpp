/*
 * Tests TextBuffer, which records received, sent and error bytes and lays them out in the
 * QTextDocument of a TextEditHost. Every test starts from a fresh host and buffer made in init(),
 * with timestamps off, and HOME points at a temporary directory for the whole run. Appends only
 * record data: the tests call text() before reading the document, and repeat all_text() until it
 * returns false to bring in older pages. The cases cover decoding across chunk boundaries, ANSI
 * colours, the hex and text views, page and list sizes, clamping of sizes, and trimming under
 * floods.
 */
#include "textbuffer.h"
#include "textedithost.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <limits>

namespace {

// Every AppendText gets this same arrival time, so stamped output is predictable, e.g.
// "[12:34:56.789]".
const QDateTime kArrival(QDate(2024, 5, 6), QTime(12, 34, 56, 789));

// Returns the colour name of the brush on the first fragment whose text contains the given text.
// It returns "none" when that fragment has no such property and "missing" when no fragment
// matches. Only the first match is read, so the search text must be unique in the document.
QString colourAt(const QTextDocument *document, const QString &text, QTextFormat::Property property)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text)) {
                const QTextCharFormat format = it.fragment().charFormat();
                return format.hasProperty(property) ? format.brushProperty(property).color().name() : "none";
            }
        }
    }
    return QStringLiteral("missing");
}

} // namespace

class tst_TextBuffer : public QObject
{
    Q_OBJECT

    QTemporaryDir home_;
    std::unique_ptr<TextEditHost> host_;
    std::unique_ptr<TextBuffer> buffer_;

    QString shown()
    {
        // text() lays the pending records into the document; its return value is ignored and the
        // document is read instead.
        buffer_->text();
        return host_->document()->toPlainText();
    }

    // Fills whole pages: with max_size 1024 every record of 1100 characters turns one.
    void fillPages(int count)
    {
        // 1000 is stored as 1024 (see maxSizeRounding). The "P<i>:" prefix numbers each page so
        // that pagesInDocument can list them.
        buffer_->set_max_size(1000);
        for (int i = 0; i < count; ++i)
            buffer_->AppendText(QByteArray("P") + QByteArray::number(i) + ':' + QByteArray(1100, 'x'),
                                kArrival, false);
    }

    QStringList pagesInDocument()
    {
        buffer_->text();
        // Each call brings in older pages and returns false once none are left, so the empty loop
        // fetches them all.
        while (buffer_->all_text()) {
        }
        QStringList pages;
        const QRegularExpression marker("P(\\d+):");
        auto it = marker.globalMatch(host_->document()->toPlainText());
        while (it.hasNext())
            pages << it.next().captured(1);
        return pages;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // Points HOME at the temporary directory so that the code under test sees that directory
        // instead of the real home.
        qputenv("HOME", home_.path().toLocal8Bit());
    }

    void init()
    {
        host_ = std::make_unique<TextEditHost>();
        QVERIFY(host_->isValid());
        buffer_ = std::make_unique<TextBuffer>();
        buffer_->set_doc(host_->doc());
        // Stamps are off by default so that the expected strings carry no time; stampedLines and
        // the view-switch test turn them back on.
        buffer_->set_if_show_time(false);
    }

    void receivedText_data()
    {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QString>("expected");
        using Chunks = QList<QByteArray>;
        // A character split across chunks must be joined, however the chunks cut it.
        QTest::newRow("utf-8 split after lead byte")
            << "UTF-8" << Chunks{"a\xe4", "\xbd\xa0z"} << QStringLiteral("a你z");
        QTest::newRow("utf-8 split byte by byte")
            << "UTF-8" << Chunks{"\xf0", "\x9f", "\x98", "\x80!"} << QStringLiteral("😀!");
        // When the next chunk cannot finish the sequence, the held bytes show as "[?:" plus their
        // hex plus "]", and the bytes after them decode on their own; in the next row the lone
        // trailing byte becomes U+FFFD.
        QTest::newRow("dangling lead byte")
            << "UTF-8" << Chunks{"a\xe4", "BCDE"} << QStringLiteral("a[?:e4]BCDE");
        QTest::newRow("dangling pair")
            << "UTF-8" << Chunks{"\xf0\x9f", "\x98x"} << QStringLiteral("[?:f0 9f]\uFFFDx");
        QTest::newRow("gbk") << "GBK" << Chunks{"\xc4\xe3\xba\xc3"} << QStringLiteral("你好");
        QTest::newRow("gbk split") << "GBK" << Chunks{"\xc4", "\xe3\xba", "\xc3."} << QStringLiteral("你好.");
        // An encoder name that is not known falls back to UTF-8.
        QTest::newRow("unknown codec reads utf-8")
            << "no-such-codec" << Chunks{"\xe4\xbd", "\xa0"} << QStringLiteral("你");
        // A CR is dropped even when it ends one chunk and its LF starts the next.
        QTest::newRow("carriage returns dropped") << "UTF-8" << Chunks{"a\r\nb\r", "\nc"} << "a\nb\nc";
    }

    void receivedText()
    {
        QFETCH(QString, encoder);
        QFETCH(QList<QByteArray>, chunks);
        buffer_->set_encoder(encoder);
        for (const QByteArray &chunk : chunks)
            buffer_->AppendText(chunk, kArrival, false);
        QTEST(shown(), "expected");
    }

    void stampedLines()
    {
        buffer_->set_if_show_time(true);
        buffer_->AppendText("a\nb\n", kArrival, false);
        // Each stamped line opens with its newline, so the text begins with "\n" and nothing
        // follows b.
        QCOMPARE(shown(), QStringLiteral("\n[12:34:56.789] a\n[12:34:56.789] b"));
        // The time colour is "1;43": bold on yellow; the text after it is back to normal.
        const QTextDocument *document = host_->document();
        QCOMPARE(colourAt(document, "[12:34:56.789]", QTextFormat::BackgroundBrush),
                 QStringLiteral("#ffff00"));
        QCOMPARE(colourAt(document, " a", QTextFormat::BackgroundBrush), QStringLiteral("none"));
    }

    // Sent and error records fill lines of their own: no empty line before them, and
    // whatever follows starts below them.
    void sentAndErrorTextOpenTheirOwnLines_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << false << "ab\ncd\nef\ngh\nij\nkl\n";
        // In hex view each byte of received and sent text is shown with a trailing space, and the
        // sent CR stays visible as 0D. Error text stays plain text in both views and ends at the
        // NUL.
        QTest::newRow("hex") << true << "61 62 \n63 64 0D 0A \nef\n67 68 0A \n69 6A \nkl\n";
    }

    void sentAndErrorTextOpenTheirOwnLines()
    {
        QFETCH(bool, hex);
        buffer_->set_if_show_hex(hex);
        buffer_->set_ansi_tx("34");
        buffer_->set_ansi_err("91");
        buffer_->AppendText("ab", kArrival, false);
        buffer_->AppendSentText("cd\r\n", false);
        // The explicit length keeps the NUL and "hidden" in the record, so the cut at the NUL is
        // made by the buffer.
        buffer_->AppendErrorText(QByteArray("ef\0hidden", 9));
        buffer_->AppendText("gh\n", kArrival, false);
        buffer_->AppendSentText("ij", false);
        buffer_->AppendErrorText("kl\n");
        QTEST(shown(), "expected");
        const QTextDocument *document = host_->document();
        // Here code 34 shows as #000080 and 91 as #cc0000, while received text that follows gets
        // no colour.
        QCOMPARE(colourAt(document, hex ? "63 64" : "cd", QTextFormat::ForegroundBrush),
                 QStringLiteral("#000080"));
        QCOMPARE(colourAt(document, "ef", QTextFormat::ForegroundBrush), QStringLiteral("#cc0000"));
        QCOMPARE(colourAt(document, hex ? "67 68" : "gh", QTextFormat::ForegroundBrush),
                 QStringLiteral("none"));
    }

    // The line a record continues may end on the page before, when a page just turned.
    void recordAfterAPageTurnOpensItsLine()
    {
        // Size 0 is stored as 512, so the 600 characters turn a page before "tx" arrives.
        buffer_->set_max_size(0);
        buffer_->AppendText(QByteArray(600, 'x'), kArrival, false);
        buffer_->AppendSentText("tx", false);
        QVERIFY(shown().endsWith(QStringLiteral("xx\ntx\n")));
    }

    // A theme switch recolours what the console already holds.
    void colourChangeRecoloursKeptText_data()
    {
        QTest::addColumn<QString>("tx");
        QTest::addColumn<QString>("expected");
        // After set_ansi_tx("31"), sent text that had code 34 turns #800000. Sent text that shared
        // "0" with received text is not recoloured, and neither is the received text.
        QTest::newRow("own colour follows") << "34"
                                            << "#800000";
        QTest::newRow("colour shared with received text stays") << "0"
                                                                << "none";
    }

    void colourChangeRecoloursKeptText()
    {
        QFETCH(QString, tx);
        buffer_->set_ansi_rx("0");
        buffer_->set_ansi_tx(tx);
        buffer_->AppendText("rx\n", kArrival, false);
        buffer_->AppendSentText("tx", false);
        buffer_->set_ansi_tx("31");
        shown();
        QTEST(colourAt(host_->document(), "tx", QTextFormat::ForegroundBrush), "expected");
        QCOMPARE(colourAt(host_->document(), "rx", QTextFormat::ForegroundBrush), QStringLiteral("none"));
    }

    void switchesOffRecording()
    {
        // With these two switches off, neither the received nor the sent record shows; error text
        // still does.
        buffer_->set_if_show_echo(false);
        buffer_->set_if_show_tx(false);
        buffer_->AppendText("rx", kArrival, false);
        buffer_->AppendSentText("tx", false);
        buffer_->AppendErrorText("err");
        QCOMPARE(shown(), QStringLiteral("err\n"));
    }

    void hexView()
    {
        buffer_->set_if_show_hex(true);
        buffer_->AppendText("AB\n", kArrival, false);
        // A true last argument marks a record that is shown as written, so batch and file lines
        // stay readable in hex view and each sits on a line of its own.
        buffer_->AppendText("[Batch size=3 data:01 02 03]", kArrival, true);
        buffer_->AppendSentText("\x01\xff", false);
        buffer_->AppendSentText("[file sent: 3/3 bytes, 100%]", true);
        QCOMPARE(
            shown(),
            QStringLiteral("41 42 0A [Batch size=3 data:01 02 03]\n01 FF \n[file sent: 3/3 bytes, 100%]\n"));
        // Switching back lays the same records out as text; the sent 0xFF byte decodes to U+FFFD.
        buffer_->set_if_show_hex(false);
        QCOMPARE(
            shown(),
            QStringLiteral("AB\n[Batch size=3 data:01 02 03]\n\x01\uFFFD\n[file sent: 3/3 bytes, 100%]\n"));
    }

    // Only the view shown is built; switching lays the kept records out again, as a
    // console that showed that view all along has them.
    void switchingViewsShowsWhatThatViewWouldHave_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<bool>("stamps");
        QTest::newRow("to hex") << true << false;
        QTest::newRow("to text") << false << false;
        QTest::newRow("to hex, stamped") << true << true;
        QTest::newRow("to text, stamped") << false << true;
    }

    void switchingViewsShowsWhatThatViewWouldHave()
    {
        QFETCH(bool, hex);
        QFETCH(bool, stamps);
        // The second console is fed the same records while already showing the target view, and
        // its document is the reference.
        TextEditHost otherHost;
        TextBuffer other;
        other.set_doc(otherHost.doc());
        const auto feed = [](TextBuffer &buffer) {
            buffer.AppendText("AB\n\xe4\xbd", kArrival, false);
            buffer.AppendText("\xa0 end\n", kArrival, false);
            buffer.AppendText("[Batch size=3 data:01 02 03]", kArrival, true);
            buffer.AppendSentText("cmd\r\n", false);
            buffer.AppendErrorText("failed");
            buffer.AppendText("after", kArrival, false);
        };
        for (TextBuffer *buffer : {buffer_.get(), &other})
            buffer->set_if_show_time(stamps);
        buffer_->set_if_show_hex(!hex);
        other.set_if_show_hex(hex);
        feed(*buffer_);
        // buffer_ builds its first view here, so the switch below must rebuild it rather than
        // build it for the first time.
        shown();
        feed(other);
        buffer_->set_if_show_hex(hex);
        other.text();
        // Sent and error records are stamped when they come, a moment apart.
        const QRegularExpression clock("\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d");
        const QString switched = shown().replace(clock, "T");
        QCOMPARE(switched, otherHost.document()->toPlainText().replace(clock, "T"));
        QVERIFY2(switched.contains(hex ? "41 42 0A E4 BD" : "\u4F60"), qPrintable(switched));
    }

    void textKeepsNewestCharacters()
    {
        buffer_->set_max_size(0);
        // 0 is raised to 512, the smallest page size.
        QCOMPARE(buffer_->max_size(), 512);
        // A 24-bit colour code makes each escape long, so the cut is likely to land inside one.
        buffer_->set_ansi_rx("38;2;0;125;255");
        for (int i = 0; i < 100; ++i)
            buffer_->AppendSentText(QByteArray::number(i).rightJustified(3, '0'), false);
        const QString text = shown();
        // Each sent record ends its own line; only the newest records fit in 512 characters, so
        // "000" is gone.
        QVERIFY(text.endsWith("\n098\n099\n"));
        QVERIFY(!text.contains("000"));
        // The cut never leaves half an escape behind as visible text.
        QVERIFY(!text.contains(QLatin1Char('m')));
        QVERIFY(!text.contains(QChar(0x1B)));
    }

    // Where the cut falls inside a record, the part that stays keeps its colour.
    void trimmedRecordKeepsItsColour()
    {
        buffer_->set_max_size(0);
        buffer_->set_ansi_tx("34");
        buffer_->AppendSentText(QByteArray(2000, 's'), false);
        // 2000 characters overflow the 512-character page, so the front is cut, and the part that
        // stays still starts with s.
        QVERIFY(shown().startsWith(QStringLiteral("ss")));
        QCOMPARE(colourAt(host_->document(), "sss", QTextFormat::ForegroundBrush), QStringLiteral("#000080"));
    }

    void pageTurnsAndOlderPages()
    {
        fillPages(25);
        // After every older page is fetched, only the newest 20 of the 25 pages remain.
        QCOMPARE(pagesInDocument(),
                 QStringList({"5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14",
                              "15", "16", "17", "18", "19", "20", "21", "22", "23", "24"}));
        // pagesInDocument already fetched everything, so nothing older is left.
        QVERIFY(!buffer_->all_text());
    }

    void listSizeShrinkAndGrow()
    {
        QSignalSpy changed(buffer_.get(), &TextBuffer::list_size_changed);
        buffer_->set_list_size(1);
        // A list size of 1 is raised to 2.
        QCOMPARE(buffer_->list_size(), 2);
        buffer_->set_list_size(20);
        fillPages(20);
        // Shrinking drops the oldest pages first.
        buffer_->set_list_size(5);
        QCOMPARE(pagesInDocument(), QStringList({"15", "16", "17", "18", "19"}));
        buffer_->set_list_size(8);
        QCOMPARE(buffer_->list_size(), 8);
        // Growing the list again does not bring back pages that were dropped.
        QCOMPARE(pagesInDocument(), QStringList({"15", "16", "17", "18", "19"}));
        buffer_->AppendText("P20:", kArrival, false);
        // The short record joins the document without dropping any page that was kept.
        QCOMPARE(pagesInDocument(), QStringList({"15", "16", "17", "18", "19", "20"}));
        buffer_->set_list_size(std::numeric_limits<int>::max());
        QCOMPARE(buffer_->list_size(), TextBuffer::kMaxListSize);
        // Five signals, one for each set_list_size call, because each call changed the stored
        // size; fillPages emits none.
        QCOMPARE(changed.count(), 5);
    }

    void maxSizeRounding_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("stored");
        // The stored size is written/512*512 + 512, the next multiple of 512 above the written
        // value: 1000 gives 1024, 512 gives 1024 and 511 gives 512. Zero and negative values give
        // 512, and the result is capped at kMaxPageSize.
        QTest::newRow("1000") << 1000 << 1024;
        QTest::newRow("512") << 512 << 1024;
        QTest::newRow("511") << 511 << 512;
        QTest::newRow("0") << 0 << 512;
        QTest::newRow("negative") << -600 << 512;
        QTest::newRow("largest") << std::numeric_limits<int>::max() << TextBuffer::kMaxPageSize;
    }

    void maxSizeRounding()
    {
        QFETCH(int, written);
        QSignalSpy changed(buffer_.get(), &TextBuffer::max_size_changed);
        buffer_->set_max_size(written);
        QTEST(buffer_->max_size(), "stored");
        QCOMPARE(changed.count(), 1);
    }

    void scrollbarAdaptsMaxSize_data()
    {
        QTest::addColumn<int>("maxSize");
        QTest::addColumn<float>("visible");
        QTest::addColumn<int>("expected");
        // 5000 is stored as 5120. A fully visible view doubles that to 10240, which the rounding
        // rule makes 10752; NaN leaves 5120, and 7 counts as 1.
        QTest::newRow("all visible doubles") << 5000 << 1.0f << 10752;
        QTest::newRow("all visible at the top") << 150000000 << 1.0f << TextBuffer::kMaxPageSize;
        QTest::newRow("nan ignored") << 5000 << std::numeric_limits<float>::quiet_NaN() << 5120;
        QTest::newRow("above one counts as one") << 5000 << 7.0f << 10752;
    }

    void scrollbarAdaptsMaxSize()
    {
        QFETCH(int, maxSize);
        QFETCH(float, visible);
        buffer_->set_max_size(maxSize);
        buffer_->aysnc_scrollbar_size(visible);
        QTEST(buffer_->max_size(), "expected");
    }

    void scrollbarMeasuresTheDocument()
    {
        buffer_->AppendText(QByteArray(3000, 'x'), kArrival, false);
        buffer_->text();
        const int characters = host_->document()->characterCount();
        buffer_->aysnc_scrollbar_size(0.25f);
        // The target is twice the visible share of the document's characters, rounded by the same
        // rule as set_max_size.
        QCOMPARE(buffer_->max_size(), int(2 * int(0.25f * characters)) / 512 * 512 + 512);
        // Within 20 % of the target nothing changes.
        buffer_->set_max_size(1500);
        buffer_->aysnc_scrollbar_size(0.5f);
        // 1500 is stored as 1536 and the scrollbar call leaves it as it is.
        QCOMPARE(buffer_->max_size(), 1536);
    }

    void clearEmptiesThePages()
    {
        fillPages(3);
        buffer_->clear();
        // clear() raises updated(); once the document has been read, the flag is down again.
        QVERIFY(buffer_->updated());
        QCOMPARE(pagesInDocument(), QStringList());
        QVERIFY(!buffer_->updated());
    }

    void encoders()
    {
        QVERIFY(buffer_->checkEncoder("GBK"));
        QVERIFY(buffer_->checkEncoder("UTF-8"));
        QVERIFY(!buffer_->checkEncoder("no-such-codec"));
        // An empty name is refused like an unknown one.
        QVERIFY(!buffer_->checkEncoder(""));
        QSignalSpy changed(buffer_.get(), &TextBuffer::encoder_changed);
        buffer_->set_encoder("GBK");
        QCOMPARE(buffer_->encoder(), QStringLiteral("GBK"));
        QCOMPARE(changed.count(), 1);
        // Sent text is decoded with the current encoder too.
        buffer_->AppendSentText("\xc4\xe3", false);
        QCOMPARE(shown(), QStringLiteral("你\n"));
    }

    // Received bytes wait undecoded until the console is read; a flood that nobody
    // reads drops the oldest of them, never a stretch in between, and sent text keeps
    // its place after what arrived before it.
    void unreadFloodKeepsTheNewestInOrder()
    {
        buffer_->set_max_size(1000);
        // 20000 lines far exceed what a 1024-character page holds, and nothing reads the console
        // until the end.
        for (int i = 0; i < 20000; ++i)
            buffer_->AppendText("L" + QByteArray::number(i) + '\n', kArrival, false);
        buffer_->AppendSentText("sent", false);
        buffer_->AppendText("after", kArrival, false);
        QVERIFY(shown().endsWith("L19999\nsent\nafter"));
        while (buffer_->all_text()) {
        }
        QList<int> lines;
        auto it = QRegularExpression("L(\\d+)\n").globalMatch(host_->document()->toPlainText());
        while (it.hasNext())
            lines << it.next().captured(1).toInt();
        // More than 1000 lines survive but not all of them, and the check that numbers rise by one
        // shows that no stretch in the middle was dropped.
        QVERIFY(lines.size() > 1000);
        QVERIFY(lines.size() < 20000);
        for (int k = 1; k < lines.size(); ++k)
            QCOMPARE(lines.at(k), lines.at(k - 1) + 1);
        QCOMPARE(lines.last(), 19999);
    }

    // The start of a character read with the console, its end dropped by a flood
    // nobody read: the next bytes kept must not be taken for that end.
    void floodDropsTheEndOfASplitCharacter()
    {
        buffer_->set_max_size(1000);
        buffer_->AppendText("\xe4\xbd", kArrival, false);
        // This read takes in the first two bytes, so the start of the character is held; the flood
        // then drops the byte that would end it.
        shown();
        buffer_->AppendText("\xa0", kArrival, false);
        for (int i = 0; i < 20000; ++i)
            buffer_->AppendText("L" + QByteArray::number(i) + '\n', kArrival, false);
        const QString text = shown();
        QVERIFY(text.endsWith("L19999\n"));
        // Neither a "[?:" marker nor the joined character may appear: the kept bytes must decode
        // on their own.
        QVERIFY2(!text.contains("[?:") && !text.contains(QChar(0x4F60)), qPrintable(text.left(80)));
    }

    void receivedTextKeepsTheEncodingItCameIn()
    {
        buffer_->set_encoder("GBK");
        // Decoding waits until the read, yet each record keeps the encoder that was in force when
        // it arrived.
        buffer_->AppendText("\xc4\xe3", kArrival, false);
        buffer_->set_encoder("UTF-8");
        buffer_->AppendText("\xe5\xa5\xbd", kArrival, false);
        QCOMPARE(shown(), QStringLiteral("你好"));
    }

    void setTextTermFormattingReplacesTheDocument()
    {
        buffer_->AppendText("kept in the pages", kArrival, false);
        // Writes straight into the given document and replaces its content, with the escape turned
        // into format. With nullptr nothing is written, and the next text() shows the buffer's own
        // pages again.
        buffer_->setTextTermFormatting(host_->doc(), "\x1b[32mgreen");
        QCOMPARE(host_->document()->toPlainText(), QStringLiteral("green"));
        buffer_->setTextTermFormatting(nullptr, "ignored");
        QCOMPARE(shown(), QStringLiteral("kept in the pages"));
    }
};

QTEST_MAIN(tst_TextBuffer)
#include "tst_textbuffer.moc"
