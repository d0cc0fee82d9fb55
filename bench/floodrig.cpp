/*
 * Runs the program's real window inside this process and feeds its TCP client link from a separate
 * peer process. start creates a Startup and waits for the root object to report restored and for
 * its window to be exposed. open launches the peer, reads the port from its first output line,
 * configures the link panel through set_ctx and clicks the open button. waitDone or closeFlood
 * then wait until the peer has exited and the link has dropped, and read the peer's summary of
 * bytes and seconds. find and item abort with qFatal on a missing name, and LoopProbe and the
 * memory readers work apart from the window.
 */
#include "floodrig.h"

#include "startup.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Milliseconds to wait for the window to report restored, and for the link to report connected
// after the click.
constexpr int kStartMs = 20000;
constexpr int kConnectMs = 10000;
// The TCP client link's place in the link panel's list of kinds.
constexpr int kTcpClient = 2;

} // namespace

// Must run before QApplication is constructed, because those attributes only take effect when set
// beforehand; clearing the XDG variables makes the standard locations fall back to paths under the
// new HOME.
void FloodRig::prepareProcess(const QString &home)
{
    qputenv("HOME", home.toLocal8Bit());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qunsetenv(name);
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
}

FloodRig::FloodRig(QApplication *app) : app_(app) {}

// A peer still running is killed and reaped (up to 5 s) before the program itself is stopped.
FloodRig::~FloodRig()
{
    if (peer_.state() != QProcess::NotRunning) {
        peer_.kill();
        peer_.waitForFinished(5000);
    }
    stop();
}

// Each call creates a new Startup, and the first root object is treated as the window; start
// returns false if loading fails, restored stays false for 20 s, or the window is never exposed.
bool FloodRig::start(const QString &run_dir)
{
    run_ = std::make_unique<Startup>(app_);
    if (!run_->start(run_dir) || run_->engine()->rootObjects().isEmpty())
        return false;
    root_ = run_->engine()->rootObjects().first();
    return QTest::qWaitFor([this] { return root_->property("restored").toBool(); }, kStartMs) &&
           QTest::qWaitForWindowExposed(window());
}

// Gives the event loop 200 ms to handle the close before Startup is destroyed; a second call does
// nothing because run_ is then null.
void FloodRig::stop()
{
    if (!run_)
        return;
    if (QQuickWindow *w = window())
        w->close();
    QTest::qWait(200);
    root_ = nullptr;
    run_.reset();
}

// The counters are zeroed so a missing summary cannot report the previous flood's figures.
bool FloodRig::open(const Flood &flood)
{
    written_ = 0;
    seconds_ = 0;
    peer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer_.start(QStringLiteral(PEXO_LINK_PEER),
                {QStringLiteral("flood"), flood.stream, QString::number(flood.seconds),
                 QString::number(flood.bytes)});
    if (!peer_.waitForReadyRead(5000))
        return false;
    const int port = peer_.readLine().trimmed().toInt();
    if (port <= 0)
        return false;

    QObject *links = find("linkPanel");
    const QVariantMap ctx{
        {"protocol_combo", flood.engine},
        {"link_type_combo", kTcpClient},
        {"tcp_client",
         QVariantMap{{"server_ip", "127.0.0.1"}, {"server_port", QString::number(port)}, {"banner", ""}}}};
    QMetaObject::invokeMethod(links, "set_ctx", Q_ARG(QVariant, ctx));
    // An engine name the panel did not accept fails here, before any click.
    if (links->property("protocal").toString() != flood.engine)
        return false;
    QQuickItem *button = item("openButton");
    QTest::mouseClick(window(), Qt::LeftButton, {},
                      button->mapToScene(button->boundingRect().center()).toPoint());
    return QTest::qWaitFor([links] { return links->property("connected").toBool(); }, kConnectMs);
}

// Reads the summary even on a timeout, so the counters may be set when this returns false.
bool FloodRig::waitDone(int timeout_ms)
{
    QObject *links = find("linkPanel");
    const bool done = QTest::qWaitFor(
        [this, links] {
            return peer_.state() == QProcess::NotRunning && !links->property("connected").toBool();
        },
        timeout_ms);
    readPeerSummary();
    return done;
}

