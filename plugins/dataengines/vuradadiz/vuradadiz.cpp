#include "vuradadiz.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr quint32 kTail = 0x7F800000;
const char kTailBytes[4] = {0x00, 0x00, char(0x80), 0x7F};
constexpr int kPreambleWords = 7;
// A frame's values end at most this far after its first byte.
constexpr int kMaxValueBytes = 4 * FrameList::kMaxChannels;

quint32 wordAt(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

// First tail at any offset in [from, to), or -1.
int findTail(const char *data, int from, int to)
{
    if (to - from < 4)
        return -1;
    const void *hit = memmem(data + from, size_t(to - from), kTailBytes, sizeof(kTailBytes));
    return hit ? int(static_cast<const char *>(hit) - data) : -1;
}

// Whether any of the `count` words from `p` is the tail: four words per vector compare
// where the machine has them, so that a frame in step costs a few instructions
// instead of a loop with an exit per word.
bool anyTail(const char *p, int count)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i tail = _mm_set1_epi32(int(kTail));
    int hits = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 4 * i));
        hits |= _mm_movemask_epi8(_mm_cmpeq_epi32(words, tail));
    }
    if (hits)
        return true;
#endif
    for (; i < count; ++i) {
        if (wordAt(p + 4 * i) == kTail)
            return true;
    }
    return false;
}

// A frame's values are a handful of words: copied in place, a call to memcpy for
// each frame cost more than the copy.
void copyValues(float *out, const char *in, int count)
{
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 4 * i)));
#endif
    for (; i < count; ++i) {
        const quint32 bits = wordAt(in + 4 * i);
        std::memcpy(out + i, &bits, sizeof(bits));
    }
}

} // namespace

int VuraDadiz::takeRowsInStep(const char *data, int pos, int size)
{
    const int width = channels_;
    const int rowBytes = 4 * (width + 1);
    const int most = std::min(frame_list_.room(), (size - pos) / rowBytes);
    // The frames that the general path would take as samples of this width at once:
    // the tail where expected, none among the values, and no look of an image
    // preamble, whose second tail may follow.
    int rows = 0;
    for (const char *p = data + pos; rows < most; ++rows, p += rowBytes) {
        if (wordAt(p + 4 * width) != kTail || anyTail(p, width))
            break;
        if (width >= kPreambleWords - 2) {
            const char *preamble = p + 4 * width - 20;
            if (ImageList::plausible(wordAt(preamble), wordAt(preamble + 4), wordAt(preamble + 8),
                                     wordAt(preamble + 12), wordAt(preamble + 16)))
                break;
        }
    }
    if (rows == 0)
        return 0;
    float *out = frame_list_.addRows(pos, rowBytes, rows, width);
    const char *in = data + pos;
    for (int i = 0; i < rows; ++i, out += width, in += rowBytes)
        copyValues(out, in, width);
    return rows * rowBytes;
}

int VuraDadiz::ProcessData(const char *data, int size)
{
    frame_list_.start(false);
    decode(data, size);
    return frame_list_.finish();
}

int VuraDadiz::ProcessRows(const char *data, int size)
{
    frame_list_.start(true);
    decode(data, size);
    return frame_list_.finish();
}

void VuraDadiz::decode(const char *data, int size)
{
    int pos = 0;
    while (pos < size && !frame_list_.full()) {
        if (in_long_run_) {
            const int tail = findTail(data, pos, size);
            if (tail >= 0) {
                frame_list_.addText(pos, tail + 3);
                in_long_run_ = false;
                pos = tail + 4;
                continue;
            }
            // The last three bytes may begin the tail that ends the run.
            const int end = size - 4;
            if (end >= pos) {
                frame_list_.addText(pos, end);
                pos = end + 1;
            }
            break;
        }

        if (frame_list_.asRows() && channels_ > 0) {
            const int taken = takeRowsInStep(data, pos, size);
            if (taken > 0) {
                pos += taken;
                continue;
            }
        }

        int tail = -1;
        const int expected = pos + 4 * channels_;
        if (channels_ > 0 && expected + 4 <= size && wordAt(data + expected) == kTail &&
            !anyTail(data + pos, channels_)) {
            // The common case: a whole frame of the latest sample's width is here.
            tail = expected;
        } else if (channels_ > 0) {
            // In step, the tail follows as many values as the latest sample had (or
            // fewer). Looking only at whole words keeps a 00 00 80 7F straddling two
            // values (0.0 next to certain floats) from cutting the frame.
            int at = pos;
            for (; at <= expected && at + 4 <= size; at += 4) {
                if (wordAt(data + at) == kTail) {
                    tail = at;
                    break;
                }
            }
            if (tail < 0 && at <= expected)
                break; // the expected tail is still on its way
        }
        if (tail < 0) {
            // Out of step (bytes lost, garbage) or more channels than before: the
            // nearest tail at any offset ends the frame.
            const int reach = pos + kMaxValueBytes + 3 + 4;
            tail = findTail(data, pos, qMin(reach, size));
            if (tail < 0) {
                if (reach > size)
                    break; // a tail may still come within reach
                in_long_run_ = true;
                continue;
            }
        }

        // Leading bytes that fill no whole value; tail is never before pos.
        const int first = pos + int(unsigned(tail - pos) % 4u);
        const int count = int(unsigned(tail - first) / 4u);
        if (count >= kPreambleWords - 2) {
            const char *preamble = data + tail - 20;
            const quint32 channel = wordAt(preamble), bytes = wordAt(preamble + 4);
            const quint32 width = wordAt(preamble + 8), height = wordAt(preamble + 12);
            const quint32 format = wordAt(preamble + 16);
            // Read as floats, these words are zero or below 1e-37: no real sample ends
            // in five such values, so only a likely preamble waits for the second tail.
            if (ImageList::plausible(channel, bytes, width, height, format)) {
                if (tail + 8 > size)
                    break;
                if (wordAt(data + tail + 4) == kTail) {
                    const qint64 end = qint64(tail) + 8 + bytes - 1;
                    if (end >= size)
                        break; // the payload is still on its way
                    if (tail - 20 > pos)
                        frame_list_.addText(pos, tail - 21);
                    frame_list_.addImage(tail - 20, int(end), int(bytes));
                    image_list_.store(int(channel), data + tail + 8, int(bytes), int(format), int(width),
                                      int(height));
                    pos = int(end) + 1;
                    continue;
                }
            }
        }
        if (count == 0) {
            frame_list_.addText(pos, tail + 3);
        } else {
            if (first > pos)
                frame_list_.addText(pos, first - 1);
            copyValues(frame_list_.addValues(first, tail + 3, count), data + first, count);
            channels_ = count;
        }
        pos = tail + 4;
    }
}
