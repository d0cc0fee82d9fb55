// Intake through the data hub as a link drives it: PutRawData with 4 KiB chunks and
// no batching window, a store of 50000 samples, the real engine plug-ins. Reports
// bytes/s, frames/s and, in steady state, heap allocations per decoded frame; and the
// cost of ten automatic reply rules, and of raw logging to a file, on the same intake.

#include "datahub.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "countingmalloc.h"

namespace {

constexpr int kChunk = 4096;
constexpr int kStreamBytes = 8 << 20;
constexpr int kChannels = 8;
constexpr int kStoreSize = 50000;

QByteArray streamOf(const std::vector<QByteArray> &frames)
{
    QByteArray stream;
    stream.reserve(kStreamBytes + 4096);
    for (size_t i = 0; stream.size() < kStreamBytes; ++i)
        stream += frames[i % frames.size()];
    return stream;
}

// 36-byte frames: eight float32 values and the tail.
QByteArray binaryStream()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    std::vector<QByteArray> frames;
    for (int i = 0; i < 1000; ++i) {
        QByteArray frame;
        for (int c = 0; c < kChannels; ++c) {
            const float v = value(random);
            frame.append(reinterpret_cast<const char *>(&v), 4);
        }
        frame.append("\x00\x00\x80\x7f", 4);
        frames.push_back(frame);
    }
    return streamOf(frames);
}

// Lines of eight values such as "-12.345678".
QByteArray textStream()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-99.999999, 99.999999);
    std::vector<QByteArray> lines;
    for (int i = 0; i < 1000; ++i) {
        QByteArray line = "demo:";
        for (int c = 0; c < kChannels; ++c)
            line += QByteArray::number(value(random), 'f', 6) + (c + 1 < kChannels ? "," : "\r\n");
        lines.push_back(line);
    }
    return streamOf(lines);
}

std::unique_ptr<DataHub> hubWith(const char *engine, bool hideWaveText)
{
    auto hub = std::make_unique<DataHub>();
    DataEngineLoader *loader = hub->data_engine_loader();
    loader->loadEngines();
    loader->selectEngine(loader->name_list().indexOf(QLatin1String(engine)));
    if (!loader->currentEngine())
        return nullptr;
    hub->set_size(kStoreSize);
    hub->set_timeout_ms(0);
    hub->set_is_hide_wave_text(hideWaveText);
    return hub;
}

void intake(benchmark::State &state, const char *engine, const QByteArray &stream, long framesPerPass,
            bool hideWaveText)
{
    const std::unique_ptr<DataHub> hub = hubWith(engine, hideWaveText);
    if (!hub) {
        state.SkipWithError("engine plug-in not found");
        return;
    }
    const QDateTime time = QDateTime::currentDateTime();
    long allocated = 0;
    long passes = 0;
    for (auto _ : state) {
        for (int offset = 0; offset < stream.size(); offset += kChunk) {
            const int length = qMin(kChunk, stream.size() - offset);
#ifdef PEXO_COUNT_ALLOCATIONS
            const long counted = allocations;
            // The first pass fills the store and grows the reused records.
            counting = passes > 0;
#endif
            hub->PutRawData(stream.constData() + offset, length, time);
#ifdef PEXO_COUNT_ALLOCATIONS
            counting = false;
            allocated += allocations - counted;
#endif
        }
        ++passes;
    }
    if (hub->num_lines() != kChannels || hub->effective_size() != kStoreSize)
        state.SkipWithError("the store did not take the frames");
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());
    state.counters["frames"] =
        benchmark::Counter(double(framesPerPass * passes), benchmark::Counter::kIsRate);
#ifdef PEXO_COUNT_ALLOCATIONS
    const double steadyFrames = double(framesPerPass) * double(passes - 1);
    state.counters["allocs_per_frame"] = steadyFrames > 0 ? double(allocated) / steadyFrames : 0.0;
#endif
}

void BM_VuraDadizTextHidden(benchmark::State &state)
{
    static const QByteArray stream = binaryStream();
    intake(state, "VuraDadiz", stream, stream.size() / 36, true);
}
BENCHMARK(BM_VuraDadizTextHidden)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_VuraDadizTextShown(benchmark::State &state)
{
    static const QByteArray stream = binaryStream();
    intake(state, "VuraDadiz", stream, stream.size() / 36, false);
}
BENCHMARK(BM_VuraDadizTextShown)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DureRidivTextHidden(benchmark::State &state)
{
    static const QByteArray stream = textStream();
    intake(state, "DureRidiv", stream, stream.count('\n'), true);
}
BENCHMARK(BM_DureRidivTextHidden)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Ten rules of every kind that a device simulation might hold, none of which the
// sample lines complete, so every byte is searched by all of them.
QVariantList tenRules()
{
    QVariantList rules;
    auto add = [&rules](const char *match, const char *pattern, const char *reply) {
        rules.append(QVariantMap{{"on", true}, {"match", match}, {"pattern", pattern}, {"reply", reply}});
    };
    add("text", "PING\\r\\n", "PONG\\r\\n");
    add("text", "AT+RST", "OK\\r\\n");
    add("text", "demo:1.5,1.5", "hit");
    add("text", "GET VERSION", "v1.0");
    add("hex", "01 03 00 0A 00 02 E4 09", "01 03 04 00 2A 00 07");
    add("hex", "AA 55 01", "AA 55 81");
    add("hex", "7E 00 04 08", "7E 00 05 88");
    add("regex", "SET (\\w+)=(\\d+);", "OK \\1");
    add("regex", "READ ([0-9A-F]{4})\\r\\n", "VAL \\1");
    add("regex", "demo:(-?\\d+\\.\\d{6},){7}999\\.", "alarm");
    return rules;
}

