// One engine plug-in's decoder on any stream: fed whole, and cut into chunks the way
// the hub passes them on, it must stay inside its block, give frames the hub can
// use, and give the same frames and pictures both ways; where the engine reports runs
// of rows, the rows of the chunked stream must be those frames too.
#include ENGINE_HEADER

#include "fuzzchunks.h"

#include <QByteArray>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

struct Frame
{
    qint64 start;
    qint64 end;
    int imageSize;
    QVector<float> values;
    bool isWave;

    bool isText() const { return values.isEmpty() && !isWave && imageSize <= 0; }
    // Values compare bit for bit: NaN payloads and signed zeros count.
    bool operator==(const Frame &o) const
    {
        return start == o.start && end == o.end && imageSize == o.imageSize && isWave == o.isWave &&
               values.size() == o.values.size() &&
               std::memcmp(values.constData(), o.values.constData(), size_t(values.size()) * sizeof(float)) ==
                   0;
    }
};

struct Decoded
{
    QList<Frame> frames;
    QList<QByteArray> images; // data, then format, width and height, per image channel
    bool operator==(const Decoded &o) const { return frames == o.frames && images == o.images; }
};

[[noreturn]] void fail(const char *what, qint64 at)
{
    std::fprintf(stderr, "engine fault: %s (stream offset %lld)\n", what, static_cast<long long>(at));
    std::abort();
}

// Appends one reported frame, its positions counted from the stream's start.
void append(Decoded &out, const Frame &frame)
{
    // The console shows adjacent text alike however it was split.
    if (frame.isText() && !out.frames.isEmpty() && out.frames.last().isText() &&
        out.frames.last().end + 1 == frame.start)
        out.frames.last().end = frame.end;
    else
        out.frames.append(frame);
}

template <typename Engine> constexpr bool kHasRows = std::is_base_of_v<DataEngineRowsInterface, Engine>;

// A template, so that the rows calls drop out for an engine without them.
template <typename Engine>
Decoded decode(const QByteArray &stream, const std::vector<int> &chunks, bool asRows)
{
    Engine engine;
    Decoded out;
    QByteArray pending;
    qint64 consumed = 0; // stream offset of pending's first byte
    int at = 0;
    for (int chunk : chunks) {
        pending.append(stream.constData() + at, chunk);
        at += chunk;
        // A block of exactly its size, so AddressSanitizer sees any read beyond it.
        const std::unique_ptr<char[]> block(new char[size_t(pending.size())]);
        std::memcpy(block.get(), pending.constData(), size_t(pending.size()));
        // The frames of this call in stream order, runs of rows taken apart.
        QList<Frame> entries;
        if constexpr (kHasRows<Engine>) {
            if (asRows)
                engine.ProcessRows(block.get(), pending.size());
            else
                engine.ProcessData(block.get(), pending.size());
        } else {
            engine.ProcessData(block.get(), pending.size());
        }
        for (const EngineFrame *f : engine.frames) {
            if (!f)
                fail("null frame record", consumed);
            entries.append({f->start, f->end, f->image_size, f->values, f->is_wave});
        }
        if constexpr (kHasRows<Engine>) {
            if (!asRows && !engine.rows.isEmpty())
                fail("rows reported by ProcessData", consumed);
            int next = 0;
            for (const EngineRows &run : engine.rows) {
                if (run.count <= 0 || run.width <= 0 || !run.values || !run.ends ||
                    run.end != run.ends[run.count - 1])
                    fail("run of rows the hub cannot use", consumed + run.start);
                while (next < entries.size() && entries.at(next).start < run.start)
                    ++next;
                for (int i = 0; i < run.count; ++i) {
                    const float *values = run.values + size_t(i) * size_t(run.width);
                    entries.insert(next++, {i > 0 ? run.ends[i - 1] + 1 : run.start, run.ends[i], 0,
                                            QVector<float>(values, values + run.width), true});
                }
            }
        }
        qint64 last = -1;
        for (const Frame &f : entries) {
            if (f.start <= last || f.end < f.start || f.end >= pending.size())
                fail("frame out of order or outside the block", consumed + f.start);
            if (f.imageSize > f.end - f.start + 1 || f.values.size() > 256 ||
                (f.isWave && f.values.isEmpty()))
                fail("frame the hub cannot use", consumed + f.start);
            append(out, {consumed + f.start, consumed + f.end, f.imageSize, f.values, f.isWave});
            last = f.end;
        }
        pending.remove(0, int(last + 1));
        consumed += last + 1;
    }
    for (const EngineImage *image : engine.images) {
        if (!image || image->size > image->data.size())
            fail("image record claims more bytes than it holds", consumed);
        out.images.append(QByteArray(reinterpret_cast<const char *>(image->data.constData()), image->size));
        out.images.append(QByteArray::number(image->format) + ',' + QByteArray::number(image->width) + ',' +
                          QByteArray::number(image->height));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray stream = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const Decoded whole =
        decode<ENGINE_CLASS>(stream, size ? std::vector<int>{int(size)} : std::vector<int>{}, false);
    const std::vector<int> chunks = chunksOf(data, size, 64);
    if (!(whole == decode<ENGINE_CLASS>(stream, chunks, false)))
        fail("whole and chunked decoding differ", 0);
    if (kHasRows<ENGINE_CLASS> && !(whole == decode<ENGINE_CLASS>(stream, chunks, true)))
        fail("rows and frames differ", 0);
    return 0;
}
