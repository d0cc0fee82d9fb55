// The real links under load from a peer process on the loopback interface: how fast
// a TCP stream of 8-channel "VuraDadiz" frames reaches the hub's ring store (frame text
// hidden, batching window 0 and 10 ms), against a plain loop that only reads the same
// kind of connection into a buffer in the same run; and what 1 KiB UDP datagrams sent
// flat out lose on the way, through the link and through a plain loop with the same
// receive buffer size (and one with the system's default).

#include "dataengineloader.h"
#include "datahub.h"
#include "debugclient.h"
#include "debugudp.h"
#include "debugudpworker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kChannels = 8;
constexpr int kFrameBytes = 4 * (kChannels + 1);
constexpr long long kStreamBytes = 256LL * 1024 * 1024 / kFrameBytes * kFrameBytes;
constexpr int kDatagram = 1024;
constexpr int kFramesPerDatagram = kDatagram / kFrameBytes;
constexpr long kDatagrams = 50000;
// A prime: the store's write index counts frames modulo this.
constexpr int kStore = 1000003;

QString peerProgram()
{
    return QStringLiteral(PEXO_LINK_PEER);
}

// A hub as the program sets it up for a binary stream.
std::unique_ptr<DataHub> makeHub(int timeoutMs, int storeSize)
{
    auto hub = std::make_unique<DataHub>();
    DataEngineLoader *loader = hub->data_engine_loader();
    loader->loadEngines();
    loader->selectEngine(loader->name_list().indexOf(QStringLiteral("VuraDadiz")));
    if (!loader->currentEngine())
        return nullptr;
    hub->set_max_size(storeSize);
    hub->set_size(storeSize);
    hub->set_timeout_ms(timeoutMs);
    hub->set_is_hide_wave_text(true);
    return hub;
}

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    return address;
}

// The TCP peer, started once for the whole run.
class TcpPeer
{
public:
    TcpPeer()
    {
        process_.start(peerProgram(), {"tcp", QString::number(kChannels), QString::number(kStreamBytes)});
        if (process_.waitForStarted() && process_.waitForReadyRead(10000))
            port_ = process_.readLine().trimmed().toInt();
    }
    ~TcpPeer()
    {
        process_.kill();
        process_.waitForFinished();
    }
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

TcpPeer &tcpPeer()
{
    static TcpPeer peer;
    return peer;
}

// Bytes read by a blocking loop from one connection to the peer, until it closes.
long long plainTcpRead(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    long long total = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        std::vector<char> buffer(64 * 1024);
        for (ssize_t n; (n = ::recv(fd, buffer.data(), buffer.size(), 0)) > 0;)
            total += n;
    }
    ::close(fd);
    return total;
}

// Runs the GUI thread's side of the hub (its batching timer) until `done` holds. The
// thread sleeps between events, so on two cores it does not compete with the link's
// I/O thread it is timing; the poll timer wakes it to look at `done` every 5 ms.
template <typename Done> void waitUntil(Done done)
{
    QTimer poll;
    poll.start(5);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// CPU seconds all threads of this process have used so far.
double processCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Frames the store took, given how many were sent, from its write index.
long long framesLost(DataHub &hub, long long sent)
{
    return ((sent - static_cast<long long>(hub.head())) % kStore + kStore) % kStore;
}

void tcpIntoStore(benchmark::State &state)
{
    const int timeoutMs = int(state.range(0));
    const int port = tcpPeer().port();
    if (!port) {
        state.SkipWithError("the peer did not start");
        return;
    }
    double plainSeconds = 0, linkSeconds = 0, plainCpu = 0, linkCpu = 0;
    long long plainBytes = 0, linkBytes = 0, lost = 0, leftover = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        double cpu = processCpuSeconds();
        plainBytes += plainTcpRead(port);
        plainSeconds += clock.nsecsElapsed() / 1e9;
        plainCpu += processCpuSeconds() - cpu;

        std::unique_ptr<DataHub> hub = makeHub(timeoutMs, kStore);
        if (!hub) {
            state.SkipWithError("no VuraDadiz engine");
            return;
        }
        DebugClient link;
        link.set_datahub(hub.get());
        link.set_serverAddr(QStringLiteral("127.0.0.1"));
        link.set_port(port);
        clock.restart();
        cpu = processCpuSeconds();
        link.open();
        // The peer closes after the last byte; the link then closes itself. With a
        // batching window the hub's last batch runs here, on the GUI thread, after it.
        waitUntil([&] { return !link.ioThreadRunning(); });
        double seconds = clock.nsecsElapsed() / 1e9;
        QElapsedTimer drain;
        drain.start();
        waitUntil([&] { return hub->raw_count() == 0 || drain.elapsed() > 1000; });
        if (hub->raw_count() == 0)
            seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        linkSeconds += seconds;
        linkCpu += processCpuSeconds() - cpu;
        linkBytes += kStreamBytes;
        leftover += hub->raw_count();
        lost += framesLost(*hub, kStreamBytes / kFrameBytes);
    }
    const double linkRate = linkBytes / linkSeconds / 1e6, plainRate = plainBytes / plainSeconds / 1e6;
    state.SetBytesProcessed(linkBytes);
    state.counters["link_MBps"] = linkRate;
    state.counters["plain_MBps"] = plainRate;
    state.counters["ratio"] = linkRate / plainRate;
    // The receiving side's CPU time per MB, which a machine busy with other work
    // changes far less than the rates.
    state.counters["link_cpu_ms_per_MB"] = linkCpu * 1e3 / (linkBytes / 1e6);
    state.counters["plain_cpu_ms_per_MB"] = plainCpu * 1e3 / (plainBytes / 1e6);
    // Frames that never reached the store, and bytes still waiting for the engine a
    // second after the stream ended.
    state.counters["frames_lost"] = double(lost);
    state.counters["unprocessed"] = double(leftover);
}

