#pragma once

#include "dataengineinterface.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QVector>

// One frame as the hub sees it, its positions counted from the start of the stream.
struct Frame
{
    qint64 start = 0;
    qint64 end = -1;
    int imageSize = 0;
    QVector<float> values;
    bool isWave = false;

    bool isText() const { return values.isEmpty() && !isWave && imageSize <= 0; }
};
Q_DECLARE_METATYPE(Frame)

// Values compare bit for bit, so NaN payloads and signed zeros count.
bool operator==(const Frame &a, const Frame &b);
char *toString(const Frame &frame);

// The latest image of one image channel.
struct Image
{
    QByteArray data;
    int format = 0;
    int width = 0;
    int height = 0;
};
Q_DECLARE_METATYPE(Image)

bool operator==(const Image &a, const Image &b);
char *toString(const Image &image);

// A stream built piece by piece together with the frames it decodes to. Adjacent text
// pieces make one text frame: the console shows them alike.
class Stream
{
public:
    Stream &wave(const QByteArray &bytes, const QVector<float> &values);
    Stream &text(const QByteArray &bytes);
    Stream &image(const QByteArray &header, const QByteArray &payload);
    // Bytes at the end that the engine must keep waiting for.
    Stream &held(const QByteArray &bytes);

    QByteArray bytes;
    QList<Frame> frames;
};

// Ways to cut a stream of `size` bytes into chunks, as lists of chunk lengths: whole,
// several small fixed sizes and, for short streams, every cut into two.
QList<QVector<int>> chunkings(int size);

// Feeds `stream`, cut into `chunks`, to `engine` the way the data hub does: every call
// gets the bytes left unconsumed followed by the next chunk, and the bytes up to the
// last frame's end are dropped afterwards. Up to 1 MiB the block sits in a buffer of
// exactly its size, so AddressSanitizer sees any read beyond it. Records a test
// failure when the frames break what the hub relies on (order, bounds, no overlap).
QList<Frame> decode(DataEngineInterface *engine, const QByteArray &stream, const QVector<int> &chunks);
// The same through the engine's rows interface, its runs of rows turned into frames.
QList<Frame> decodeRows(QObject *engine, const QByteArray &stream, const QVector<int> &chunks);

// The engine's image list as plain values; channels without an image yet are empty.
QList<Image> imagesOf(const DataEngineInterface *engine);

// Little-endian bytes of float32 values, of 32-bit words, and the frame tail.
QByteArray floatBytes(const QVector<float> &values);
QByteArray wordBytes(const QVector<quint32> &words);
QByteArray tailBytes();
float floatFromBits(quint32 bits);
