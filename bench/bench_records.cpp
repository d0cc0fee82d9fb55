// Record files through the data hub as the documents use them: saveTo and loadFrom of
// 16 channels x 50000 samples with the default six decimals, each timed from the
// request until the record thread has finished. Reports ms per record and MB/s of
// file text.

#include "datahub.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <thread>

namespace {

constexpr int kChannels = 16;
constexpr int kSamples = 50000;

QStringList channelNames()
{
    QStringList names;
    for (int c = 0; c < kChannels; ++c)
        names << QStringLiteral("ch%1").arg(c);
    return names;
}

std::unique_ptr<DataHub> filledHub()
{
    auto hub = std::make_unique<DataHub>();
    hub->set_size(kSamples);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    QVector<float> sample(kChannels);
    hub->lockDatas();
    for (int i = 0; i < kSamples; ++i) {
        for (float &v : sample)
            v = value(random);
        hub->PutData(sample, false);
    }
    hub->unlockDatas();
    return hub;
}

void finish(DataHub &hub)
{
    while (hub.record_busy())
        std::this_thread::yield();
}

// The signals the record thread posted to this thread.
void drainEvents(benchmark::State &state)
{
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

void BM_SaveRecord(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.csv"));
    const std::unique_ptr<DataHub> hub = filledHub();
    const QStringList names = channelNames();
    for (auto _ : state) {
        hub->saveTo(path, names, false);
        finish(*hub);
        drainEvents(state);
    }
    const qint64 bytes = QFileInfo(path).size();
    if (bytes <= 0)
        state.SkipWithError("nothing was saved");
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_LoadRecord(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.csv"));
    {
        const std::unique_ptr<DataHub> source = filledHub();
        source->saveTo(path, channelNames(), false);
    }
    DataHub hub;
    for (auto _ : state) {
        hub.loadFrom(path, false);
        finish(hub);
        drainEvents(state);
    }
    if (hub.num_lines() != kChannels || hub.effective_size() != kSamples)
        state.SkipWithError("the record did not load whole");
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
