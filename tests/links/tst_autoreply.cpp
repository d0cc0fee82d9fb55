/*
 * Tests the hub's automatic replies over a real TCP client link. Each test listens with a loopback
 * QTcpServer, opens a DebugClient against it and uses the accepted socket as the device's side.
 * init builds a fresh hub, engine, console and link for every test, and cleanup destroys the link
 * before the peer and hub. Rules are QVariantMaps handed to set_rules with an encoding name;
 * replies are read at the peer, and rate, delay and echo behaviour are checked with wall clocks.
 */
#include "debugclient.h"
#include "linkkit.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

using LinkKit::kLong;

namespace {

QVariantMap rule(const QString &match, const QString &pattern, const QString &reply, bool replyHex = false)
{
    // Every rule starts enabled at per_second 100; rows change single keys through with().
    return QVariantMap{{"on", true},     {"match", match},        {"pattern", pattern},
                       {"reply", reply}, {"reply_hex", replyHex}, {"per_second", 100}};
}

QVariantMap with(QVariantMap map, const QString &key, const QVariant &value)
{
    // The map arrives by value, so the copy is changed and returned and the caller's rule stays as
    // it was.
    map.insert(key, value);
    return map;
}

// Every row ends with this exchange, so a row expecting no reply knows when the link
// has seen everything before it.
const QVariantMap kEndRule = rule("text", "END", "<done>");

} // namespace

