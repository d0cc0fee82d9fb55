// ProcessData throughput of our engine plug-ins on 4 KiB chunks, fed the way the data
// hub feeds them (unconsumed bytes first, then the new chunk), with heap allocations
// per decoded frame counted in steady state.

#include "checksum.h"
#include "dataengineinterface.h"

#include <QCoreApplication>
#include <QPluginLoader>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "countingmalloc.h"

namespace {

constexpr int kChunk = 4096;
constexpr int kStreamBytes = 8 << 20;

QObject *engineRoot(const char *name)
{
    auto *loader = new QPluginLoader(QStringLiteral(PEXO_ENGINES_DIR "/lib%1.so").arg(name));
    QObject *root = loader->instance();
    if (!root)
        std::fprintf(stderr, "%s\n", qPrintable(loader->errorString()));
    return root;
}

// Whole frames repeated up to about kStreamBytes.
QByteArray streamOf(const std::vector<QByteArray> &frames)
{
    QByteArray stream;
    stream.reserve(kStreamBytes + 4096);
    for (size_t i = 0; stream.size() < kStreamBytes; ++i)
        stream += frames[i % frames.size()];
    return stream;
}

QByteArray textStream()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-99.999999, 99.999999);
    std::vector<QByteArray> lines;
    for (int i = 0; i < 1000; ++i) {
        QByteArray line = "demo:";
        for (int c = 0; c < 8; ++c)
            line += QByteArray::number(value(random), 'f', 6) + (c < 7 ? "," : "\r\n");
        lines.push_back(line);
    }
    return streamOf(lines);
}

QByteArray binaryStream()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    std::vector<QByteArray> frames;
    for (int i = 0; i < 1000; ++i) {
        QByteArray frame;
        for (int c = 0; c < 8; ++c) {
            const float v = value(random);
            frame.append(reinterpret_cast<const char *>(&v), 4);
        }
        frame.append("\x00\x00\x80\x7f", 4);
        frames.push_back(frame);
    }
    return streamOf(frames);
}

// Packets of the Script engine's binary example: AA 55, length 32, eight floats, CRC.
QByteArray scriptPacketStream()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    std::vector<QByteArray> packets;
    for (int i = 0; i < 1000; ++i) {
        QByteArray packet("\xAA\x55\x20", 3);
        for (int c = 0; c < 8; ++c) {
            const float v = value(random);
            packet.append(reinterpret_cast<const char *>(&v), 4);
        }
        packet = Checksum::append(Checksum::Kind::Crc16Modbus, packet, false);
        packets.push_back(packet);
    }
    return streamOf(packets);
}

QByteArray terminalStream()
{
    return streamOf({QByteArray("[  12.345678] usb 1-1: new high-speed USB device number 2\r\n")});
}

// Feeds the stream in kChunk pieces, keeping the unconsumed tail in front as the hub
// does, and reports bytes/s, frames/s and allocations per frame.
void feed(benchmark::State &state, const char *name, const QByteArray &stream, const QString &sourceFile = {})
{
    QObject *root = engineRoot(name);
    if (root && !sourceFile.isEmpty())
        root->setProperty("source_file", sourceFile);
    auto *engine = qobject_cast<DataEngineInterface *>(root);
    if (!engine) {
        state.SkipWithError("engine plug-in not found");
        return;
    }
    std::vector<char> raw(size_t(stream.size()) + kChunk);
    long frames = 0;
    long allocated = 0;
    bool warm = false;
    for (auto _ : state) {
        int pending = 0;
        for (int offset = 0; offset < stream.size(); offset += kChunk) {
            const int length = qMin(kChunk, stream.size() - offset);
            std::memcpy(raw.data() + pending, stream.constData() + offset, size_t(length));
            pending += length;
#ifdef PEXO_COUNT_ALLOCATIONS
            const long before = allocations;
            counting = warm;
#endif
            engine->ProcessData(raw.data(), pending);
#ifdef PEXO_COUNT_ALLOCATIONS
            counting = false;
            allocated += allocations - before;
#endif
            const int count = engine->frames.size();
            if (count > 0) {
                for (const EngineFrame *frame : qAsConst(engine->frames))
                    frames += !frame->values.isEmpty();
                const int consumed = engine->frames.at(count - 1)->end + 1;
                pending -= consumed;
                std::memmove(raw.data(), raw.data() + consumed, size_t(pending));
            }
        }
        warm = true;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
#ifdef PEXO_COUNT_ALLOCATIONS
    // The first pass grows the reused records; count the passes after it.
    const double steadyFrames = double(frames) * double(state.iterations() - 1) / double(state.iterations());
    state.counters["allocs_per_frame"] = steadyFrames > 0 ? double(allocated) / steadyFrames : 0.0;
#endif
}

void BM_VuraDadiz8Channels(benchmark::State &state)
{
    static const QByteArray stream = binaryStream();
    feed(state, "vuradadiz", stream);
}
BENCHMARK(BM_VuraDadiz8Channels)->Unit(benchmark::kMillisecond);

void BM_DureRidiv8Channels(benchmark::State &state)
{
    static const QByteArray stream = textStream();
    feed(state, "dureridiv", stream);
}
BENCHMARK(BM_DureRidiv8Channels)->Unit(benchmark::kMillisecond);

void BM_KesaTorinText(benchmark::State &state)
{
    static const QByteArray stream = terminalStream();
    feed(state, "kesatorin", stream);
}
BENCHMARK(BM_KesaTorinText)->Unit(benchmark::kMillisecond);

// The user's decoder in JavaScript, on the same 8-channel packets a binary engine
// would get: the figure to hold against a serial port's 0.4 MB/s at 4 Mbaud.
void BM_ScriptPacket8Channels(benchmark::State &state)
{
    static const QByteArray stream = scriptPacketStream();
    feed(state, "script", stream, QStringLiteral(PEXO_ENGINES_DIR "/scripts/packet.js"));
}
BENCHMARK(BM_ScriptPacket8Channels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
