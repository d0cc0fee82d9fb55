#include "dureridiv.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

const char *skipBlanks(const char *p, const char *end)
{
    while (p < end && isBlank(*p))
        ++p;
    return p;
}

// Value of a number too large or too small for a float, as strtof would give it:
// infinity for overflow, zero for underflow.
float outOfRange(const char *begin, const char *end)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    double wide = 0;
    if (std::from_chars(begin, end, wide).ec == std::errc())
        return wide > double(std::numeric_limits<float>::max()) ? kInfinity : float(wide);
    const char *e = begin;
    while (e < end && *e != 'e' && *e != 'E')
        ++e;
    const bool negativeExponent = e + 1 < end && e[1] == '-';
    return negativeExponent ? 0.0f : kInfinity;
}

// A decimal or exponent number, "nan" or "inf"/"infinity", with an optional sign.
bool parseNumber(const char *&p, const char *end, float &out)
{
    const char *q = p;
    const bool negative = q < end && *q == '-';
    if (q < end && (*q == '+' || *q == '-'))
        ++q;
    // from_chars takes a minus sign of its own; one sign is all a number gets.
    if (q == end || *q == '+' || *q == '-')
        return false;
    float value = 0;
    const std::from_chars_result result = std::from_chars(q, end, value);
    if (result.ec == std::errc::result_out_of_range)
        value = outOfRange(q, result.ptr);
    else if (result.ec != std::errc())
        return false;
    p = result.ptr;
    out = negative ? -value : value;
    return true;
}

// A non-negative decimal integer of at most nine digits.
bool parseCount(const char *&p, const char *end, quint32 &out)
{
    p = skipBlanks(p, end);
    const char *first = p;
    quint32 value = 0;
    while (p < end && *p >= '0' && *p <= '9' && p - first < 9)
        value = value * 10 + quint32(*p++ - '0');
    if (p == first || (p < end && *p >= '0' && *p <= '9'))
        return false;
    p = skipBlanks(p, end);
    out = value;
    return true;
}

struct ImageHeader
{
    quint32 channel, size, width, height, format;
};

// The fields of an "image:" line after the colon.
bool parseImageHeader(const char *p, const char *end, ImageHeader &header)
{
    quint32 *fields[] = {&header.channel, &header.size, &header.width, &header.height, &header.format};
    for (int i = 0; i < 5; ++i) {
        if (i > 0 && (p == end || *p++ != ','))
            return false;
        if (!parseCount(p, end, *fields[i]))
            return false;
    }
    return p == end &&
           ImageList::plausible(header.channel, header.size, header.width, header.height, header.format);
}

const char kImageTag[] = "image:";
constexpr int kImageTagLength = sizeof(kImageTag) - 1;

enum class Payload
{
    Fits,
    Wrong,
    Unknown
};

struct Signature
{
    quint32 format;
    const char *bytes;
    int length;
};

// Qt reads any of the six Netpbm kinds ("P1" to "P6") whichever of PBM, PGM and PPM
// is named, so those three only need the "P".
const Signature kSignatures[] = {
    {25, "BM", 2}, {26, "GIF8", 4}, {27, "\xFF\xD8", 2}, {28, "\x89PNG\r\n\x1A\n", 8},
    {29, "P", 1},  {30, "P", 1},    {31, "P", 1}};

// Whether the bytes after an accepted announcement can be the picture it announces,
// so that a corrupt line does not take the next 16 MiB of samples for its payload:
// raw pixels take at most 4 bytes each, and an encoded file of a format with a fixed
// signature starts with it. Unknown until the signature's bytes have arrived. XBM,
// XPM and SVG are text that may begin with comments, so any bytes fit them.
Payload checkPayload(const ImageHeader &header, const char *payload, int arrived)
{
    if (header.format < 25)
        return quint64(header.size) <= quint64(header.width) * header.height * 4 ? Payload::Fits
                                                                                 : Payload::Wrong;
    for (const Signature &signature : kSignatures) {
        if (signature.format != header.format)
            continue;
        if (int(header.size) < signature.length)
            return Payload::Wrong;
        if (arrived < signature.length)
            return Payload::Unknown;
        return std::memcmp(payload, signature.bytes, size_t(signature.length)) == 0 ? Payload::Fits
                                                                                    : Payload::Wrong;
    }
    return Payload::Fits;
}

} // namespace

int DureRidiv::ProcessData(const char *data, int size)
{
    frame_list_.start(false);
    decode(data, size);
    return frame_list_.finish();
}

int DureRidiv::ProcessRows(const char *data, int size)
{
    frame_list_.start(true);
    decode(data, size);
    return frame_list_.finish();
}

void DureRidiv::decode(const char *data, int size)
{
    int pos = 0;
    while (pos < size && !frame_list_.full()) {
        if (in_long_line_) {
            const auto *newline =
                static_cast<const char *>(std::memchr(data + pos, '\n', size_t(size - pos)));
            const int end = newline ? int(newline - data) : size - 1;
            frame_list_.addText(pos, end);
            in_long_line_ = !newline;
            pos = end + 1;
            continue;
        }
        const int window = qMin(size - pos, kMaxLineBytes);
        const auto *newline = static_cast<const char *>(std::memchr(data + pos, '\n', size_t(window)));
        if (!newline) {
            if (window < kMaxLineBytes)
                break; // the rest of the line is still on its way
            in_long_line_ = true;
            continue;
        }
        const int lineEnd = int(newline - data);
        int contentEnd = lineEnd;
        if (contentEnd > pos && data[contentEnd - 1] == '\r')
            --contentEnd;

        if (contentEnd - pos >= kImageTagLength && std::memcmp(data + pos, kImageTag, kImageTagLength) == 0) {
            ImageHeader header;
            const int arrived = size - (lineEnd + 1);
            Payload check = Payload::Wrong;
            if (parseImageHeader(data + pos + kImageTagLength, data + contentEnd, header))
                check = checkPayload(header, data + lineEnd + 1, arrived);
            if (check == Payload::Unknown)
                break; // the signature is still on its way
            if (check == Payload::Fits) {
                const int payload = int(header.size);
                if (arrived < payload)
                    break; // the payload is still on its way
                const int end = lineEnd + payload;
                frame_list_.addImage(pos, end, payload);
                image_list_.store(int(header.channel), data + lineEnd + 1, payload, int(header.format),
                                  int(header.width), int(header.height));
                pos = end + 1;
                continue;
            }
            // An announcement we refuse is text, and so is a payload that cannot be
            // the picture: decoding goes on right after the line.
        } else if (addSample(data, pos, contentEnd, lineEnd)) {
            pos = lineEnd + 1;
            continue;
        }
        frame_list_.addText(pos, lineEnd);
        pos = lineEnd + 1;
    }
}

bool DureRidiv::addSample(const char *data, int start, int contentEnd, int lineEnd)
{
    const char *p = data + start;
    const char *end = data + contentEnd;
    if (const auto *colon = static_cast<const char *>(std::memchr(p, ':', size_t(end - p))))
        p = colon + 1;
    int count = 0;
    for (;;) {
        if (count == FrameList::kMaxChannels)
            return false;
        p = skipBlanks(p, end);
        if (!parseNumber(p, end, scratch_[size_t(count)]))
            return false;
        ++count;
        p = skipBlanks(p, end);
        if (p == end)
            break;
        if (*p++ != ',')
            return false;
    }
    std::memcpy(frame_list_.addValues(start, lineEnd, count), scratch_.data(), size_t(count) * sizeof(float));
    return true;
}
