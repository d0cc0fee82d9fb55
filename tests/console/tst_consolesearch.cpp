/*
 * Tests console search in two layers: the pure matchers in ConsoleMatch, given strings directly,
 * and ConsoleSearch running over the document that a TextBuffer renders into a TextEditHost. For
 * each test function, init builds fresh objects, and the buffer and the search share the host's
 * document. Integration tests push raw chunks through feed, then call showNewest to render the
 * document and wait for the search to catch up, and only then set a query. Results are read
 * through count, current and current_start, and through currentText, which slices the current
 * match out of the plain text.
 */
#include "consolematch.h"
#include "consolesearch.h"
#include "textbuffer.h"
#include "textedithost.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

using ConsoleMatch::Span;
using Spans = QVector<Span>;
using Chunks = QList<QByteArray>;

// Registering these aliases lets addColumn and QFETCH carry span lists and chunk lists as
// data-driven test columns.
Q_DECLARE_METATYPE(Spans)
Q_DECLARE_METATYPE(Chunks)

namespace QTest {
// Prints a span list as "start+length " pairs so a failed QCOMPARE shows readable values; for
// example, {{3, 5}} prints as "3+5 ". QTest releases the returned string with delete[], which is
// why qstrdup is used.
template <> char *toString(const Spans &spans)
{
    QByteArray text;
    for (const Span &s : spans)
        text += QByteArray::number(s.start) + '+' + QByteArray::number(s.length) + ' ';
    return qstrdup(text.constData());
}
} // namespace QTest

namespace {

// Every append uses this one fixed arrival time, so the rendered output never depends on the
// clock.
const QDateTime kArrival(QDate(2024, 5, 6), QTime(12, 34, 56, 789));

} // namespace

class tst_ConsoleSearch : public QObject
{
    Q_OBJECT

    QTemporaryDir home_;
    // init recreates these for each test function and cleanup destroys them; buffer_ and search_
    // both work on host_'s document.
    std::unique_ptr<TextEditHost> host_;
    std::unique_ptr<TextBuffer> buffer_;
    std::unique_ptr<ConsoleSearch> search_;

    // Appends each chunk as a separate read, so chunk boundaries stand for read boundaries, such
    // as a character split across two reads.
    void feed(const Chunks &chunks)
    {
        for (const QByteArray &chunk : chunks)
            buffer_->AppendText(chunk, kArrival, false);
    }

    // What the console does when it follows new data: the document is rebuilt from the
    // newest pages; the search catches up on the next turn of the event loop.
    void showNewest()
    {
        buffer_->text();
        // QTRY_VERIFY keeps processing events while it polls, which lets the search's deferred
        // update run; it fails the test if upToDate never turns true within its timeout.
        QTRY_VERIFY(search_->upToDate());
    }

    // The current match as text, taken from current_start up to current_end in the document's
    // plain text.
    QString currentText() const
    {
        const QString text = host_->document()->toPlainText();
        return text.mid(search_->current_start(), search_->current_end() - search_->current_start());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // HOME points at the temporary directory for the whole run, so anything the console
        // classes resolve under HOME lands in a directory that goes away with the test object.
        qputenv("HOME", home_.path().toUtf8());
    }

    void init()
    {
        host_ = std::make_unique<TextEditHost>();
        QVERIFY(host_->isValid());
        buffer_ = std::make_unique<TextBuffer>();
        buffer_->set_doc(host_->doc());
        search_ = std::make_unique<ConsoleSearch>();
        search_->set_document(host_->doc());
        // The search must be active before a query counts anything; inactiveSearchFindsNothing
        // shows that an inactive search reports zero.
        search_->set_active(true);
    }

    void cleanup()
    {
        // Torn down in reverse order of creation, so the search and the buffer go before the host
        // whose document they were given.
        search_.reset();
        buffer_.reset();
        host_.reset();
    }

