/*
 * Exercises the TCP debug server link against real QTcpSocket clients on loopback. A DataHub
 * stores the decoded samples and a LinkKit::Console captures what the link prints. init builds a
 * fresh hub, console and link on a free port for every test function, and cleanup tears them down
 * in reverse, clients first. Tests open the link through openWithClients, which waits for
 * connected before adding clients one at a time, so a client's index in clients_ matches the
 * server's order of arrival. tickEcho queues outgoing bytes and waits until the console shows
 * them, which tells a test that a tick has run.
 */
#include "debugserver.h"
#include "linkkit.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <vector>

using LinkKit::kLong;
using LinkKit::Traffic;

// The TCP server link with real client sockets on the loopback interface.
class tst_DebugServer : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole test run, preparing the environment inside the temporary home_
    // directory.
    void initTestCase() { QVERIFY(LinkKit::prepareEnvironment(home_)); }

    void init()
    {
        // A fresh hub for each test function keeps samples from one test out of the next, so
        // effective_size counts only this test's lines.
        hub_.reset(new DataHub);
        hub_->set_size(10000);
        // If the named engine can't be selected, no line would decode, so the test stops here.
        QVERIFY(LinkKit::selectEngine(*hub_, "DureRidiv"));
        console_.reset(new LinkKit::Console(*hub_));
        link_.reset(new DebugServer);
        link_->set_datahub(hub_.get());
        // freePort yields 0 when it finds no port, and QVERIFY rejects that before the link is
        // given a port.
        port_ = LinkKit::freePort(QAbstractSocket::TcpSocket);
        QVERIFY(port_);
        link_->set_port(port_);
    }

    void cleanup()
    {
        // Clients go first so their sockets close while the server still exists. The link was
        // handed a raw pointer to the hub, so it is destroyed before the hub.
        clients_.clear();
        link_.reset();
        console_.reset();
        hub_.reset();
    }

    void defaults()
    {
        // A link built here rather than the one from init, so its values are the construction
        // defaults before set_port changes them.
        DebugServer link;
        QCOMPARE(link.property("port").toInt(), 1346);
        QCOMPARE(link.property("current_client_id").toInt(), 0);
        QCOMPARE(link.property("clients_number").toInt(), 0);
        QCOMPARE(link.property("connected").toBool(), false);
        // No client to select yet.
        QVERIFY(link.setProperty("current_client_id", 0));
        // With no clients connected, id 1 is out of range and is refused, so the id stays 0.
        link.set_current_client_id(1);
        QCOMPARE(link.current_client_id(), 0);
    }

    void onlyTheCurrentClientCounts_data()
    {
        // Each row names which of three clients is made current; -1 selects none.
        QTest::addColumn<int>("current");
        QTest::newRow("second of three") << 1;
        QTest::newRow("third of three") << 2;
        QTest::newRow("none") << -1;
    }

    void onlyTheCurrentClientCounts()
    {
        QFETCH(int, current);
        QVERIFY(openWithClients(3));
        // Only the first, accepted change may emit. The out-of-range id 3 below must leave both
        // the id and the signal count unchanged.
        QSignalSpy chosen(link_.get(), &DebugServer::current_client_id_chananged);
        link_->set_current_client_id(current);
        QCOMPARE(link_->current_client_id(), current);
        QCOMPARE(chosen.count(), 1);
        link_->set_current_client_id(3);
        QCOMPARE(link_->current_client_id(), current);
        QCOMPARE(chosen.count(), 1);

        // Each client sends a line that decodes to its own index, so a stored value shows which
        // client was read.
        for (int i = 0; i < 3; ++i)
            clients_[i]->write("c:" + QByteArray::number(i) + "\n");
        // The tick writes even without a current client, and shows the bytes as sent.
        // Two ticks after the clients wrote, the link has had every chance to read.
        QVERIFY(tickEcho("reply\n"));
        QVERIFY(tickEcho("again\n"));
        // One sample is stored only when a client is current. For example, with current 2 the
        // value 2.0 is stored and the lines from clients 0 and 1 add nothing.
        QCOMPARE(hub_->effective_size(), current >= 0 ? 1 : 0);
        if (current >= 0)
            QCOMPARE(LinkKit::newestValues(*hub_, 0, 1), QVector<float>{float(current)});
        // For a client that isn't current the expected size is 0, so the wait passes at once and
        // readAll shows that nothing reached it.
        for (int i = 0; i < 3; ++i) {
            const QByteArray expected = i == current ? "reply\nagain\n" : "";
            QTRY_COMPARE_WITH_TIMEOUT(clients_[i]->bytesAvailable(), qint64(expected.size()), kLong);
            QCOMPARE(clients_[i]->readAll(), expected);
        }

        // What the others sent was dropped, not left waiting: a client chosen now
        // delivers only what it sends from now on.
        const int next = (current + 2) % 3;
        // next is a different client: (1+2)%3 = 0, (2+2)%3 = 1, and with none current (-1+2)%3 =
        // 1. Its earlier line must not resurface, so only 7 is expected and the count grows by
        // exactly one.
        link_->set_current_client_id(next);
        clients_[next]->write("c:7\n");
        QTRY_COMPARE_WITH_TIMEOUT(LinkKit::newestValues(*hub_, 0, 1), QVector<float>{7}, kLong);
        QCOMPARE(hub_->effective_size(), current >= 0 ? 2 : 1);
    }

    void disconnectionRules_data()
    {
        // Each row gives the current index, the client that leaves and the index expected
        // afterwards. The current client leaving resets it to 0, a client before it shifts it down
        // by one, and a client after it leaves it unchanged.
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("leaving");
        QTest::addColumn<int>("expected");
        QTest::newRow("the current client leaves") << 1 << 1 << 0;
        QTest::newRow("a client before the current one leaves") << 2 << 0 << 1;
        QTest::newRow("a client after the current one leaves") << 1 << 2 << 1;
        QTest::newRow("the first client, current, leaves") << 0 << 0 << 0;
        QTest::newRow("no current client, one leaves") << -1 << 1 << -1;
    }

    void disconnectionRules()
    {
        QFETCH(int, current);
        QFETCH(int, leaving);
        QFETCH(int, expected);
        QVERIFY(openWithClients(3));
        link_->set_current_client_id(current);
        // Counting starts before the disconnect so the change it causes can't be missed.
        LinkKit::EmitCount counted(link_.get(), &DebugServer::clients_number_changed);
        clients_[leaving]->disconnectFromHost();
        // The server notices the disconnect asynchronously, hence the timed wait.
        QTRY_COMPARE_WITH_TIMEOUT(link_->clients_number(), 2, kLong);
        QTRY_VERIFY_WITH_TIMEOUT(counted.count() >= 1, kLong);
        QCOMPARE(link_->current_client_id(), expected);

        // The index follows the same client: its bytes still arrive.
        if (expected >= 0) {
            // Maps the surviving index back to clients_. For example, with current 2 and client 0
            // leaving, expected 1 is originally client 2, because indices after the leaver shift
            // down by one.
            const int original = expected < leaving ? expected : expected + 1;
            clients_[original]->write("c:" + QByteArray::number(original) + "\n");
            // One sample, because no other line was sent in this test function.
            QTRY_COMPARE_WITH_TIMEOUT(hub_->effective_size(), 1, kLong);
            QCOMPARE(LinkKit::newestValues(*hub_, 0, 1), QVector<float>{float(original)});
        }
    }

    void allClientsLeave()
    {
        QVERIFY(openWithClients(2));
        link_->set_current_client_id(1);
        // Both clients leave, the current one included.
        clients_[0]->disconnectFromHost();
        clients_[1]->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(link_->clients_number(), 0, kLong);
        // Sends go nowhere, but show as sent.
        hub_->out_buffer()->appendData("nobody\n");
        QTRY_VERIFY_WITH_TIMEOUT(console_->text().contains("nobody"), kLong);
        // With no clients, queued output is still echoed and the link stays connected, since it
        // goes on accepting clients below.
        QVERIFY(link_->connected());

        // A newcomer is client 0.
        QVERIFY(connectClients(1));
        // After the list emptied the newcomer has index 0, and it must be selected before its
        // sample is stored.
        link_->set_current_client_id(0);
        clients_.back()->write("c:9\n");
        QTRY_COMPARE_WITH_TIMEOUT(hub_->effective_size(), 1, kLong);
    }

    void closingDropsTheClients()
    {
        QVERIFY(openWithClients(2));
        // The counter is attached before close so the emission is counted wherever it happens.
        LinkKit::EmitCount connectedChanged(link_.get(), &DebugServer::connected_changed);
        link_->close();
        // close may return before the I/O thread has stopped, so the test waits for that before
        // checking state.
        QTRY_VERIFY_WITH_TIMEOUT(!link_->ioThreadRunning(), kLong);
        QVERIFY(!link_->connected());
        QTRY_VERIFY_WITH_TIMEOUT(connectedChanged.count() >= 1, kLong);
        QCOMPARE(link_->clients_number(), 0);
        // Every client socket must see the server drop it.
        for (const auto &client : clients_)
            QTRY_COMPARE_WITH_TIMEOUT(client->state(), QAbstractSocket::UnconnectedState, kLong);
    }

    void listenFailures_data()
    {
        QTest::addColumn<int>("port"); // 0: one the test holds
        QTest::addColumn<QString>("error");
        // A port of 0 in a row keeps port_, which the test then occupies. 70000 is above the
        // largest TCP port, 65535.
        QTest::newRow("port in use") << 0 << "DebugServer - The bound address is already in use";
        QTest::newRow("port out of range") << 70000 << "DebugServer - Invalid port: 70000";
    }

    void listenFailures()
    {
        QFETCH(int, port);
        QFETCH(QString, error);
        QTcpServer squatter;
        // Holding port_ makes the link's listen fail in the in-use row. In the out-of-range row it
        // does no harm.
        QVERIFY(squatter.listen(QHostAddress::Any, port_));
        if (port)
            link_->set_port(port);
        link_->open();
        // Waits for the error line, because connected never becomes true here.
        QTRY_VERIFY_WITH_TIMEOUT(console_->text().contains("DebugServer - "), kLong);
        QVERIFY(!link_->connected());
        // Open and ticking, though not listening, until closed.
        QVERIFY(tickEcho("unheard\n"));
        QVERIFY(link_->ioThreadRunning());
        const QStringList lines = console_->text().split('\n', Qt::SkipEmptyParts);
        // Exactly two console lines: first the listen error, then the echoed bytes.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).endsWith(error), qPrintable(lines.at(0)));
        link_->close();
        QTRY_VERIFY_WITH_TIMEOUT(!link_->ioThreadRunning(), kLong);
    }

    void openCloseCycles_data()
    {
        QTest::addColumn<Traffic>("traffic");
        QTest::newRow("idle") << Traffic::Idle;
        QTest::newRow("bytes flowing") << Traffic::Flowing;
        QTest::newRow("file being sent") << Traffic::FileSending;
    }

    // A client connects to every opening and, when bytes flow, writes on every tick.
    void openCloseCycles()
    {
        QFETCH(Traffic, traffic);
        QTcpSocket client;
        QTimer driver;
        // The driver runs on the test thread every 2 ms. While the link is open it reconnects an
        // unconnected client and writes a sample only in the Flowing case. It always drains what
        // the link sends so the socket's buffer doesn't fill.
        connect(&driver, &QTimer::timeout, &client, [&] {
            if (!link_->connected())
                return;
            if (client.state() == QAbstractSocket::UnconnectedState)
                client.connectToHost(QHostAddress::LocalHost, port_);
            else if (client.state() == QAbstractSocket::ConnectedState && traffic == Traffic::Flowing)
                client.write("s:1,2\n");
            client.readAll();
        });
        driver.start(2);
        // Runs 200 open/close cycles. Readiness needs a connected client except in the Idle case,
        // and an empty string means no cycle failed.
        const QString failure = LinkKit::openCloseCycles(*link_, *hub_, 200, traffic, [&] {
            return link_->connected() && (traffic == Traffic::Idle || link_->clients_number() > 0);
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // No line carrying the link's error prefix may appear over all the cycles.
        QCOMPARE(console_->count("DebugServer - "), 0);
    }

private:
    // Queues `bytes` and waits until a tick has written them and shown them as sent.
    bool tickEcho(const QByteArray &bytes)
    {
        // Matches on the trimmed text so the check doesn't depend on how the console shows the
        // trailing newline.
        hub_->out_buffer()->appendData(bytes);
        return QTest::qWaitFor([&] { return console_->text().contains(QString::fromUtf8(bytes.trimmed())); },
                               kLong);
    }

    bool connectClients(int count)
    {
        // Each new client must raise the server's count by exactly one before the next connects.
        // For example, with 1 already known, count 2 waits for 2 and then 3. The first timeout
        // returns false.
        const int before = link_->clients_number();
        for (int i = 0; i < count; ++i) {
            clients_.emplace_back(new QTcpSocket);
            clients_.back()->connectToHost(QHostAddress::LocalHost, port_);
            if (!clients_.back()->waitForConnected(kLong))
                return false;
            // One at a time: the list is in order of arrival.
            if (!QTest::qWaitFor([&] { return link_->clients_number() == before + i + 1; }, kLong))
                return false;
        }
        return true;
    }

    bool openWithClients(int count)
    {
        link_->open();
        // If the link never reports connected, the && stops before any client is attempted.
        return QTest::qWaitFor([this] { return link_->connected(); }, kLong) && connectClients(count);
    }

    QTemporaryDir home_;
    // 0 until init assigns a free port.
    quint16 port_ = 0;
    std::unique_ptr<DataHub> hub_;
    std::unique_ptr<LinkKit::Console> console_;
    std::unique_ptr<DebugServer> link_;
    // Owned client sockets; index i is the i-th client to connect since the last cleanup.
    std::vector<std::unique_ptr<QTcpSocket>> clients_;
};

QTEST_MAIN(tst_DebugServer)
#include "tst_debugserver.moc"
