// Intake through the data hub as a link drives it: PutRawData with 4 KiB chunks and
// no batching window, a store of 50000 samples, the real engine plug-ins. Reports
// bytes/s, frames/s and, in steady state, heap allocations per decoded frame.

#include "datahub.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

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
