/*
 * Tests what ReplyMatcher keeps between feed() calls while unmatched noise streams in, and which
 * single rules make setRules() leave the matcher inactive. A local helper builds a one-rule set in
 * which only the match kind and pattern vary.
 */
#include "replymatcher.h"

#include <QtTest>

namespace {

ReplyRule rule(ReplyRule::Match match, const QString &pattern)
{
    // The reply is fixed at "ok" because none of these tests reads a reply.
    ReplyRule r;
    r.match = match;
    r.pattern = pattern;
    r.reply = QStringLiteral("ok");
    return r;
}

} // namespace

// What the matcher keeps between reads; the replies themselves are tested at a real
// peer with the links.
class tst_ReplyMatcher : public QObject
{
    Q_OBJECT

private slots:
    void carriedBytesStayBounded_data()
    {
        QTest::addColumn<int>("match");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("maxCarried");
        // A partial needle at the end of a read is at most one byte shorter than the needle.
        // "PING" has 4 bytes, so at most 3 are kept, and the hex pattern is 3 bytes, so at most 2
        // are kept.
        QTest::newRow("text keeps what could begin its needle")
            << int(ReplyRule::Match::Text) << "PING" << QByteArray() << 3;
        QTest::newRow("hex likewise") << int(ReplyRule::Match::Hex) << "01 03 00" << QByteArray() << 2;
        QTest::newRow("regex with no partial match keeps nothing")
            << int(ReplyRule::Match::Regex) << "SET \\d+;" << QByteArray() << 0;
        // The start "A" opens a match that the x's keep alive through [^B]*, yet the bytes carried
        // must still stop at ReplyMatcher::kWindow.
        QTest::newRow("regex that could still complete keeps the window")
            << int(ReplyRule::Match::Regex) << "A[^B]*B" << QByteArray("A") << ReplyMatcher::kWindow;
    }

    void carriedBytesStayBounded()
    {
        QFETCH(int, match);
        QFETCH(QString, pattern);
        QFETCH(QByteArray, start);
        QFETCH(int, maxCarried);
        ReplyMatcher matcher;
        matcher.setRules({rule(ReplyRule::Match(match), pattern)}, QStringLiteral("UTF-8"));
        QVERIFY(matcher.active());
        // The start is fed once before the noise, so a row can leave a partial match open. An
        // empty start feeds nothing.
        matcher.feed(start.constData(), start.size(), 0);
        const QByteArray noise(1000, 'x');
        for (int i = 0; i < 100; ++i) {
            // The noise never matches, so every read must return nothing. The bound is checked
            // after each of 100 reads of 1000 bytes, so any carried bytes that kept growing would
            // pass it.
            QVERIFY(matcher.feed(noise.constData(), noise.size(), i).isEmpty());
            QVERIFY2(matcher.carried() <= maxCarried, qPrintable(QString::number(matcher.carried())));
        }
    }

    void unusableRulesAreInactive_data()
    {
        QTest::addColumn<int>("match");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("empty text") << int(ReplyRule::Match::Text) << "";
        QTest::newRow("hex without digits") << int(ReplyRule::Match::Hex) << "zz";
        QTest::newRow("broken regex") << int(ReplyRule::Match::Regex) << "(";
        // x* succeeds on zero bytes, so like an empty text needle it cannot mark where a request
        // ends.
        QTest::newRow("regex matching nothing at all") << int(ReplyRule::Match::Regex) << "x*";
    }

    void unusableRulesAreInactive()
    {
        QFETCH(int, match);
        QFETCH(QString, pattern);
        ReplyMatcher matcher;
        matcher.setRules({rule(ReplyRule::Match(match), pattern)}, QStringLiteral("UTF-8"));
        QVERIFY(!matcher.active());
    }
};

QTEST_GUILESS_MAIN(tst_ReplyMatcher)
#include "tst_replymatcher.moc"
