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
