/*
 * Exercises the UDP debug link with real QUdpSocket peers on loopback. init binds remote_ to a
 * port the system picks and makes that the link's remote port. The link's local port is a free one
 * that the test senders aim at. Samples land in a fresh DataHub and the link's messages in a
 * LinkKit::Console. Each test opens the link and waits for connected before sending, so datagrams
 * are not sent before the link reports connected.
 */
#include "debugudp.h"
#include "linkkit.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

#include <mutex>

using LinkKit::kLong;
using LinkKit::Traffic;

// The UDP link with real sockets on the loopback interface.
class tst_DebugUDP : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(LinkKit::prepareEnvironment(home_)); }

    void init()
    {
        hub_.reset(new DataHub);
        hub_->set_size(10000);
        QVERIFY(LinkKit::selectEngine(*hub_, "DureRidiv"));
        console_.reset(new LinkKit::Console(*hub_));
        remote_.reset(new QUdpSocket);
        // Port 0 lets the system choose; the port actually bound is then read back as the link's
        // remote port.
        QVERIFY(remote_->bind(QHostAddress(QHostAddress::LocalHost), 0));
        link_.reset(new DebugUDP);
        link_->set_datahub(hub_.get());
        link_->set_serverAddr("127.0.0.1");
        link_->set_port_remote(remote_->localPort());
        local_ = LinkKit::freePort(QAbstractSocket::UdpSocket);
        // freePort yields 0 on failure, which is caught before the link is given the port.
        QVERIFY(local_);
        link_->set_port_local(local_);
    }

    void cleanup()
    {
        // The link is destroyed before remote_ and before the hub it was handed a raw pointer to.
        link_.reset();
        remote_.reset();
        console_.reset();
        hub_.reset();
    }

    void defaults()
    {
        // A link built here, so these are construction defaults: ports 1346 remote and 1347 local,
        // and no server address.
        DebugUDP link;
        QCOMPARE(link.property("port_remote").toInt(), 1346);
        QCOMPARE(link.property("port_local").toInt(), 1347);
        QCOMPARE(link.property("serverAddr").toString(), QString());
        QCOMPARE(link.property("connected").toBool(), false);
    }

    // Each datagram is handed over whole: a line split over two datagrams still
    // reads as one sample.
    void datagramsFromAnySenderRepliesToTheRemote()
    {
        link_->open();
        QTRY_VERIFY_WITH_TIMEOUT(link_->connected(), kLong);
        QUdpSocket first, second;
        // Sends half a line alone. raw_count reaching 4 shows the datagram was taken in while no
        // sample can exist yet.
        QCOMPARE(first.writeDatagram("a:1,", QHostAddress::LocalHost, local_), qint64(4));
        QTRY_VERIFY_WITH_TIMEOUT(hub_->raw_count() == 4, kLong);
        QCOMPARE(first.writeDatagram("10\n", QHostAddress::LocalHost, local_), qint64(3));
        // A second sender's datagram is read as well; its complete line adds a second sample.
        QCOMPARE(second.writeDatagram("b:2,20\n", QHostAddress::LocalHost, local_), qint64(7));
        QTRY_COMPARE_WITH_TIMEOUT(hub_->effective_size(), 2, kLong);
        // The second argument picks the field. Field 0 holds 1 and 2 and field 1 holds 10 and 20,
        // in order of arrival.
        QCOMPARE(LinkKit::newestValues(*hub_, 0, 2), (QVector<float>{1, 2}));
        QCOMPARE(LinkKit::newestValues(*hub_, 1, 2), (QVector<float>{10, 20}));

        // Outgoing bytes go only to the configured remote, sent from the local port, and never
        // back to the senders.
        hub_->out_buffer()->appendData("reply");
        QTRY_VERIFY_WITH_TIMEOUT(remote_->hasPendingDatagrams(), kLong);
        const QNetworkDatagram reply = remote_->receiveDatagram();
        QCOMPARE(reply.data(), QByteArray("reply"));
        QCOMPARE(reply.senderPort(), int(local_));
        QTRY_VERIFY_WITH_TIMEOUT(console_->text().contains("reply"), kLong);
        QVERIFY(!first.hasPendingDatagrams());
        QVERIFY(!second.hasPendingDatagrams());
        // No message naming the link means no error was reported.
        QCOMPARE(console_->count("DebugUDP"), 0);
    }

    // Bursts sent flat out reach the store whole and in order, while the link decodes
    // between its reads. Each burst fits the smallest receive buffer a system grants
    // (about 200 KiB), so that nothing here depends on how soon the link is scheduled.
    void burstsArriveWholeInOrder()
    {
        // 25 bursts of 200 datagrams, each a short line plus 200 spaces, about 41 KB of payload
        // per burst.
        constexpr int kBursts = 25, kBurst = 200;
        link_->open();
        QTRY_VERIFY_WITH_TIMEOUT(link_->connected(), kLong);
        QUdpSocket sender;
        QVector<float> expected;
        for (int burst = 0; burst < kBursts; ++burst) {
            for (int i = 0; i < kBurst; ++i) {
                const int n = expected.size();
                // n is the count already sent, so the values run 0, 1, 2 and so on, and expected
                // doubles as an order check.
                const QByteArray datagram = "n:" + QByteArray::number(n) + '\n' + QByteArray(200, ' ');
                // The only refusal on loopback is a full send queue.
                QElapsedTimer clock;
                clock.start();
                // A refused write is retried until it goes through, and the test fails once kLong
                // ms have passed.
                while (sender.writeDatagram(datagram, QHostAddress::LocalHost, local_) < 0)
                    QVERIFY(clock.elapsed() < kLong);
                expected.append(float(n));
            }
            // Waiting for each burst to be stored before sending the next keeps at most one burst
            // queued in the receive buffer.
            QTRY_COMPARE_WITH_TIMEOUT(hub_->effective_size(), expected.size(), kLong);
        }
        // All 5000 values are compared at once, in order.
        QCOMPARE(LinkKit::newestValues(*hub_, 0, expected.size()), expected);
    }

    void bindFailures_data()
    {
        QTest::addColumn<bool>("occupied");
        QTest::addColumn<int>("remotePort");
        QTest::addColumn<QString>("error");
        // occupied binds the link's local port first. A nonzero remotePort replaces the remote
        // port, and 65536 is one past the largest port.
        QTest::newRow("local port in use") << true << 0 << "DDebugUDP - The bound address is already in use";
        QTest::newRow("remote port out of range") << false << 65536 << "DDebugUDP - Invalid port: 65536";
    }

    // Connected at first, then the error, then closed.
    void bindFailures()
    {
        QFETCH(bool, occupied);
        QFETCH(int, remotePort);
        QFETCH(QString, error);
        QUdpSocket squatter;
        if (occupied)
            QVERIFY(squatter.bind(QHostAddress(QHostAddress::AnyIPv4), local_));
        if (remotePort)
            link_->set_port_remote(remotePort);
        // Recorded as they happen, on the I/O thread.
        std::mutex mutex;
        QList<bool> states;
        // DirectConnection records each change at once on the emitting thread, and the mutex
        // guards the list while the test thread reads it.
        connect(
            link_.get(), &DebugUDP::connected_changed, this,
            [&] {
                std::lock_guard<std::mutex> lock(mutex);
                states.append(link_->connected());
            },
            Qt::DirectConnection);
        link_->open();
        // After a bind failure the I/O thread stops without a close, so waiting for that is
        // enough.
        QTRY_VERIFY_WITH_TIMEOUT(!link_->ioThreadRunning(), kLong);
        // Taking the lock waits out any emission still under way before the list is read.
        std::lock_guard<std::mutex> lock(mutex);
        QCOMPARE(states, (QList<bool>{true, false}));
        const QStringList lines = console_->text().split('\n', Qt::SkipEmptyParts);
        // One line only: the error. Nothing was queued that could be echoed.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.at(0).endsWith(error), qPrintable(lines.at(0)));
    }

    void openCloseCycles_data()
    {
        QTest::addColumn<Traffic>("traffic");
        QTest::newRow("idle") << Traffic::Idle;
        QTest::newRow("bytes flowing") << Traffic::Flowing;
        QTest::newRow("file being sent") << Traffic::FileSending;
    }

    void openCloseCycles()
    {
        QFETCH(Traffic, traffic);
        QUdpSocket sender;
        QTimer feeder;
        // Every 2 ms, sends a sample line in the Flowing case and empties remote_ so the link's
        // replies don't pile up.
        connect(&feeder, &QTimer::timeout, &sender, [&] {
            if (traffic == Traffic::Flowing)
                sender.writeDatagram("s:1,2\n", QHostAddress::LocalHost, local_);
            while (remote_->hasPendingDatagrams())
                remote_->receiveDatagram();
        });
        feeder.start(2);
        const QString failure =
            LinkKit::openCloseCycles(*link_, *hub_, 200, traffic, [this] { return link_->connected(); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(console_->count("DebugUDP"), 0);
    }

private:
    QTemporaryDir home_;
    // The link's local port, where the test senders aim; 0 until init.
    quint16 local_ = 0;
    std::unique_ptr<DataHub> hub_;
    std::unique_ptr<LinkKit::Console> console_;
    // The peer the link sends to, bound on loopback.
    std::unique_ptr<QUdpSocket> remote_;
    std::unique_ptr<DebugUDP> link_;
};

QTEST_MAIN(tst_DebugUDP)
#include "tst_debugudp.moc"
