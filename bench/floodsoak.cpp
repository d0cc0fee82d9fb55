// The real window under loopback floods, one after another in one process, with its
// resident memory sampled throughout and the GUI thread's event-loop delay measured.
//
//   floodsoak [--sample SECONDS] [--after SECONDS] [--check PEAK_MB,RETURN_PERCENT] FLOOD...
//
// FLOOD is ENGINE:STREAM:VIEW:SECONDS[:BYTES], for example DureRidiv:random:text:60: the
// engine picked in the link panel, the linkpeer stream (random, dureridiv, vuradadiz,
// kesatorin), the console view (text or hex) and how long (or how many bytes) the
// peer writes. The program runs with a HOME of its own; the baseline is its RSS after
// start-up, before the first flood. Each flood prints a line per sample and a summary:
// the rate, the peak RSS while the link was open, the RSS `--after` seconds after the
// link closed (with the anonymous part of each, sampled less often: memory that is
// not the pages of mapped files), and the event-loop delay (median, 99th percentile,
// worst). With
// --check the exit status is 1 when a peak exceeds baseline + PEAK_MB or an
// after-flood RSS exceeds baseline + RETURN_PERCENT %.

#include "floodrig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

struct Options
{
    double sample_s = 1;
    double after_s = 10;
    bool check = false;
    double peak_mb = 0;
    double return_percent = 0;
    QStringList floods;
};

bool parse(const QStringList &args, Options &options)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == "--sample" && i + 1 < args.size()) {
            options.sample_s = args.at(++i).toDouble();
        } else if (a == "--after" && i + 1 < args.size()) {
            options.after_s = args.at(++i).toDouble();
        } else if (a == "--check" && i + 1 < args.size()) {
            const QStringList bounds = args.at(++i).split(',');
            if (bounds.size() != 2)
                return false;
            options.check = true;
            options.peak_mb = bounds.at(0).toDouble();
            options.return_percent = bounds.at(1).toDouble();
        } else if (a.count(':') >= 3) {
            options.floods << a;
        } else {
            return false;
        }
    }
    return !options.floods.isEmpty() && options.sample_s > 0;
}

double mib(qint64 bytes)
{
    return double(bytes) / kMiB;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    FloodRig::prepareProcess(home.path());
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    Options options;
    if (!parse(app.arguments(), options)) {
        std::fprintf(stderr, "usage: floodsoak [--sample S] [--after S] [--check PEAK_MB,RETURN_PERCENT] "
                             "ENGINE:STREAM:text|hex:SECONDS[:BYTES]...\n");
        return 2;
    }

    FloodRig rig(&app);
    if (!rig.start(QStringLiteral(PEXO_RUN_DIR))) {
        std::fprintf(stderr, "the program did not start\n");
        return 2;
    }
    QTest::qWait(3000);
    const qint64 baseline = FloodRig::rssBytes();
    const qint64 baselineAnon = FloodRig::anonymousBytes();
    std::printf("baseline rss=%.1f anon=%.1f MiB\n", mib(baseline), mib(baselineAnon));
    std::fflush(stdout);

    const int sample_ms = int(options.sample_s * 1000);
    bool within = true;
    for (const QString &request : options.floods) {
        const QStringList parts = request.split(':');
        FloodRig::Flood flood;
        flood.engine = parts.at(0);
        flood.stream = parts.at(1);
        const bool hex = parts.at(2) == "hex";
        flood.seconds = parts.at(3).toDouble();
        flood.bytes = parts.size() > 4 ? parts.at(4).toLongLong() : 0;
        if (!rig.setHexView(hex) || !rig.open(flood)) {
            std::fprintf(stderr, "%s: the link did not open\n", qPrintable(request));
            return 2;
        }
        LoopProbe probe;
        std::vector<double> delays;
        QElapsedTimer clock;
        clock.start();
        qint64 peak = 0;
        qint64 peakAnon = 0;
        std::vector<double> recent;
        qint64 next_print = 0;
        while (rig.flooding() || rig.find("linkPanel")->property("connected").toBool()) {
            QTest::qWait(50);
            const qint64 rss = FloodRig::rssBytes();
            peak = std::max(peak, rss);
            const std::vector<double> taken = probe.take();
            delays.insert(delays.end(), taken.begin(), taken.end());
            recent.insert(recent.end(), taken.begin(), taken.end());
            if (clock.elapsed() >= next_print) {
                const qint64 anon = FloodRig::anonymousBytes();
                peakAnon = std::max(peakAnon, anon);
                std::printf("  %s t=%.1f rss=%.1f anon=%.1f MiB delay p50=%.0f max=%.0f ms\n",
                            qPrintable(request), clock.elapsed() / 1000.0, mib(rss), mib(anon),
                            percentile(recent, 0.5), percentile(recent, 1.0));
                std::fflush(stdout);
                recent.clear();
                next_print += sample_ms;
            }
            if (clock.elapsed() > qint64(flood.seconds * 1000) + 60000) {
                std::fprintf(stderr, "%s: the link did not close after the flood\n", qPrintable(request));
                return 2;
            }
        }
        rig.waitDone(10000);
        QTest::qWait(int(options.after_s * 1000));
        const qint64 after = FloodRig::rssBytes();
        const qint64 afterAnon = FloodRig::anonymousBytes();
        const double rate = rig.secondsWritten() > 0 ? mib(rig.bytesWritten()) / rig.secondsWritten() : 0;
        std::printf("flood %s rate=%.1f MiB/s bytes=%lld rss baseline=%.1f peak=%.1f after=%.1f MiB "
                    "(anon %.1f/%.1f/%.1f) delay p50=%.0f p99=%.0f max=%.0f ms\n",
                    qPrintable(request), rate, rig.bytesWritten(), mib(baseline), mib(peak), mib(after),
                    mib(baselineAnon), mib(peakAnon), mib(afterAnon), percentile(delays, 0.5),
                    percentile(delays, 0.99), percentile(delays, 1.0));
        std::fflush(stdout);
        if (options.check) {
            within = within && peak <= baseline + qint64(options.peak_mb * kMiB) &&
                     after <= baseline + qint64(double(baseline) * options.return_percent / 100);
        }
    }
    rig.stop();
    return within ? 0 : 1;
}
