#pragma once

#include "dataengineinterface.h"

#include <algorithm>
#include <memory>
#include <vector>

// Fills an engine's `frames` for one ProcessData call from records kept across calls:
// the list keeps its storage and every record keeps its value vector, so steady-state
// decoding allocates nothing. For a ProcessRows call, frames with values go into runs
// of rows instead, their values side by side in one array.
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

    explicit FrameList(QList<EngineFrame *> &frames, QVector<EngineRows> *rows = nullptr)
        : frames_(frames), rows_(rows)
    {}

    // Starts a ProcessData call (`asRows` false) or a ProcessRows call with empty lists.
    void start(bool asRows)
    {
        as_rows_ = asRows && rows_;
        reset();
    }
    // Empties the lists, keeping their storage.
    void reset()
    {
        frames_.erase(frames_.begin(), frames_.end());
        if (rows_)
            rows_->resize(0);
        run_count_ = 0;
        rows_total_ = 0;
        values_used_ = 0;
        ends_used_ = 0;
    }
    // Ends the call: the rows point into this list's arrays from now on. Gives the
    // number of entries in both lists.
    int finish()
    {
        closeRun();
        if (!rows_)
            return frames_.size();
        size_t values = 0, ends = 0;
        for (EngineRows &run : *rows_) {
            run.values = values_.data() + values;
            run.ends = ends_.data() + ends;
            values += size_t(run.count) * size_t(run.width);
            ends += size_t(run.count);
        }
        return frames_.size() + rows_->size();
    }
    bool full() const { return room() <= 0; }
    // Frames this call may still add.
    int room() const { return kMaxFrames - frames_.size() - rows_total_; }
    // Whether frames with values go into runs of rows (a ProcessRows call).
    bool asRows() const { return as_rows_; }

    // Bytes [start, end] shown as text only. Joins a text frame ending just before, so
    // a stream of text costs one record however many lines it has.
    void addText(int start, int end)
    {
        closeRun();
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
        if (as_rows_)
            return addRow(start, end, count);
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
        closeRun();
        EngineFrame *frame = next(start, end);
        frame->values.resize(0);
        frame->image_size = imageSize;
    }

    // In a ProcessRows call: `rows` frames of `width` values, `rowBytes` bytes each,
    // back to back from byte `start`; at most room(). The caller writes the values of
    // all of them through the returned pointer, row by row.
    float *addRows(int start, int rowBytes, int rows, int width)
    {
        openRun(start, width);
        run_.end = start + rows * rowBytes - 1;
        run_count_ += rows;
        rows_total_ += rows;
        if (ends_used_ + size_t(rows) > ends_.size())
            ends_.resize(std::max(ends_used_ + size_t(rows), 2 * ends_.size()));
        for (int i = 1; i <= rows; ++i)
            ends_[ends_used_++] = start + i * rowBytes - 1;
        return moreValues(size_t(rows) * size_t(width));
    }

private:
    void openRun(int start, int width)
    {
        if (run_count_ == 0 || width != run_.width || start != run_.end + 1) {
            closeRun();
            run_.start = start;
            run_.width = width;
        }
    }

    // Room for `count` more values; the arrays only grow, so a steady stream writes
    // into storage it already has.
    float *moreValues(size_t count)
    {
        const size_t from = values_used_;
        values_used_ += count;
        if (values_used_ > values_.size())
            values_.resize(std::max(values_used_, 2 * values_.size()));
        return values_.data() + from;
    }

    float *addRow(int start, int end, int count)
    {
        openRun(start, count);
        run_.end = end;
        ++run_count_;
        ++rows_total_;
        if (ends_used_ == ends_.size())
            ends_.resize(std::max<size_t>(64, 2 * ends_.size()));
        ends_[ends_used_++] = end;
        return moreValues(size_t(count));
    }

    void closeRun()
    {
        if (run_count_ == 0)
            return;
        run_.count = run_count_;
        rows_->append(run_);
        run_count_ = 0;
    }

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

    QVector<EngineRows> *rows_;
    bool as_rows_ = false;
    // The run being added to, which holds run_count_ rows; its count and pointers are
    // set when it closes and when the call ends.
    EngineRows run_;
    int run_count_ = 0;
    int rows_total_ = 0;
    std::vector<float> values_;
    size_t values_used_ = 0;
    std::vector<qint32> ends_;
    size_t ends_used_ = 0;
};
