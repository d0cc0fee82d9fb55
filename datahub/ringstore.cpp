#include "ringstore.h"

#include <algorithm>

void RingStore::setChannels(int count)
{
    count = std::max(count, 0);
    rings_.resize(size_t(count));
    for (std::vector<float> &ring : rings_)
        ring.resize(size_t(size()), 0.0f);
    channels_.store(count, std::memory_order_relaxed);
    writes_ += std::uint64_t(size()) + 1;
}

void RingStore::resize(int length)
{
    length = std::max(length, 0);
    const int old = size();
    if (length == old)
        return;
    const int at = head();
    for (std::vector<float> &ring : rings_) {
        std::vector<float> laid(size_t(length), 0.0f);
        // Oldest first: old[at..old-1] then old[0..at-1]; keep the last `length`.
        const int kept = std::min(old, length);
        const int skip = old - kept;
        for (int i = 0; i < kept; ++i)
            laid[size_t(length - kept + i)] = ring[size_t((at + skip + i) % old)];
        ring.swap(laid);
    }
    positions_.resize(size_t(length));
    for (int i = 0; i < length; ++i)
        positions_[size_t(i)] = float(i);
    size_.store(length, std::memory_order_relaxed);
    head_.store(0, std::memory_order_relaxed);
    effective_size_.store(std::min(effectiveSize(), length), std::memory_order_relaxed);
    writes_ += std::uint64_t(length) + 1;
}

void RingStore::pushRows(const float *const *rows, int count)
{
    const int length = size();
    if (count <= 0 || length <= 0)
        return;
    const int channels = this->channels();
    int at = head();
    for (int done = 0; done < count;) {
        // Up to the end of the rings, then on from slot 0.
        const int run = std::min(count - done, length - at);
        const float *const *from = rows + done;
        for (int c = 0; c < channels; ++c) {
            float *to = rings_[size_t(c)].data() + at;
            for (int i = 0; i < run; ++i)
                to[i] = from[i][c];
        }
        done += run;
        at = at + run == length ? 0 : at + run;
    }
    effective_size_.store(int(std::min<qint64>(qint64(effectiveSize()) + count, length)),
                          std::memory_order_relaxed);
    head_.store(at, std::memory_order_relaxed);
    writes_ += std::uint64_t(count);
}

const float *RingStore::ring(int channel) const
{
    if (channel < 0 || channel >= channels())
        return nullptr;
    return rings_[size_t(channel)].data();
}