// Sends kDatagrams from a peer process to `port` and gives the seconds until the
// receiver, judged by `received`, has been idle for a second after the peer ended: a
// link decodes between its reads, on a thread that gives way to others, and on a busy
// machine the store may lag the burst by a good part of a second.
template <typename Received> double udpRun(int port, Received received, long long &got)
{
    QProcess peer;
    QElapsedTimer clock;
    clock.start();
    peer.start(peerProgram(), {"udp", QString::number(port), QString::number(kDatagrams),
                               QString::number(kDatagram), QString::number(kChannels)});
    peer.waitForStarted();
    long long last = -1;
    qint64 lastChange = 0;
    QTimer poll;
    poll.start(5);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const long long now = received();
        if (now != last) {
            last = now;
            lastChange = clock.nsecsElapsed();
        }
        if (peer.state() == QProcess::NotRunning && clock.nsecsElapsed() - lastChange > 1000000000)
            break;
    }
    got = last;
    return lastChange / 1e9;
}

// Plain: a blocking loop on a socket of its own, on a thread of its own, with the
// link's receive buffer size or, with `room` 0, the system's default.
long long plainUdp(int room, double &seconds)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    const timeval wait{0, 100000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (room > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    std::atomic<long long> count{0};
    std::atomic<bool> stop{false};
    std::unique_ptr<QThread> reader(QThread::create([&] {
        std::vector<char> buffer(65536);
        while (!stop) {
            if (::recv(fd, buffer.data(), buffer.size(), 0) > 0)
                ++count;
        }
    }));
    reader->start();
    long long got = 0;
    seconds += udpRun(
        ntohs(address.sin_port), [&] { return count.load(); }, got);
    stop = true;
    reader->wait();
    ::close(fd);
    return got;
}

void udpIntoStore(benchmark::State &state)
{
    long long linkGot = 0, plainGot = 0, defaultGot = 0, sent = 0;
    double linkSeconds = 0, plainSeconds = 0, defaultSeconds = 0;
    for (auto _ : state) {
        plainGot += plainUdp(DebugUDPWorker::kReceiveBuffer, plainSeconds);
        defaultGot += plainUdp(0, defaultSeconds);

        std::unique_ptr<DataHub> hub = makeHub(0, int(kDatagrams * kFramesPerDatagram + 1));
        if (!hub) {
            state.SkipWithError("no VuraDadiz engine");
            return;
        }
        // The padding tails of each datagram would show as text.
        hub->text_buffer()->set_if_show_echo(false);
        int port = 0;
        {
            QUdpSocket probe;
            probe.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
            port = probe.localPort();
        }
        DebugUDP link;
        link.set_datahub(hub.get());
        link.set_serverAddr(QStringLiteral("127.0.0.1"));
        link.set_port_local(port);
        link.set_port_remote(9);
        link.open();
        waitUntil([&] { return link.connected(); });
        long long got = 0;
        const double seconds = udpRun(
            port, [&] { return hub->effective_size() / kFramesPerDatagram; }, got);
        link.close();
        waitUntil([&] { return !link.ioThreadRunning(); });
        state.SetIterationTime(seconds);
        linkSeconds += seconds;
        linkGot += got;
        sent += kDatagrams;
    }
    state.SetBytesProcessed(linkGot * kDatagram);
    state.counters["link_MBps"] = linkGot * kDatagram / linkSeconds / 1e6;
    state.counters["plain_MBps"] = plainGot * kDatagram / plainSeconds / 1e6;
    state.counters["link_lost"] = double(sent - linkGot);
    state.counters["plain_lost"] = double(sent - plainGot);
    // What a read loop that leaves the receive buffer as the system sets it loses.
    state.counters["default_buffer_lost"] = double(sent - defaultGot);
    state.counters["sent"] = double(sent);
}

} // namespace

BENCHMARK(tcpIntoStore)
    ->ArgName("timeout_ms")
    ->Arg(0)
    ->Arg(10)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(udpIntoStore)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("pexo.*.debug=false"));
    DataEngineLoader::setRunPath(QStringLiteral(PEXO_RUN_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