    void parseHexQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("bytes");
        // Pairs may be spaced, packed or separated by tabs, in either case. A space inside a pair,
        // an odd digit count, a non-hex digit, a 0x prefix and blank input all fail.
        QTest::newRow("spaced") << "AA 55" << true << QByteArray("\xAA\x55");
        QTest::newRow("packed lower case") << "aa55" << true << QByteArray("\xAA\x55");
        QTest::newRow("mixed spacing") << " 0a\t0B 1c2d " << true << QByteArray("\x0A\x0B\x1C\x2D");
        QTest::newRow("odd digit") << "AA 5" << false << QByteArray();
        QTest::newRow("pair split by a space") << "A A" << false << QByteArray();
        QTest::newRow("not hex") << "AG" << false << QByteArray();
        QTest::newRow("prefix") << "0xAA" << false << QByteArray();
        QTest::newRow("empty") << "  " << false << QByteArray();
    }

    void parseHexQuery()
    {
        QFETCH(QString, query);
        QFETCH(bool, valid);
        QFETCH(QByteArray, bytes);
        QByteArray parsed;
        QCOMPARE(ConsoleMatch::parseHexQuery(query, &parsed), valid);
        // A failed parse must leave the output empty as well as return false.
        QCOMPARE(parsed, bytes);
    }

    void findText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<Spans>("spans");
        // Spans are in UTF-16 units of the text: "Ok ok OK" gives starts 0, 3 and 6, each of
        // length 2, and only the match at 3 survives a case-sensitive search.
        QTest::newRow("any case") << "Ok ok OK"
                                  << "ok" << false << Spans{{0, 2}, {3, 2}, {6, 2}};
        QTest::newRow("exact case") << "Ok ok OK"
                                    << "ok" << true << Spans{{3, 2}};
        // "aaaaa" with "aa" gives {0,2} and {2,2}: the scan resumes after each match, so index 1
        // is never a start and the last lone "a" is left over.
        QTest::newRow("no overlap") << "aaaaa"
                                    << "aa" << false << Spans{{0, 2}, {2, 2}};
        // A match may cross a line break: "d\ns" covers index 2 to 4.
        QTest::newRow("across lines") << "end\nstart"
                                      << "d\ns" << false << Spans{{2, 3}};
        QTest::newRow("chinese") << QStringLiteral("温度=25\n温度=26") << QStringLiteral("温度") << false
                                 << Spans{{0, 2}, {6, 2}};
        // The emoji is a surrogate pair, so each match is 2 long. With a at 0, the emoji at 1..2
        // and b at 3, the second match starts at 4.
        QTest::newRow("surrogate pair")
            << QStringLiteral("a😀b😀") << QStringLiteral("😀") << false << Spans{{1, 2}, {4, 2}};
        QTest::newRow("none") << "abc"
                              << "x" << false << Spans{};
        // An empty query yields no spans, not a match at every position.
        QTest::newRow("empty query") << "abc"
                                     << "" << false << Spans{};
    }

    void findText()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(bool, caseSensitive);
        QFETCH(Spans, spans);
        // The last argument, 100, caps how many spans are returned; countingStopsAtTheLimit checks
        // this cap.
        QCOMPARE(
            ConsoleMatch::findText(text, query, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive, 100),
            spans);
    }

    void findBytes_data()
    {
        QTest::addColumn<QString>("dump");
        QTest::addColumn<QString>("query");
        QTest::addColumn<Spans>("spans");
        // Spans refer to the dump text, not to the bytes: "AA" starts at 3, and "AA 55" is 5
        // characters long.
        QTest::newRow("in a line") << "01 AA 55 02 "
                                   << "aa55" << Spans{{3, 5}};
        // The span runs over the line break: "AA \n55" is 6 characters from index 3.
        QTest::newRow("across a line end") << "01 AA \n55 02 "
                                           << "AA 55" << Spans{{3, 6}};
        // Timestamp prefixes between dump lines are skipped. "AA" sits at 19, after the newline,
        // the 14-character stamp and "01 ". The span ends after "55" at index 39, so its length is
        // 21.
        QTest::newRow("across a stamp") << "\n[12:34:56.789] 01 AA \n[12:34:56.790] 55 "
                                        << "AA55" << Spans{{19, 21}};
        // A line that is not hex dump breaks the byte sequence, so nothing matches.
        QTest::newRow("status line between") << "AA \nclosed\n55 "
                                             << "AA55" << Spans{};
        // Digits must line up as whole pairs; here the wanted digits only occur straddling pair
        // boundaries.
        QTest::newRow("pairs only, not halves") << "0A A5 50 "
                                                << "AA55" << Spans{};
        // A four-digit run with no separator is not read as two bytes.
        QTest::newRow("word of four digits") << "AA55 "
                                             << "AA55" << Spans{};
        QTest::newRow("no overlap") << "AA AA AA "
                                    << "AA AA" << Spans{{0, 5}};
        QTest::newRow("single byte, many") << "7E 00 7E "
                                           << "7e" << Spans{{0, 2}, {6, 2}};
    }

    void findBytes()
    {
        QFETCH(QString, dump);
        QFETCH(QString, query);
        QFETCH(Spans, spans);
        QByteArray bytes;
        QVERIFY(ConsoleMatch::parseHexQuery(query, &bytes));
        QCOMPARE(ConsoleMatch::findBytes(dump, bytes, 100), spans);
    }

    void countingStopsAtTheLimit()
    {
        // Each case offers fifty one-character matches, and both matchers stop once the limit of 7
        // is reached.
        QCOMPARE(ConsoleMatch::findText(QString(50, 'a'), "a", Qt::CaseInsensitive, 7).size(), 7);
        QCOMPARE(ConsoleMatch::findBytes(QString("00 ").repeated(50), QByteArray(1, 0), 7).size(), 7);
    }

    // Multi-byte characters cut between two reads are whole in the console, and so
    // are found.
    void splitCharactersAreFound_data()
    {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<QString>("query");
        // Each chunk boundary falls inside a character's byte sequence, and each encoding puts two
        // occurrences of the query into the feed.
        QTest::newRow("gbk") << "GBK" << Chunks{"T=1 \xce\xc2", "\xb6\xc8 T=2 \xce", "\xc2\xb6\xc8\n"}
                             << QStringLiteral("温度");
        QTest::newRow("utf-8") << "UTF-8"
                               << Chunks{"T=1 \xe6\xb8\xa9\xe5", "\xba\xa6 T=2 \xe6\xb8",
                                         "\xa9\xe5\xba\xa6\n"}
                               << QStringLiteral("温度");
    }

    void splitCharactersAreFound()
    {
        QFETCH(QString, encoder);
        QFETCH(Chunks, chunks);
        QFETCH(QString, query);
        buffer_->set_encoder(encoder);
        // Without timestamps, no stamp text comes between the parts of a line.
        buffer_->set_if_show_time(false);
        feed(chunks);
        showNewest();
        search_->set_query(query);
        QCOMPARE(search_->count(), 2);
        // The first match becomes current right after set_query and reads back as the whole query,
        // which shows the split bytes were joined.
        QCOMPARE(currentText(), query);
    }

    void hexViewFindsBytesAcrossReads()
    {
        buffer_->set_if_show_hex(true);
        search_->set_hex(true);
        // The first AA 55 pair is split across the first two reads; the second pair arrives whole
        // in the third read.
        feed({"\x01\xAA", "\x55\x02", "\xAA\x55"});
        showNewest();
        search_->set_query("aa 55");
        QVERIFY(search_->valid());
        QCOMPARE(search_->count(), 2);
        // Only the ends are checked, because text between the two pairs, such as a separator or
        // line break, can lie inside the span.
        QVERIFY(currentText().startsWith("AA"));
        QVERIFY(currentText().endsWith("55"));

        // An odd digit count makes the query invalid, which clears both the results and the
        // current index.
        search_->set_query("AA 5");
        QVERIFY(!search_->valid());
        QCOMPARE(search_->count(), 0);
        QCOMPARE(search_->current(), -1);
    }

    void caseChoice()
    {
        buffer_->set_if_show_time(false);
        feed({"Error error ERROR\n"});
        showNewest();
        search_->set_query("error");
        QCOMPARE(search_->count(), 3);
        search_->set_case_sensitive(true);
        QCOMPARE(search_->count(), 1);
        // In "Error error ERROR", only the "error" at index 6 matches case-sensitively.
        QCOMPARE(search_->current_start(), 6);
    }

    void stepsWrapRound()
    {
        buffer_->set_if_show_time(false);
        feed({"a1 a2 a3\n"});
        showNewest();
        QSignalSpy moved(search_.get(), &ConsoleSearch::moved);
        search_->set_query("a");
        QCOMPARE(search_->current(), 0);
        // Matches lie at 0, 3 and 6. previous from 0 wraps to the last match, index 2; the two
        // nexts then go from 2 to 0 and from 0 to 1.
        search_->previous();
        QCOMPARE(search_->current(), 2);
        search_->next();
        search_->next();
        QCOMPARE(search_->current(), 1);
        QCOMPARE(currentText(), "a");
        // Four moved signals: one for each of the three steps, plus one for the new query.
        QCOMPARE(moved.count(), 4);
    }

    void newQueryStartsAtTheOrigin()
    {
        buffer_->set_if_show_time(false);
        feed({"ab ab ab\n"});
        showNewest();
        // Matches of "ab" start at 0, 3 and 6; with the origin at 4, the first one at or after it,
        // at offset 6, becomes current.
        search_->set_origin(4);
        search_->set_query("ab");
        QCOMPARE(search_->current_start(), 6);
        search_->set_origin(8);
        // "b" occurs at 1, 4 and 7, none at or after 8, so current wraps round to the first match.
        search_->set_query("b");
        QCOMPARE(search_->current(), 0);
    }

    // The current match is the same text after the document is rebuilt for new data,
    // though other matches arrived and older text was trimmed above it.
    void newDataKeepsTheCurrentMatch()
    {
        buffer_->set_max_size(0); // shows the newest 512 characters
        feed({QByteArray(100, '=')});
        for (int i = 0; i < 8; ++i)
            feed({QByteArray("reading ") + QByteArray::number(i) + " OK\n"});
        showNewest();
        search_->set_query("OK");
        QCOMPARE(search_->count(), 8);
        // Two steps from match 0 land on the third match, the "OK" of "reading 2".
        search_->next();
        search_->next();
        const int before = search_->current_start();
        const QString line = host_->document()->findBlock(before).text();
        QVERIFY2(line.contains("reading 2"), qPrintable(line));

        for (int i = 8; i < 11; ++i)
            feed({QByteArray("reading ") + QByteArray::number(i) + " OK\n"});
        // Three more lines push the start of the rebuilt document past the filler.
        showNewest();
        QVERIFY(!host_->document()->toPlainText().contains(QString(100, '=')));
        // "reading 0" lost its "OK" to the trim; three new ones arrived.
        QCOMPARE(search_->count(), 10);
        QVERIFY(search_->current() >= 0);
        // After the rebuild, the current match is found again on the same line, rather than kept
        // at the same index or offset.
        QCOMPARE(host_->document()->findBlock(search_->current_start()).text(), line);
        search_->next();
        // The order of matches is kept too: the next one is on the following line.
        QVERIFY(host_->document()->findBlock(search_->current_start()).text().contains("reading 3"));
    }

    void droppedTextLosesItsMatch()
    {
        // With a two-entry list and the newest-only view, twelve 100-character lines push "needle"
        // out of the shown document.
        buffer_->set_list_size(2);
        buffer_->set_max_size(0);
        feed({"needle\n"});
        showNewest();
        search_->set_query("needle");
        QCOMPARE(search_->count(), 1);
        QCOMPARE(search_->current(), 0);

        QSignalSpy results(search_.get(), &ConsoleSearch::results_changed);
        for (int i = 0; i < 12; ++i)
            feed({QByteArray(100, '-') + '\n'});
        showNewest();
        // Losing the match must be announced through results_changed.
        QVERIFY(results.count() > 0);
        QCOMPARE(search_->count(), 0);
        QCOMPARE(search_->current(), -1);
        QCOMPARE(search_->current_start(), -1);
        // With no matches, stepping keeps current at -1 instead of wrapping.
        search_->next();
        QCOMPARE(search_->current(), -1);
    }

    void inactiveSearchFindsNothing()
    {
        buffer_->set_if_show_time(false);
        feed({"abc\n"});
        showNewest();
        search_->set_query("b");
        QCOMPARE(search_->count(), 1);
        search_->set_active(false);
        QCOMPARE(search_->count(), 0);
        feed({"bbb\n"});
        showNewest();
        QCOMPARE(search_->count(), 0);
        search_->set_active(true);
        // Reactivating searches the whole document again, including text that arrived while
        // inactive: one "b" in "abc" plus three in "bbb".
        QCOMPARE(search_->count(), 4);
    }
};

QTEST_MAIN(tst_ConsoleSearch)
#include "tst_consolesearch.moc"