double FloodRig::closeFlood()
{
    // SIGTERM ends the peer's write loop but lets it report what it wrote.
    peer_.terminate();
    return waitDone(20000) ? seconds_ : 0;
}

// Expects exactly two space-separated fields, e.g. "1048576 2.5" gives 1048576 bytes over 2.5 s;
// any other output leaves the counters untouched.
void FloodRig::readPeerSummary()
{
    const QList<QByteArray> parts = peer_.readAll().trimmed().split(' ');
    if (parts.size() == 2) {
        written_ = parts.at(0).toLongLong();
        seconds_ = parts.at(1).toDouble();
    }
}

QQuickWindow *FloodRig::window() const
{
    return qobject_cast<QQuickWindow *>(root_);
}

QObject *FloodRig::find(const char *name) const
{
    QObject *object = root_ ? root_->findChild<QObject *>(QString::fromLatin1(name)) : nullptr;
    if (!object)
        qFatal("no object named %s", name);
    return object;
}

QQuickItem *FloodRig::item(const char *name) const
{
    auto *found = qobject_cast<QQuickItem *>(find(name));
    if (!found)
        qFatal("%s is not an item", name);
    return found;
}

// These events are posted rather than sent, so they wait behind whatever the GUI thread has
// queued; the release carries no held buttons.
void FloodRig::postClick(QQuickItem *target) const
{
    const QPointF local = target->boundingRect().center();
    const QPointF scene = target->mapToScene(local);
    const QPointF global = window()->mapToGlobal(scene.toPoint());
    QCoreApplication::postEvent(window(), new QMouseEvent(QEvent::MouseButtonPress, scene, scene, global,
                                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(window(), new QMouseEvent(QEvent::MouseButtonRelease, scene, scene, global,
                                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Clicks only when the state differs, then reports whether the chip ended in the wanted state.
bool FloodRig::setHexView(bool hex)
{
    QQuickItem *chip = item("consoleHexChip");
    if (chip->property("checked").toBool() != hex)
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          chip->mapToScene(chip->boundingRect().center()).toPoint());
    return chip->property("checked").toBool() == hex;
}

// The second field of statm is resident pages, multiplied by the page size; an unreadable file or
// bad parse gives 0.
qint64 FloodRig::rssBytes()
{
    FILE *statm = std::fopen("/proc/self/statm", "r");
    long size = 0;
    long resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return qint64(resident) * sysconf(_SC_PAGESIZE);
}

// target_ belongs to the constructing thread, so each queued lambda runs there and records how
// long after posting it ran.
LoopProbe::LoopProbe(int period_ms)
{
    thread_ = std::thread([this, period_ms] {
        using Clock = std::chrono::steady_clock;
        while (running_) {
            const Clock::time_point queued = Clock::now();
            QMetaObject::invokeMethod(
                &target_,
                [this, queued] {
                    const double ms =
                        std::chrono::duration<double, std::milli>(Clock::now() - queued).count();
                    std::lock_guard<std::mutex> lock(mutex_);
                    delays_.push_back(ms);
                },
                Qt::QueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(period_ms));
        }
    });
}

// Clears the flag, then joins so no new calls get posted, then discards the ones still queued.
LoopProbe::~LoopProbe()
{
    running_ = false;
    thread_.join();
    // Calls still queued refer to this probe.
    QCoreApplication::removePostedEvents(&target_, QEvent::MetaCall);
}

std::vector<double> LoopProbe::take()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<double> taken;
    taken.swap(delays_);
    return taken;
}

// values is a copy because nth_element reorders it. With 10 values, 0.99 gives rank 10 and index 9
// (the largest), and 0.5 gives rank 5 and index 4.
double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    const size_t rank = size_t(std::ceil(fraction * double(values.size())));
    const size_t index = std::min(values.size() - 1, rank > 0 ? rank - 1 : 0);
    std::nth_element(values.begin(), values.begin() + long(index), values.end());
    return values[index];
}

// The value follows the 10-character label in kB, so "Anonymous:   1234 kB" yields 1234 × 1024
// bytes; 0 if the file or line is absent.
qint64 FloodRig::anonymousBytes()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Anonymous:"))
            return line.mid(10).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}
