/*
 * Keeps one float ring per channel, taken from an anonymous mapping when large or from calloc when
 * small, so new slots read as zero either way. setChannels and resize re-lay the rings and raise
 * writes_ by more than size() to mark earlier copies stale. pushRuns splits a batch into runs that
 * do not wrap at the ring's end, lets each pushRows overload fill them column by column, and moves
 * head and effective size once per batch.
 */
#include "ringstore.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Rings from this size on are mapped; below it clearing costs less than a mapping.
constexpr std::size_t kMapFrom = 256 * 1024;

} // namespace

RingStore::Ring::Ring(int length)
{
    // At least one float, so a zero-length ring still holds an allocation; a failed calloc throws
    // bad_alloc.
    const std::size_t bytes = std::size_t(std::max(length, 1)) * sizeof(float);
    if (bytes >= kMapFrom) {
        void *mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // A failed mapping falls back to the heap, which zeroes too.
        if (mapped != MAP_FAILED) {
            data_ = static_cast<float *>(mapped);
            bytes_ = bytes;
            return;
        }
    }
    data_ = static_cast<float *>(std::calloc(bytes, 1));
    if (!data_)
        throw std::bad_alloc();
}

RingStore::Ring::~Ring()
{
    // bytes_ records which allocator was used, so the matching release runs; a moved-from ring
    // holds null and 0, and free of null does nothing.
    if (bytes_ > 0)
        ::munmap(data_, bytes_);
    else
        std::free(data_);
}

void RingStore::setChannels(int count)
{
    count = std::max(count, 0);
    // Channels below `count` keep their samples; only those past it are dropped.
    const size_t kept = std::min(rings_.size(), size_t(count));
    rings_.erase(rings_.begin() + std::ptrdiff_t(kept), rings_.end());
    rings_.reserve(size_t(count));
    while (rings_.size() < size_t(count))
        rings_.emplace_back(size());
    channels_.store(count, std::memory_order_relaxed);
    // The jump exceeds size(), so a copy stamped before this change re-reads every slot.
    writes_ += std::uint64_t(size()) + 1;
}

void RingStore::resize(int length)
{
    length = std::max(length, 0);
    const int old = size();
    if (length == old)
        return;
    const int at = head();
    for (Ring &ring : rings_) {
        Ring laid(length);
        // Oldest first: old[at..old-1] then old[0..at-1]; keep the last `length`.
        const int kept = std::min(old, length);
        // Example: old 5, head 2, length 3 copies old slots 4, 0, 1 to new 0..2; growing to 7 puts
        // old 2, 3, 4, 0, 1 in new 2..6 after two zeros. With old 0 nothing is copied, so the
        // modulo never divides by zero.
        const int skip = old - kept;
        for (int i = 0; i < kept; ++i)
            laid.data()[length - kept + i] = ring.data()[(at + skip + i) % old];
        ring.swap(laid);
    }
    positions_.resize(size_t(length));
    for (int i = 0; i < length; ++i)
        positions_[size_t(i)] = float(i);
    size_.store(length, std::memory_order_relaxed);
    // The newest sample now sits in the last slot, so writing resumes at slot 0.
    head_.store(0, std::memory_order_relaxed);
    effective_size_.store(std::min(effectiveSize(), length), std::memory_order_relaxed);
    writes_ += std::uint64_t(length) + 1;
}

template <typename Write> void RingStore::pushRuns(int count, Write write)
{
    const int length = size();
    if (count <= 0 || length <= 0)
        return;
    int at = head();
    // Example: length 8, head 6, count 5 calls write(6, 0, 2) then write(0, 2, 3) and leaves the
    // head at 3.
    for (int done = 0; done < count;) {
        // Up to the end of the rings, then on from slot 0.
        const int run = std::min(count - done, length - at);
        write(at, done, run);
        done += run;
        at = at + run == length ? 0 : at + run;
    }
    // The sum is taken in 64 bits so a large count cannot overflow before it is clipped to the
    // length.
    effective_size_.store(int(std::min<qint64>(qint64(effectiveSize()) + count, length)),
                          std::memory_order_relaxed);
    head_.store(at, std::memory_order_relaxed);
    writes_ += std::uint64_t(count);
}

void RingStore::pushRows(const float *const *rows, int count)
{
    const int channels = this->channels();
    pushRuns(count, [&](int at, int done, int run) {
        const float *const *from = rows + done;
        for (int c = 0; c < channels; ++c) {
            float *to = rings_[size_t(c)].data() + at;
            for (int i = 0; i < run; ++i)
                to[i] = from[i][c];
        }
    });
}

namespace {

// Column `c` of `count` rows of `stride` floats into `to`.
void copyColumn(float *to, const float *from, int c, int stride, int count)
{
    for (int i = 0; i < count; ++i)
        to[i] = from[size_t(i) * size_t(stride) + size_t(c)];
}

} // namespace

void RingStore::pushRows(const float *rows, int count)
{
    const int channels = this->channels();
    pushRuns(count, [&](int at, int done, int run) {
        // `done` samples of `channels` floats each lie before this run's first sample.
        const float *from = rows + size_t(done) * size_t(channels);
        int c = 0;
#ifdef __SSE2__
        // Four channels of four samples at a time, turned from rows into columns in
        // registers: a strided load per value cost more than the stores.
        for (; c + 4 <= channels; c += 4) {
            float *to[4];
            for (int k = 0; k < 4; ++k)
                to[k] = rings_[size_t(c + k)].data() + at;
            int i = 0;
            for (; i + 4 <= run; i += 4) {
                const float *in = from + size_t(i) * size_t(channels) + size_t(c);
                __m128 r0 = _mm_loadu_ps(in), r1 = _mm_loadu_ps(in + channels);
                __m128 r2 = _mm_loadu_ps(in + 2 * channels), r3 = _mm_loadu_ps(in + 3 * channels);
                _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
                _mm_storeu_ps(to[0] + i, r0);
                _mm_storeu_ps(to[1] + i, r1);
                _mm_storeu_ps(to[2] + i, r2);
                _mm_storeu_ps(to[3] + i, r3);
            }
            // Samples after the last group of four go one by one for these four channels.
            for (int k = 0; k < 4; ++k)
                copyColumn(to[k] + i, from + size_t(i) * size_t(channels), c + k, channels, run - i);
        }
#endif
        // The remaining channels, or all of them without SSE2, are copied one column at a time.
        for (; c < channels; ++c)
            copyColumn(rings_[size_t(c)].data() + at, from, c, channels, run);
    });
}

const float *RingStore::ring(int channel) const
{
    if (channel < 0 || channel >= channels())
        return nullptr;
    return rings_[size_t(channel)].data();
}
