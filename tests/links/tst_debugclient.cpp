/*
 * Tests the DebugClient TCP link end to end on the loopback interface. It covers banner and send
 * order, error lines for failed connections, sends while a connection is pending, loss under
 * flood, and repeated open and close. Each test gets a fresh hub with a 10000-sample store, the
 * "DureRidiv" engine, a console and a link with banner "plot0". Where a test needs a full listen
 * backlog or writes as fast as the kernel takes them, RawListener and plain sockets on a
 * std::thread act as the server. Results are read from the hub's store, its raw log file and the
 * console text.
 */
#include "debugclient.h"
#include "linkkit.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using LinkKit::kLong;
using LinkKit::Traffic;

namespace {

// A listening socket on the loopback interface, made without Qt so that its backlog
// and its writes are the test's own.
class RawListener
{
public:
    explicit RawListener(int backlog)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(fd_, backlog) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~RawListener() { ::close(fd_); }

    quint16 port() const { return port_; }
    // Blocks until a client is queued; no peer address is asked for.
    int accept() const { return ::accept(fd_, nullptr, nullptr); }
    // A client of our own, connected to this listener.
    int connectOne() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port_);
        // The blocking connect gives the descriptor, or -1 if it failed.
        return ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 ? fd : -1;
    }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

// Reads from a blocking descriptor until `size` bytes came or the peer closed.
QByteArray readSome(int fd, int size)
{
    QByteArray bytes(size, '\0');
    int got = 0;
    while (got < size) {
        // Stops early when recv reports a close (0) or an error (-1). Asking for 9 when the peer
        // sends 5 bytes and closes gives those 5.
        const ssize_t n = ::recv(fd, bytes.data() + got, size_t(size - got), 0);
        if (n <= 0)
            break;
        got += int(n);
    }
    return bytes.left(got);
}

// "VuraDadiz" frames of two channels that carry a frame counter: channel 0 its low
// 16 bits, channel 1 the rest, both exact as floats.
void appendCounterFrame(QByteArray &out, quint32 k)
{
    // k = 70000 gives 4464 in channel 0 and 1 in channel 1; both parts stay below 65536, so a
    // float holds them exactly.
    for (const float value : {float(k & 0xFFFF), float(k >> 16)}) {
        quint32 bits;
        // memcpy takes the float's bit pattern, which is then appended in little-endian order.
        std::memcpy(&bits, &value, sizeof bits);
        const quint32 little = qToLittleEndian(bits);
        out.append(reinterpret_cast<const char *>(&little), 4);
    }
    // Each frame ends with this fixed word, giving 12 bytes per frame.
    const quint32 tail = qToLittleEndian<quint32>(0x7F800000);
    out.append(reinterpret_cast<const char *>(&tail), 4);
}

} // namespace

