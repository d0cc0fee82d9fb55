/*
 * Test helpers for decoding engines. They build byte streams together with the frames expected
 * from them, split a stream into lists of chunk lengths, and feed those chunks to an engine as a
 * reader of a growing buffer would. They also collect what the engine reported as Frame and Image
 * values that QCOMPARE can compare and print. Stream's builders add bytes and the expected frame
 * in step, merging adjacent text ranges. decodeWith keeps the bytes not yet consumed pending and
 * shifts reported positions by what was consumed before, so for any chunking the result compares
 * against Stream::frames.
 */
#include "enginedecode.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>

bool operator==(const Frame &a, const Frame &b)
{
    // Values are compared bit for bit with memcmp, so NaNs compare equal when their bits match and
    // 0.0 differs from -0.0, which float == would not give.
    return a.start == b.start && a.end == b.end && a.imageSize == b.imageSize && a.isWave == b.isWave &&
           a.values.size() == b.values.size() &&
           std::memcmp(a.values.constData(), b.values.constData(), size_t(a.values.size()) * sizeof(float)) ==
               0;
}

// Prints a Frame for a failed QCOMPARE; QTest frees the qstrdup copy. Each value is shown with 9
// significant digits and with its raw bits, so values that differ only in their bits still look
// different.
char *toString(const Frame &frame)
{
    QByteArray text = frame.isText()        ? "text"
                      : frame.imageSize > 0 ? "image"
                      : frame.isWave        ? "wave"
                                            : "frame";
    text += '[' + QByteArray::number(frame.start) + ".." + QByteArray::number(frame.end) + ']';
    if (frame.imageSize != 0)
        text += " image_size " + QByteArray::number(frame.imageSize);
    if (!frame.values.isEmpty()) {
        text += " {";
        for (int i = 0; i < frame.values.size(); ++i) {
            quint32 bits;
            std::memcpy(&bits, &frame.values[i], sizeof(bits));
            text += (i ? ", " : "") + QByteArray::number(double(frame.values[i]), 'g', 9) + " (0x" +
                    QByteArray::number(bits, 16) + ')';
        }
        text += '}';
    }
    if (frame.isWave && frame.values.isEmpty())
        text += " is_wave";
    return qstrdup(text.constData());
}

bool operator==(const Image &a, const Image &b)
{
    return a.data == b.data && a.format == b.format && a.width == b.width && a.height == b.height;
}

char *toString(const Image &image)
{
    const QByteArray text = "image of " + QByteArray::number(image.data.size()) + " bytes, format " +
                            QByteArray::number(image.format) + ", " + QByteArray::number(image.width) + 'x' +
                            QByteArray::number(image.height) + ", begins " + image.data.left(8).toHex(' ');
    return qstrdup(text.constData());
}

namespace {

// Joins a text frame to the previous text frame when it starts right after that one ends: [0..3]
// then [4..9] become [0..9]. This way text reported in pieces over several calls equals one
// expected range.
void appendMerged(QList<Frame> &frames, const Frame &frame)
{
    if (frame.isText() && !frames.isEmpty() && frames.last().isText() && frames.last().end + 1 == frame.start)
        frames.last().end = frame.end;
    else
        frames.append(frame);
}

} // namespace

Stream &Stream::wave(const QByteArray &piece, const QVector<float> &values)
{
    Frame frame;
    // Frames use inclusive ends, so a piece of n bytes covers start to start+n-1.
    frame.start = bytes.size();
    frame.end = bytes.size() + piece.size() - 1;
    frame.values = values;
    frame.isWave = true;
    frames.append(frame);
    bytes += piece;
    return *this;
}

Stream &Stream::text(const QByteArray &piece)
{
    Frame frame;
    frame.start = bytes.size();
    frame.end = bytes.size() + piece.size() - 1;
    appendMerged(frames, frame);
    bytes += piece;
    return *this;
}

