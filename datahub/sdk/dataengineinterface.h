#pragma once

#include <QList>
#include <QVector>
#include <QtPlugin>

// The contract between the program and protocol engine plug-ins. Engines are built
// separately, so the order of every field and virtual function here is fixed: add
// nothing in between, and never reorder.

// One decoded frame: a span of the block last passed to ProcessData.
struct EngineFrame
{
    qint32 start = 0;      // index of the frame's first byte in the block
    qint32 end = -1;       // index of its last byte, inclusive
    qint32 image_size = 0; // image payload bytes that end the frame; 0 or less: none
    QVector<float> values; // channel values, channel 0 first; empty: text only
    bool is_wave = false;  // the frame carries channel values
};

// The latest image of one image channel.
struct EngineImage
{
    QVector<unsigned char> data;
    qint32 format = 0; // 25..34 encoded files (BMP .. SVG); below 25 a raw QImage::Format
    qint32 size = 0;   // valid bytes in data; 0 or less: no image yet
    qint32 width = 0;  // pixels, meaningful for raw formats
    qint32 height = 0;
};

// Implemented by the root object of every engine plug-in. The program calls it with
// the data hub's lock held, never from two threads at once, and only reads the lists.
class DataEngineInterface
{
public:
    // Decodes `data[0 .. size-1]`: the bytes left unconsumed by the previous call
    // followed by those received since. Afterwards `frames` holds exactly this call's
    // frames in stream order; the caller discards everything up to the last frame's
    // `end`, so an engine waiting for the rest of a frame simply ends its list before
    // it. The result is informational only.
    virtual int ProcessData(const char *data, int size) = 0;
    virtual ~DataEngineInterface() = default;

    QList<EngineFrame *> frames; // owned by the engine
    QList<EngineImage *> images; // entry i is image channel i; owned by the engine
};

#define DataEngineInterface_iid "PEXO+.Plugin.DataEngineInterface"
Q_DECLARE_INTERFACE(DataEngineInterface, DataEngineInterface_iid)

// A run of back-to-back frames with the same number of channel values, as rows of one
// block: what `count` frame records with `width` values each would say, without a
// record per frame. Every row is a frame with is_wave set and no image.
struct EngineRows
{
    qint32 start = 0;              // index of the first row's first byte in the block
    qint32 end = -1;               // index of the last row's last byte, inclusive
    qint32 width = 0;              // values per row
    qint32 count = 0;              // rows
    const float *values = nullptr; // count x width values, row by row, channel 0 first
    // Index of each row's last byte: row i covers ends[i - 1] + 1 .. ends[i], row 0
    // starts at `start`.
    const qint32 *ends = nullptr;
};

// Optionally implemented by an engine's root object besides DataEngineInterface, found
// with qobject_cast: the program then decodes with ProcessRows, and engines built
// without it keep being called through ProcessData.
class DataEngineRowsInterface
{
public:
    // Decodes exactly as ProcessData would, but reports runs of back-to-back frames
    // with values in `rows` instead of in DataEngineInterface::frames, which keeps
    // every other frame. The entries of both lists, taken in order of `start`, are
    // the frames ProcessData would give; the caller discards everything up to the
    // end of the last of them. Everything the rows point to stays valid until the
    // next call.
    virtual int ProcessRows(const char *data, int size) = 0;
    virtual ~DataEngineRowsInterface() = default;

    QVector<EngineRows> rows; // in stream order
};

#define DataEngineRowsInterface_iid "PEXO+.Plugin.DataEngineRowsInterface"
Q_DECLARE_INTERFACE(DataEngineRowsInterface, DataEngineRowsInterface_iid)