// The TCP client link against servers on the loopback interface.
class tst_DebugClient : public QObject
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
        link_.reset(new DebugClient);
        link_->set_datahub(hub_.get());
        // The link sends this banner first on each connection; the peer tests read it.
        link_->set_banner("plot0");
    }

    void cleanup()
    {
        link_.reset();
        console_.reset();
        hub_.reset();
    }

    void defaults()
    {
        DebugClient link;
        // Reading through property() also checks that these names are registered as Qt properties.
        QCOMPARE(link.property("port").toInt(), 1346);
        QCOMPARE(link.property("serverAddr").toString(), QString());
        QCOMPARE(link.property("banner").toString(), QString());
        QCOMPARE(link.property("connected").toBool(), false);
    }

    void bannerComesFirst_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("IPv4") << "127.0.0.1";
        QTest::newRow("IPv6") << "::1";
    }

    void bannerComesFirst()
    {
        QFETCH(QString, address);
        QTcpServer server;
        // Skipped where the machine has no loopback address of that family.
        if (!server.listen(QHostAddress(address)))
            QSKIP("no such loopback address here");
        link_->set_serverAddr(address);
        link_->set_port(server.serverPort());
        link_->open();
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), kLong);
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        QTRY_VERIFY_WITH_TIMEOUT(link_->connected(), kLong);

        hub_->out_buffer()->appendData("abc");
        QByteArray received;
        QTRY_VERIFY_WITH_TIMEOUT((received += peer->readAll()).size() >= 8, kLong);
        // The 8 bytes are 5 of banner followed by 3 of data, so the banner comes before any queued
        // send.
        QCOMPARE(received, QByteArray("plot0abc"));

        // A text sample for this engine: one sample whose channel 1 is 6.
        peer->write("s:5,6\n");
        QTRY_COMPARE_WITH_TIMEOUT(hub_->effective_size(), 1, kLong);
        QCOMPARE(LinkKit::newestValues(*hub_, 1, 1), QVector<float>{6});
        QTRY_VERIFY_WITH_TIMEOUT(console_->text().contains("abc"), kLong);
        // The console lists sent data but not the banner.
        QVERIFY(!console_->text().contains("plot0"));

        // close() comes back once the link is down.
        link_->close();
        // Checked without waiting, since close() has to return only after the I/O thread has
        // ended.
        QVERIFY(!link_->ioThreadRunning());
        QVERIFY(!link_->connected());
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QAbstractSocket::UnconnectedState, kLong);
        // A close the test asked for adds no "DebugClient" error line.
        QCOMPARE(console_->count("DebugClient"), 0);
    }

    void failedConnections_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");         // 0: the test server's, -1: one nobody listens on
        QTest::addColumn<int>("serverCloses"); // 0: never, 1: at once, 2: after the banner
        QTest::addColumn<QString>("error");
        // Only the prefix is checked here, and the end of the test also requires that the server
        // received no connection.
        QTest::newRow("host name") << "localhost" << 0 << 0 << "DebugClient - ";
        QTest::newRow("refused") << "127.0.0.1" << -1 << 0 << "DebugClient - Connection refused";
        // 70000 is beyond the 16-bit port range.
        QTest::newRow("port out of range")
            << "127.0.0.1" << 70000 << 0 << "DebugClient - Invalid port: 70000";
        QTest::newRow("server closes at once")
            << "127.0.0.1" << 0 << 1 << "DebugClient - The remote host closed the connection";
        QTest::newRow("server closes after the banner")
            << "127.0.0.1" << 0 << 2 << "DebugClient - The remote host closed the connection";
    }

    void failedConnections()
    {
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(int, serverCloses);
        QFETCH(QString, error);
        QByteArray banner;
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // This handler plays the server: it closes at once, or it reads until the 5-byte banner
        // "plot0" is in and then closes.
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *peer = server.nextPendingConnection();
            if (serverCloses == 1) {
                peer->close();
                return;
            }
            // The socket is a child of server, which is declared after banner and so destroyed
            // before it, along with this connection.
            connect(peer, &QTcpSocket::readyRead, peer, [&banner, peer, serverCloses] {
                banner += peer->readAll();
                if (serverCloses == 2 && banner.size() >= 5)
                    peer->close();
            });
        });
        link_->set_serverAddr(address);
        // 0 picks the test server's port, a negative value a port nobody listens on, and anything
        // else is used as given.
        link_->set_port(port == 0  ? server.serverPort()
                        : port < 0 ? LinkKit::freePort(QAbstractSocket::TcpSocket)
                                   : port);
        // The counter exists before open(), so an early need_close is not missed.
        LinkKit::EmitCount needClose(link_.get(), &DebugClient::need_close);
        link_->open();

        QTRY_VERIFY_WITH_TIMEOUT(!link_->ioThreadRunning(), kLong);
        QVERIFY(!link_->connected());
        // On failure the link ends its own I/O thread and asks exactly once to be closed.
        QTRY_COMPARE_WITH_TIMEOUT(needClose.count(), 1, kLong);
        const QStringList lines = console_->text().split('\n', Qt::SkipEmptyParts);
        // Exactly one non-empty console line: the error, with nothing else added.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.at(0).contains(error), qPrintable(lines.at(0)));
        if (serverCloses == 2)
            QCOMPARE(banner, QByteArray("plot0"));
        if (address == "localhost")
            QVERIFY(!server.hasPendingConnections());
    }

    // The server's backlog is full, so the connection is only made when the kernel
    // retries it, a second or more later.
    void sendsWhileConnectingAreDropped()
    {
        RawListener listener(0);
        QVERIFY(listener.port());
        // The test's own client fills the backlog before the link tries to connect.
        const int filler = listener.connectOne();
        QVERIFY(filler >= 0);
        link_->set_serverAddr("127.0.0.1");
        link_->set_port(listener.port());
        link_->open();

        hub_->out_buffer()->appendData("early");
        // Each send while not connected adds one "Socket unconnected." line and is dropped, not
        // queued for later.
        QTRY_COMPARE_WITH_TIMEOUT(console_->count("DebugClient - Socket unconnected."), 1, kLong);
        hub_->out_buffer()->appendData("again");
        QTRY_COMPARE_WITH_TIMEOUT(console_->count("DebugClient - Socket unconnected."), 2, kLong);
        QVERIFY(!link_->connected());
        QVERIFY(link_->ioThreadRunning());

        // Room in the backlog: the retried connection gets in.
        const int first = listener.accept();
        QVERIFY(first >= 0);
        ::close(first);
        ::close(filler);
        QTRY_VERIFY_WITH_TIMEOUT(link_->connected(), kLong);
        const int peer = listener.accept();
        QVERIFY(peer >= 0);
        hub_->out_buffer()->appendData("late");
        // 9 bytes are "plot0" (5) plus "late" (4): the banner still comes first, and "early" and
        // "again" never arrive.
        QCOMPARE(readSome(peer, 9), QByteArray("plot0late"));
        ::close(peer);
        QCOMPARE(console_->count("DebugClient - Socket unconnected."), 2);
        QVERIFY(!console_->text().contains("early"));
    }

    void floodLosesNoFrame_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("seconds");
        // A window of 0 decodes each chunk at once; the batching rows run for 5 seconds instead of
        // 10.
        QTest::newRow("each chunk at once") << 0 << 10;
        QTest::newRow("10 ms batches, GUI thread stalling") << 10 << 5;
        QTest::newRow("100 ms batches, GUI thread stalling") << 100 << 5;
    }

    // A peer writes counter frames as fast as it can; every frame must reach the
    // store, whether the hub decodes each chunk at once or batches them while the GUI
    // thread, which closes only a burst's last batch, keeps stalling. The store keeps
    // the newest kStore frames in order and its write index counts all of them modulo
    // kStore (a prime, so no plausible loss hides behind a multiple of it).
    void floodLosesNoFrame()
    {
        QFETCH(int, window);
        QFETCH(int, seconds);
        constexpr int kStore = 1000003;
        QVERIFY(LinkKit::selectEngine(*hub_, "VuraDadiz"));
        // The row's window, in ms, is given to the hub as its batch timeout.
        hub_->set_timeout_ms(window);
        hub_->set_is_hide_wave_text(true);
        // The maximum is raised before the size, and the QCOMPARE below confirms the size took
        // effect.
        hub_->set_max_size(kStore);
        hub_->set_size(kStore);
        QCOMPARE(hub_->size(), kStore);

        RawListener listener(1);
        QVERIFY(listener.port());
        std::atomic<quint32> sentFrames{0};
        // Blocking sends on a separate thread write as fast as the kernel accepts while the test
        // thread waits in QTRY macros.
        std::thread peer([&listener, &sentFrames, seconds] {
            const int fd = listener.accept();
            if (fd < 0)
                return;
            // 4096 frames of 12 bytes make 49152 bytes per chunk.
            constexpr int kFramesPerWrite = 4096;
            QByteArray chunk;
            chunk.reserve(kFramesPerWrite * 12);
            quint32 k = 0;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            while (std::chrono::steady_clock::now() < end) {
                chunk.clear();
                for (int i = 0; i < kFramesPerWrite; ++i)
                    appendCounterFrame(chunk, k++);
                int written = 0;
                while (written < chunk.size()) {
                    const ssize_t n =
                        ::send(fd, chunk.constData() + written, size_t(chunk.size() - written), MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    written += int(n);
                }
                if (written < chunk.size())
                    break;
                // Updated only after a whole chunk has gone out, so the count covers complete
                // chunks only.
                sentFrames = k;
            }
            ::close(fd);
        });

        // The peer never reads, so the link is given no banner to send.
        link_->set_banner("");
        link_->set_serverAddr("127.0.0.1");
        link_->set_port(listener.port());
        // Far longer than a batch: at loopback speed more bytes than the raw buffer
        // holds arrive meanwhile.
        QTimer stall;
        // The sleep runs on the test thread and blocks its event loop, together with the hub's
        // GUI-thread work.
        connect(&stall, &QTimer::timeout, [] { QThread::msleep(300); });
        if (window > 0)
            stall.start(100);
        link_->open();
        // The peer's closing ends the link once every byte before it has been read.
        QTRY_VERIFY_WITH_TIMEOUT(!link_->ioThreadRunning(), 120000);
        peer.join();
        stall.stop();
        // A raw count of 0 means every received byte has been decoded before the store is checked.
        QTRY_COMPARE_WITH_TIMEOUT(hub_->raw_count(), 0, kLong);

        const quint32 sent = sentFrames;
        QVERIFY(sent > 0);
        qInfo("%u frames in %d s", sent, seconds);
        const int kept = int(qMin<quint32>(sent, kStore));
        QCOMPARE(hub_->effective_size(), kept);
        // For example, with 2500000 frames sent, 1000003 are kept and the head is 2500000 mod
        // 1000003 = 499994.
        QCOMPARE(quint32(hub_->head()), sent % kStore);
        const QVector<float> low = LinkKit::newestValues(*hub_, 0, kept);
        const QVector<float> high = LinkKit::newestValues(*hub_, 1, kept);
        // first is the counter of the oldest kept frame. Every stored pair has to rebuild its own
        // counter, so a lost, doubled or reordered frame shows as a mismatch.
        const quint32 first = sent - quint32(kept);
        for (int i = 0; i < kept; ++i) {
            const quint32 k = first + quint32(i);
            if (low.at(i) != float(k & 0xFFFF) || high.at(i) != float(k >> 16))
                QFAIL(qPrintable(QString("frame %1 of %2 is wrong").arg(k).arg(sent)));
        }
    }

    // Everything a loopback peer floods in reaches the raw log in order, byte for byte,
    // with the engine decoding the same stream meanwhile.
    void floodLoggedRawMatchesPeer()
    {
        // 32 << 20 bytes, each the top 8 bits of a linear congruential step, so the stream is
        // rebuilt identically from its seed.
        QByteArray stream(32 << 20, '\0');
        quint32 x = 0x9E3779B9u;
        for (char &byte : stream) {
            x = x * 1664525u + 1013904223u;
            byte = char(x >> 24);
        }
        RawListener listener(1);
        QVERIFY(listener.port());
        std::thread peer([&listener, &stream] {
            const int fd = listener.accept();
            if (fd < 0)
                return;
            for (int written = 0; written < stream.size();) {
                const ssize_t n =
                    ::send(fd, stream.constData() + written, size_t(stream.size() - written), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                written += int(n);
            }
            ::close(fd);
        });

        ConsoleLogger *logger = hub_->console_logger();
        logger->set_file(home_.filePath("flood.log"));
        logger->set_raw(true);
        // Logging starts before open(), so the file should hold the stream from its first byte.
        QVERIFY(logger->start());
        link_->set_banner("");
        link_->set_serverAddr("127.0.0.1");
        link_->set_port(listener.port());
        link_->open();
        QTRY_VERIFY_WITH_TIMEOUT(!link_->ioThreadRunning(), 120000);
        peer.join();
        // The logger is stopped before the file is read, so everything it was given is in the
        // file.
        logger->stop();

        QFile log(home_.filePath("flood.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        // The size is compared first, which gives a readable count mismatch before the full byte
        // comparison.
        QCOMPARE(logged.size(), stream.size());
        QVERIFY(logged == stream);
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
        QList<QTcpSocket *> peers;
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            // Every queued connection is drained in one signal, since several may be waiting after
            // quick reopens.
            while (QTcpSocket *peer = server.nextPendingConnection()) {
                peers.append(peer);
                // Incoming bytes, such as the banner and the file being sent, are read and thrown
                // away, so the link's sends never back up.
                connect(peer, &QTcpSocket::readyRead, peer, [peer] { peer->readAll(); });
                // The server's lifetime bounds the list's.
                connect(peer, &QTcpSocket::disconnected, &server, [&peers, peer] {
                    peers.removeOne(peer);
                    peer->deleteLater();
                });
            }
        });
        QTimer feeder;
        // Every 2 ms, only in the Flowing row, each connected peer is sent one text sample.
        connect(&feeder, &QTimer::timeout, &server, [&] {
            for (QTcpSocket *peer : qAsConst(peers))
                peer->write("s:1,2\n");
        });
        if (traffic == Traffic::Flowing)
            feeder.start(2);
        link_->set_serverAddr("127.0.0.1");
        link_->set_port(server.serverPort());
        const QString failure =
            LinkKit::openCloseCycles(*link_, *hub_, 200, traffic, [this] { return link_->connected(); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Over 200 cycles, no line beginning "DebugClient - The", such as the remote-host-closed
        // error, may appear.
        QCOMPARE(console_->count("DebugClient - The"), 0);
    }

private:
    // Declared first, so it is removed only after the hub, console and link are gone.
    QTemporaryDir home_;
    std::unique_ptr<DataHub> hub_;
    std::unique_ptr<LinkKit::Console> console_;
    std::unique_ptr<DebugClient> link_;
};

QTEST_MAIN(tst_DebugClient)
#include "tst_debugclient.moc"
