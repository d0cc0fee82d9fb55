#pragma once

#include "dataengineinterface.h"
#include "framelist.h"
#include "imagelist.h"

#include <QObject>

#include <array>

// Text protocol: one sample per line, "name:1.5,-2e-3,nan\r\n" (name and colon
// optional, "\n" or "\r\n" ends it), and images announced by a line
// "image:<channel>,<size>,<width>,<height>,<format>\n" followed by <size> bytes
// that could be that picture (see checkPayload); a line whose bytes could not be is
// text, so a corrupt announcement does not swallow the samples after it. Every other
// line is text.
class DureRidiv : public QObject, public DataEngineInterface, public DataEngineRowsInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "PEXO+.Plugin.DataEngineInterface")
    Q_INTERFACES(DataEngineInterface DataEngineRowsInterface)

public:
    // Invokable so that a fresh engine can be made from the plug-in's meta-object.
    Q_INVOKABLE explicit DureRidiv(QObject *parent = nullptr) : QObject(parent) {}

    // Longest line, terminator included, that the engine waits for. A longer one is
    // text up to its end, so a stream without line ends cannot pile up in the hub.
    static constexpr int kMaxLineBytes = 16 * 1024;

    int ProcessData(const char *data, int size) override;
    int ProcessRows(const char *data, int size) override;

private:
    // The one decoder of both calls, into frame_list_.
    void decode(const char *data, int size);
    bool addSample(const char *data, int start, int contentEnd, int lineEnd);

    FrameList frame_list_{frames, &rows};
    ImageList image_list_{images};
    std::array<float, FrameList::kMaxChannels> scratch_;
    // The block starts inside a line already shown as text for being too long.
    bool in_long_line_ = false;
};