Stream &Stream::image(const QByteArray &header, const QByteArray &payload)
{
    Frame frame;
    frame.start = bytes.size();
    frame.end = bytes.size() + header.size() + payload.size() - 1;
    // The frame covers header and payload, while imageSize counts the payload only.
    frame.imageSize = payload.size();
    frames.append(frame);
    bytes += header + payload;
    return *this;
}

Stream &Stream::held(const QByteArray &piece)
{
    // Adds bytes with no expected frame.
    bytes += piece;
    return *this;
}

// Lists ways to cut a stream of the given size. The first is one chunk; then come equal lengths
// with a shorter remainder, e.g. size 10 at length 3 gives {3,3,3,1}, and length 13 gives {10}.
// Streams up to 4096 bytes also get every two-piece cut. Larger streams use fewer, longer lengths,
// which keeps the number of calls bounded.
QList<QVector<int>> chunkings(int size)
{
    QList<QVector<int>> result{{size}};
    const QVector<int> lengths = size <= 4096        ? QVector<int>{1, 2, 3, 5, 7, 13}
                                 : size <= (1 << 20) ? QVector<int>{997, 4096}
                                                     : QVector<int>{1 << 20};
    for (int length : lengths) {
        QVector<int> chunks(size / length, length);
        if (size % length)
            chunks.append(size % length);
        result.append(chunks);
    }
    if (size <= 4096) {
        for (int cut = 1; cut < size; ++cut)
            result.append({cut, size - cut});
    }
    return result;
}

namespace {

// What one call reported, runs of rows turned into frames, positions in the block;
// empty after a test failure when the entries break the contract.
QList<Frame> entriesOf(const DataEngineInterface *engine, const DataEngineRowsInterface *rows, int size)
{
    QList<Frame> entries;
    auto broken = [&](const QString &what) {
        QTest::qFail(qPrintable(what + QStringLiteral(" in a block of %1 bytes").arg(size)), __FILE__,
                     __LINE__);
        return QList<Frame>();
    };
    // Frames come first; row runs are then inserted among them in order of position.
    for (const EngineFrame *f : qAsConst(engine->frames)) {
        Frame frame;
        frame.start = f->start;
        frame.end = f->end;
        frame.imageSize = f->image_size;
        frame.values = f->values;
        frame.isWave = f->is_wave;
        entries.append(frame);
    }
    if (rows) {
        int at = 0;
        for (const EngineRows &run : rows->rows) {
            // A run needs a positive count and width, and its end must equal the end of its last
            // row.
            if (run.count <= 0 || run.width <= 0 || run.end != run.ends[run.count - 1])
                return broken(QStringLiteral("run [%1..%2] of %3 x %4")
                                  .arg(run.start)
                                  .arg(run.end)
                                  .arg(run.count)
                                  .arg(run.width));
            // at moves past frames that start before the run and carries over to the next run, so
            // rows land between frames in order.
            while (at < entries.size() && entries.at(at).start < run.start)
                ++at;
            for (int i = 0; i < run.count; ++i) {
                Frame row;
                // The rows of a run touch: row i starts one past the end of row i-1 and the first
                // row starts at the run, and each row takes width floats from run.values.
                row.start = i > 0 ? run.ends[i - 1] + 1 : run.start;
                row.end = run.ends[i];
                row.values = QVector<float>(run.values + i * run.width, run.values + (i + 1) * run.width);
                row.isWave = true;
                entries.insert(at++, row);
            }
        }
    }
    qint64 previousEnd = -1;
    for (const Frame &f : qAsConst(entries)) {
        // Entries must rise without overlap, be non-empty, lie inside the block, and have an
        // imageSize no larger than the entry.
        if (f.start <= previousEnd || f.end < f.start || f.end >= size || f.imageSize > f.end - f.start + 1)
            return broken(QStringLiteral("frame [%1..%2] image_size %3 breaks the contract after [..%4]")
                              .arg(f.start)
                              .arg(f.end)
                              .arg(f.imageSize)
                              .arg(previousEnd));
        previousEnd = f.end;
    }
    return entries;
}

QList<Frame> decodeWith(DataEngineInterface *engine, DataEngineRowsInterface *rows, const QByteArray &stream,
                        const QVector<int> &chunks)
{
    QList<Frame> result;
    QByteArray pending;
    qint64 base = 0; // stream offset of pending[0]
    int offset = 0;
    for (int length : chunks) {
        pending += stream.mid(offset, length);
        offset += length;
        std::unique_ptr<char[]> exact;
        const char *block = pending.constData();
        // Blocks up to 1 MiB are copied into a heap array of exact size, so the block ends at its
        // last byte with no terminator or spare capacity after it; qMax allocates one byte for an
        // empty block.
        if (pending.size() <= (1 << 20)) {
            exact.reset(new char[size_t(qMax(pending.size(), 1))]);
            std::memcpy(exact.get(), pending.constData(), size_t(pending.size()));
            block = exact.get();
        }
        // Each call gets the whole pending block: leftovers from earlier chunks plus the new
        // chunk.
        if (rows)
            rows->ProcessRows(block, pending.size());
        else
            engine->ProcessData(block, pending.size());
        const QList<Frame> entries = entriesOf(engine, rows, pending.size());
        // Stops at the first broken entry and returns what was decoded before it.
        if (QTest::currentTestFailed())
            return result;
        for (Frame frame : entries) {
            frame.start += base;
            frame.end += base;
            appendMerged(result, frame);
        }
        // Bytes up to the last reported end count as consumed and the rest are offered again with
        // the next chunk. For example, with 100 bytes pending and a last end of 59, 40 bytes stay
        // and base grows by 60. If nothing is reported, everything stays.
        if (!entries.isEmpty()) {
            const int end = int(entries.last().end);
            pending.remove(0, end + 1);
            base += end + 1;
        }
    }
    return result;
}

} // namespace

