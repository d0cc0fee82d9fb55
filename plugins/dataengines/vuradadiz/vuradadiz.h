#pragma once

#include "dataengineinterface.h"
#include "framelist.h"
#include "imagelist.h"

#include <QObject>

// Binary protocol: a sample is its channel values as little-endian float32 followed by
// the tail 00 00 80 7F (the bit pattern of +infinity, so a channel can never carry
// +infinity itself); an image is the 28-byte preamble of seven little-endian words
// (channel, size, width, height, format, 0x7F800000, 0x7F800000) followed by <size>
// bytes. Bytes that fit neither are text.
class VuraDadiz : public QObject, public DataEngineInterface, public DataEngineRowsInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "PEXO+.Plugin.DataEngineInterface")
    Q_INTERFACES(DataEngineInterface DataEngineRowsInterface)

public:
    // Invokable so that a fresh engine can be made from the plug-in's meta-object.
    Q_INVOKABLE explicit VuraDadiz(QObject *parent = nullptr) : QObject(parent) {}

    int ProcessData(const char *data, int size) override;
    int ProcessRows(const char *data, int size) override;

private:
    // The one decoder of both calls, into frame_list_.
    void decode(const char *data, int size);
    // In a ProcessRows call: the whole frames of the latest sample's width from `pos`
    // on, taken as rows in one go; gives the bytes they cover.
    int takeRowsInStep(const char *data, int pos, int size);
    // Channels of the latest sample: where the next tail is expected; 0 before any.
    int channels_ = 0;
    // The block starts inside a run already shown as text for having no tail within
    // the reach of a frame; the run ends with the next tail.
    bool in_long_run_ = false;

    FrameList frame_list_{frames, &rows};
    ImageList image_list_{images};
};