// Automatic replies of a real TCP client link to a peer on the loopback interface.
class tst_AutoReply : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(LinkKit::prepareEnvironment(home_)); }

    void init()
    {
        hub_.reset(new DataHub);
        QVERIFY(LinkKit::selectEngine(*hub_, "DureRidiv"));
        console_.reset(new LinkKit::Console(*hub_));
        link_.reset(new DebugClient);
        link_->set_datahub(hub_.get());
        // The port is chosen by the system and handed to the link before any test opens it.
        QVERIFY(server_.listen(QHostAddress::LocalHost));
        link_->set_serverAddr("127.0.0.1");
        link_->set_port(server_.serverPort());
    }

    void cleanup()
    {
        // The link goes first, since it holds a pointer to the hub; the accepted peer socket goes
        // before the server closes.
        link_.reset();
        peer_.reset();
        server_.close();
        console_.reset();
        hub_.reset();
    }

    void repliesAtThePeer_data()
    {
        QTest::addColumn<QVariantList>("rules");
        QTest::addColumn<QByteArrayList>("writes");
        QTest::addColumn<QByteArray>("expected");

        // The reply is written without check bytes; the checksum key makes the expected reply end
        // with two added bytes.
        QTest::newRow("modbus request answered with its CRC")
            << QVariantList{with(rule("hex", "01 03 00 0A 00 02 E4 09", "01 03 04 00 2A 00 07", true),
                                 "checksum", "crc16-modbus")}
            << QByteArrayList{QByteArray::fromHex("01 03 00 0A 00 02 E4 09")}
            << QByteArray::fromHex("01 03 04 00 2A 00 07") + "\x9A\x39";
        // Escapes in pattern and reply are backslash sequences that the rule turns into CR and LF,
        // and the match has to span both writes.
        QTest::newRow("match split across two writes")
            << QVariantList{rule("text", "PING\\r\\n", "PONG\\r\\n")} << QByteArrayList{"xxPI", "NG\r\nyy"}
            << QByteArray("PONG\r\n");
        // \1 and \2 stand for the captures. The second match completes only with the second write:
        // "SET dir=" then "7;" gives "OK dir 7\n".
        QTest::newRow("regular expression captures")
            << QVariantList{rule("regex", "SET (\\w+)=(\\d+);", "OK \\1 \\2\\n")}
            << QByteArrayList{"noise SET speed=42; SET dir=", "7;"} << QByteArray("OK speed 42\nOK dir 7\n");
        // In a hex reply a capture goes in as its bytes: "02 \1 03" with capture "ab" gives 0x02,
        // 'a', 'b', 0x03.
        QTest::newRow("capture bytes into a hex reply")
            << QVariantList{rule("regex", "ID=(\\w+)\\n", "02 \\1 03", true)} << QByteArrayList{"ID=ab\n"}
            << QByteArray("\x02"
                          "ab\x03");
        // Position 0 answers with the first rule only, and the later lone "A" matches only the
        // second rule.
        QTest::newRow("first rule wins at one position")
            << QVariantList{rule("text", "AB", "first"), rule("text", "A", "second")}
            << QByteArrayList{"AB A"} << QByteArray("firstsecond");
        QTest::newRow("disabled rule stays quiet")
            << QVariantList{with(rule("text", "PING", "PONG"), "on", false)} << QByteArrayList{"PING"}
            << QByteArray();
        // Ten matches arriving together at per_second 3 give three replies.
        QTest::newRow("rate limit") << QVariantList{with(rule("text", "A", "a"), "per_second", 3)}
                                    << QByteArrayList{"AAAAAAAAAA"} << QByteArray("aaa");
    }

    void repliesAtThePeer()
    {
        QFETCH(QVariantList, rules);
        QFETCH(QByteArrayList, writes);
        QFETCH(QByteArray, expected);
        // Appended last, so it never takes precedence over the row's own rules at a position.
        rules.append(kEndRule);
        hub_->auto_reply()->set_rules(rules, "UTF-8");
        connectPeer();

        for (const QByteArray &bytes : writes) {
            peer_->write(bytes);
            // Each write is flushed to the socket before the pause that follows it.
            QVERIFY(peer_->waitForBytesWritten(kLong));
            // Separate reads on the link's side.
            QTest::qWait(100);
        }
        peer_->write("END");
        QByteArray received;
        // The condition is re-evaluated on every poll, so bytes arriving across several polls add
        // up in received.
        QTRY_VERIFY_WITH_TIMEOUT((received += peer_->readAll()).endsWith("<done>"), kLong);
        // An exact comparison, so any extra reply, even one past the rate limit, fails the row.
        QCOMPARE(received, expected + "<done>");
    }

    // The console shows a reply among the sent data, as it shows any send.
    void repliesShowAsSent()
    {
        hub_->auto_reply()->set_rules({rule("text", "hello", "world")}, "UTF-8");
        connectPeer();
        peer_->write("hello");
        // Delivery at the peer is confirmed first, so the next check is only about what the
        // console shows.
        QTRY_VERIFY_WITH_TIMEOUT(peer_->bytesAvailable() >= 5, kLong);
        QTRY_VERIFY_WITH_TIMEOUT(console_->text().contains("world"), kLong);
    }

    // A rule answering its own echo stops at its rate instead of talking with itself.
    void echoLoopEndsAtTheRateLimit()
    {
        hub_->auto_reply()->set_rules({with(rule("text", "A", "A"), "per_second", 2)}, "UTF-8");
        connectPeer();
        QByteArray received;
        QElapsedTimer clock;
        clock.start();
        peer_->write("A");
        // The peer echoes everything, as a device in loop-back would.
        while (clock.elapsed() < 1500) {
            if (peer_->waitForReadyRead(50)) {
                const QByteArray bytes = peer_->readAll();
                received += bytes;
                peer_->write(bytes);
            }
        }
        // The reply to the test's "A" and one reply to its echo; the echo of that second reply
        // finds the rule at its rate of 2.
        QCOMPARE(received, QByteArray("AA"));
        // Rule 0 shows one suppressed match, the one that ended the loop.
        QCOMPARE(hub_->auto_reply()->suppressed(0), 1);
    }

    void delayedReplyWaits()
    {
        hub_->auto_reply()->set_rules({with(rule("text", "Q", "R"), "delay_ms", 400)}, "UTF-8");
        connectPeer();
        QElapsedTimer clock;
        clock.start();
        peer_->write("Q");
        QTRY_VERIFY_WITH_TIMEOUT(peer_->bytesAvailable() >= 1, kLong);
        // Timing starts before the write, so the elapsed time includes transport as well as
        // delay_ms; only the lower bound is checked.
        QVERIFY(clock.elapsed() >= 400);
        QCOMPARE(peer_->readAll(), QByteArray("R"));
    }

private:
    void connectPeer()
    {
        link_->open();
        // Both sides are awaited: the server's queued connection, then the link's own connected
        // flag.
        QTRY_VERIFY_WITH_TIMEOUT(server_.hasPendingConnections(), kLong);
        peer_.reset(server_.nextPendingConnection());
        QTRY_VERIFY_WITH_TIMEOUT(link_->connected(), kLong);
    }

    QTemporaryDir home_;
    QTcpServer server_;
    std::unique_ptr<QTcpSocket> peer_;
    std::unique_ptr<DataHub> hub_;
    std::unique_ptr<LinkKit::Console> console_;
    std::unique_ptr<DebugClient> link_;
};

QTEST_MAIN(tst_AutoReply)
#include "tst_autoreply.moc"
