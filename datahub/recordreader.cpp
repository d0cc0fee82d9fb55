/*
 * Reads a device in 256 KiB blocks and hands out newline-ended lines of at most max_line_ bytes.
 * readLine scans the current block from pos_ and calls fill only once the block is used up;
 * at_end_ latches once a read returns nothing or fails.
 */
#include "recordreader.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBlockBytes = 256 * 1024;

} // namespace

RecordReader::RecordReader(QIODevice *device, int maxLine) : device_(device), max_line_(std::max(maxLine, 1))
{}

bool RecordReader::fill()
{
    if (at_end_)
        return false;
    block_.resize(kBlockBytes);
    const qint64 got = device_->read(block_.data(), kBlockBytes);
    if (got <= 0) {
        at_end_ = true;
        block_.clear();
        pos_ = 0;
        return false;
    }
    block_.resize(int(got));
    pos_ = 0;
    return true;
}

bool RecordReader::readLine(QByteArray &line, bool *cut)
{
    line.clear();
    bool tooLong = false;
    bool any = false;
    for (;;) {
        if (pos_ >= block_.size() && !fill())
            break;
        // Set once any byte is available, so a last line without "\n" is still returned, while a
        // call at the end of the device returns false.
        any = true;
        const char *begin = block_.constData() + pos_;
        const char *end = block_.constData() + block_.size();
        const char *newline = static_cast<const char *>(std::memchr(begin, '\n', size_t(end - begin)));
        const char *stop = newline ? newline : end;
        const int room = max_line_ - line.size();
        const int take = int(std::min<qint64>(stop - begin, room));
        if (take < stop - begin)
            tooLong = true;
        line.append(begin, take);
        // pos_ moves past the bytes beyond the limit as well, so the rest of a long line is
        // skipped and the next call starts at the following line.
        pos_ = int(stop - block_.constData());
        if (newline) {
            ++pos_;
            break;
        }
    }
    if (cut)
        *cut = tooLong;
    return any;
}
