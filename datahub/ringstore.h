#pragma once

#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The channel rings of the data hub: one array of size() floats per channel, all
// sharing the write index head(). The newest sample of every channel sits just before
// head(); display index i (0 the oldest) is slot(i, head(), 0, size()).
//
// Not thread-safe: the hub guards it with its lock. size(), head(), channels() and
// effectiveSize() may also be read without the lock (for the documents' property
// reads), hence atomics; they are then only a recent value.
class RingStore
{
public:
    int size() const { return size_.load(std::memory_order_relaxed); }
    int head() const { return head_.load(std::memory_order_relaxed); }
    int channels() const { return channels_.load(std::memory_order_relaxed); }
    // Samples written since the store was last emptied, at most size().
    int effectiveSize() const { return effective_size_.load(std::memory_order_relaxed); }

    // Adds zeroed channels or removes them from the end.
    void setChannels(int count);
    // Re-lays every ring out for `length` slots keeping the newest samples in time
    // order at the end, zeros before them; head() becomes 0. The same length changes
    // nothing.
    void resize(int length);
    void resetEffectiveSize() { effective_size_.store(0, std::memory_order_relaxed); }
    // Counts the samples pushed, and jumps by more than size() when the rings are laid
    // out afresh: a copy of the rings taken at stamp t needs only the last
    // writes() - t slots again while that is at most size(), and all of them past it.
    std::uint64_t writes() const { return writes_; }

    // One sample of every channel; `values` holds channels() floats.
    void push(const float *values)
    {
        const int at = head();
        const int count = channels();
        for (int c = 0; c < count; ++c)
            rings_[std::size_t(c)].data()[at] = values[c];
        const int length = size();
        const int effective = effectiveSize();
        if (effective < length)
            effective_size_.store(effective + 1, std::memory_order_relaxed);
        head_.store(at + 1 == length ? 0 : at + 1, std::memory_order_relaxed);
        ++writes_;
    }

    // `count` samples of every channel, oldest first; sample i's values start at
    // rows[i]. The same as `count` calls of push, but each ring is written in one
    // sweep.
    void pushRows(const float *const *rows, int count);
    // The same with the samples side by side: sample i's values start at
    // rows + i * channels().
    void pushRows(const float *rows, int count);

    // Ring slot of display index `index` (0 the oldest) of a channel shifted right by
    // `shift` samples: (index + head - shift) modulo size, in 0 .. size - 1 for any
    // ints; size must be positive.
    static int slot(int index, int head, int shift, int size)
    {
        const qint64 slot = (qint64(index) + head - shift % size) % size;
        return int(slot < 0 ? slot + size : slot);
    }

    // The ring array of `channel`, size() floats, or null for no such channel.
    const float *ring(int channel) const;
    // Floats 0, 1, ..., size() - 1: the renderer's x values in time mode.
    const float *positions() const { return positions_.data(); }

private:
    // Writes `count` samples of every channel from the head on: calls write(at, done,
    // run) for each run of slots that does not wrap, then moves the head.
    template <typename Write> void pushRuns(int count, Write write);

    // One channel's `length` floats, zeros at first. A large ring is mapped straight
    // from the system, which hands its pages out as zeros when first written: cleared
    // whole, the rings of a large store held a link's first frame (and the hub lock)
    // for tens of milliseconds, while a UDP burst overflowed the socket.
    class Ring
    {
    public:
        explicit Ring(int length);
        ~Ring();
        Ring(Ring &&other) noexcept { swap(other); }
        Ring &operator=(Ring &&other) noexcept
        {
            swap(other);
            return *this;
        }
        Ring(const Ring &) = delete;
        Ring &operator=(const Ring &) = delete;
        float *data() const { return data_; }
        void swap(Ring &other) noexcept
        {
            std::swap(data_, other.data_);
            std::swap(bytes_, other.bytes_);
        }

    private:
        float *data_ = nullptr;
        // Mapped bytes, or 0 for a ring from the heap.
        std::size_t bytes_ = 0;
    };

    std::vector<Ring> rings_;
    std::vector<float> positions_;
    std::atomic<int> size_{0};
    std::atomic<int> head_{0};
    std::atomic<int> channels_{0};
    std::atomic<int> effective_size_{0};
    std::uint64_t writes_ = 0;
};