// The same text stream into two hubs, one with the rules and one without, pass after
// pass in turn, so both see the same machine state. Reports bytes per CPU second of
// each and the ratio of their CPU times.
void BM_DureRidivTenReplyRulesInterleaved(benchmark::State &state)
{
    static const QByteArray stream = textStream();
    const std::unique_ptr<DataHub> plain = hubWith("DureRidiv", true);
    const std::unique_ptr<DataHub> ruled = hubWith("DureRidiv", true);
    if (!plain || !ruled) {
        state.SkipWithError("engine plug-in not found");
        return;
    }
    ruled->auto_reply()->set_rules(tenRules(), QStringLiteral("UTF-8"));
    const QDateTime time = QDateTime::currentDateTime();
    // The thread's CPU time: on a machine shared with other work, wall time mostly
    // measures the scheduler.
    auto cpuSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    };
    auto pass = [&](DataHub &hub) {
        const double start = cpuSeconds();
        for (int offset = 0; offset < stream.size(); offset += kChunk)
            hub.PutRawData(stream.constData() + offset, qMin(kChunk, stream.size() - offset), time);
        return cpuSeconds() - start;
    };
    double plainSeconds = 0;
    double ruledSeconds = 0;
    for (auto _ : state) {
        const double withoutRules = pass(*plain);
        const double withRules = pass(*ruled);
        plainSeconds += withoutRules;
        ruledSeconds += withRules;
        state.SetIterationTime(withoutRules + withRules);
    }
    if (!ruled->auto_reply()->active() || !ruled->auto_reply()->takeDue().isEmpty())
        state.SkipWithError("the rules were not active, or one matched");
    const double bytes = double(state.iterations()) * stream.size();
    state.counters["none_MBps"] = bytes / plainSeconds / 1e6;
    state.counters["ten_rules_MBps"] = bytes / ruledSeconds / 1e6;
    state.counters["time_ratio"] = ruledSeconds / plainSeconds;
}
BENCHMARK(BM_DureRidivTenReplyRulesInterleaved)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The binary stream through one hub, pass after pass with raw logging off and on in
// turn. A logged pass runs from start to stop, so it includes the writer thread
// emptying the queue and closing a complete file. Wall time: the writer's work runs
// on a thread of its own and would be missing from the intake thread's CPU time.
void BM_VuraDadizRawLoggingInterleaved(benchmark::State &state)
{
    static const QByteArray stream = binaryStream();
    const std::unique_ptr<DataHub> hub = hubWith("VuraDadiz", true);
    QTemporaryDir dir;
    if (!hub || !dir.isValid()) {
        state.SkipWithError("engine plug-in not found, or no temporary folder");
        return;
    }
    ConsoleLogger *logger = hub->console_logger();
    const QString path = dir.filePath("intake.log");
    logger->set_file(path);
    logger->set_raw(true);
    const QDateTime time = QDateTime::currentDateTime();
    auto pass = [&](bool logged) {
        QElapsedTimer timer;
        timer.start();
        if (logged && !logger->start())
            return -1.0;
        for (int offset = 0; offset < stream.size(); offset += kChunk)
            hub->PutRawData(stream.constData() + offset, qMin(kChunk, stream.size() - offset), time);
        logger->stop();
        return double(timer.nsecsElapsed()) * 1e-9;
    };
    double plainSeconds = 0;
    double loggedSeconds = 0;
    bool complete = true;
    for (auto _ : state) {
        const double off = pass(false);
        const double on = pass(true);
        complete = complete && on > 0 && QFile(path).size() == stream.size();
        QFile::remove(path);
        plainSeconds += off;
        loggedSeconds += on;
        state.SetIterationTime(off + on);
    }
    if (!complete)
        state.SkipWithError("a logged pass did not leave the whole stream in the file");
    const double bytes = double(state.iterations()) * stream.size();
    state.counters["off_MBps"] = bytes / plainSeconds / 1e6;
    state.counters["raw_log_MBps"] = bytes / loggedSeconds / 1e6;
    state.counters["speed_ratio"] = plainSeconds / loggedSeconds;
}
BENCHMARK(BM_VuraDadizRawLoggingInterleaved)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DataEngineLoader::setRunPath(QStringLiteral(PEXO_RUN_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
