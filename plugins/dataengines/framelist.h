#pragma once

#include "dataengineinterface.h"

#include <memory>
#include <vector>

// Fills an engine's `frames` for one ProcessData call from records kept across calls:
// the list keeps its storage and every record keeps its value vector, so steady-state
// decoding allocates nothing.
class FrameList
{
public:
    // Channels per frame. A stream claiming more is not ours: its bytes are shown as
    // text, and no frame asks the ring store for thousands of channels.
    static constexpr int kMaxChannels = 256;
    // Frames per call. Only a huge batch of tiny frames reaches it; the bytes beyond
    // stay unconsumed for the next call, and the records (at most kMaxFrames of at
    // most kMaxChannels values, 64 MiB in the worst case) cannot grow without bound.
    static constexpr int kMaxFrames = 1 << 16;

    explicit FrameList(QList<EngineFrame *> &frames) : frames_(frames) {}

    // Starts a call with an empty list, keeping the list's storage.
    void reset() { frames_.erase(frames_.begin(), frames_.end()); }
    bool full() const { return frames_.size() >= kMaxFrames; }

    // Bytes [start, end] shown as text only. Joins a text frame ending just before, so
    // a stream of text costs one record however many lines it has.
    void addText(int start, int end)
    {
        if (!frames_.isEmpty()) {
            EngineFrame *last = frames_.last();
            if (last->values.isEmpty() && !last->is_wave && last->image_size <= 0 && last->end + 1 == start) {
                last->end = end;
                return;
            }
        }
        next(start, end)->values.resize(0);
    }

    // A frame of `count` channel values over bytes [start, end]; the caller writes the
    // values through the returned pointer.
    float *addValues(int start, int end, int count)
    {
        EngineFrame *frame = next(start, end);
        // The record's values are all overwritten: a stream of one width resizes
        // nothing, where emptying first cost a fill of every value for every frame.
        if (frame->values.size() != count)
            frame->values.resize(count);
        frame->is_wave = true;
        return frame->values.data();
    }

    // A frame over bytes [start, end] whose last `imageSize` bytes are an image.
    void addImage(int start, int end, int imageSize)
    {
        EngineFrame *frame = next(start, end);
        frame->values.resize(0);
        frame->image_size = imageSize;
    }

private:
    EngineFrame *next(int start, int end)
    {
        const size_t index = size_t(frames_.size());
        if (index == pool_.size())
            pool_.push_back(std::make_unique<EngineFrame>());
        EngineFrame *frame = pool_[index].get();
        frame->start = start;
        frame->end = end;
        frame->image_size = 0;
        frame->is_wave = false;
        frames_.append(frame);
        return frame;
    }

    QList<EngineFrame *> &frames_;
    std::vector<std::unique_ptr<EngineFrame>> pool_;
};
