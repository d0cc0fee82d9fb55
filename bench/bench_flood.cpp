// How long the real window's GUI thread keeps a queued call (and so a click) waiting
// while its TCP client link takes a loopback flood, next to the same window idle.
// Each iteration lets the window run for 100 ms while a probe thread queues a call
// every 10 ms; the iteration time is the mean wait of those calls, and the counters
// give the median, the 99th percentile and the worst over the whole run, in ms.

#include "floodrig.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

FloodRig *rig = nullptr;

void measure(benchmark::State &state)
{
    LoopProbe probe(10);
    std::vector<double> all;
    for (auto _ : state) {
        QTest::qWait(100);
        const std::vector<double> delays = probe.take();
        all.insert(all.end(), delays.begin(), delays.end());
        const double mean =
            delays.empty() ? 0 : std::accumulate(delays.begin(), delays.end(), 0.0) / delays.size();
        state.SetIterationTime(mean / 1000);
    }
    state.counters["p50_ms"] = percentile(all, 0.5);
    state.counters["p99_ms"] = percentile(all, 0.99);
    state.counters["max_ms"] = percentile(all, 1.0);
}

void BM_EventLoopDelayIdle(benchmark::State &state)
{
    measure(state);
}

void BM_EventLoopDelayFlood(benchmark::State &state, const char *engine, const char *stream, bool hex)
{
    if (!rig->setHexView(hex) || !rig->open({engine, stream, 120, 0})) {
        state.SkipWithError("the link did not open");
        return;
    }
    QTest::qWait(1000);
    measure(state);
    const double seconds = rig->closeFlood();
    state.counters["MiB_per_s"] = seconds > 0 ? rig->bytesWritten() / seconds / (1024.0 * 1024.0) : 0;
}

} // namespace

BENCHMARK(BM_EventLoopDelayIdle)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EventLoopDelayFlood, random_text, "DureRidiv", "random", false)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EventLoopDelayFlood, random_hex, "DureRidiv", "random", true)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EventLoopDelayFlood, sample_lines_text, "DureRidiv", "dureridiv", false)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EventLoopDelayFlood, binary_frames_text, "VuraDadiz", "vuradadiz", false)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QTemporaryDir home;
    FloodRig::prepareProcess(home.path());
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    FloodRig flood(&app);
    if (!flood.start(QStringLiteral(PEXO_RUN_DIR)))
        return 2;
    QTest::qWait(2000);
    rig = &flood;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    rig = nullptr;
    flood.stop();
    return 0;
}