QList<Frame> decode(DataEngineInterface *engine, const QByteArray &stream, const QVector<int> &chunks)
{
    return decodeWith(engine, nullptr, stream, chunks);
}

QList<Frame> decodeRows(QObject *engine, const QByteArray &stream, const QVector<int> &chunks)
{
    // Fails the test when the object has no rows interface; the plain engine interface is passed
    // along with it.
    auto *rows = qobject_cast<DataEngineRowsInterface *>(engine);
    if (!rows) {
        QTest::qFail("the engine has no rows interface", __FILE__, __LINE__);
        return {};
    }
    return decodeWith(qobject_cast<DataEngineInterface *>(engine), rows, stream, chunks);
}

// Gives one Image per engine record. A record whose size is not positive gives a default Image,
// and the data is cut to the smaller of the stated size and the bytes held.
QList<Image> imagesOf(const DataEngineInterface *engine)
{
    QList<Image> result;
    for (const EngineImage *record : engine->images) {
        Image image;
        if (record->size > 0) {
            image.data = QByteArray(reinterpret_cast<const char *>(record->data.constData()),
                                    qMin(record->size, record->data.size()));
            image.format = record->format;
            image.width = record->width;
            image.height = record->height;
        }
        result.append(image);
    }
    return result;
}

QByteArray wordBytes(const QVector<quint32> &words)
{
    QByteArray bytes(words.size() * 4, '\0');
    // Each word is written as 4 little-endian bytes.
    for (int i = 0; i < words.size(); ++i)
        qToLittleEndian(words[i], bytes.data() + 4 * i);
    return bytes;
}

QByteArray floatBytes(const QVector<float> &values)
{
    QVector<quint32> words;
    for (float value : values) {
        quint32 bits;
        // Each float is copied by its bit pattern, so NaN payloads and signed zeros survive.
        std::memcpy(&bits, &value, sizeof(bits));
        words.append(bits);
    }
    return wordBytes(words);
}

QByteArray tailBytes()
{
    return QByteArray("\x00\x00\x80\x7f", 4);
}

float floatFromBits(quint32 bits)
{
    float value;
    // Reverses the per-value copy in floatBytes; memcpy reads the bits without breaking
    // type-aliasing rules.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
