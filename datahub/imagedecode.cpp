#include "imagedecode.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

constexpr int kFirstFileFormat = 25;
const char *const kFileFormats[] = {"BMP", "GIF", "JPG", "PNG", "PBM", "PGM", "PPM", "XBM", "XPM", "SVG"};
constexpr int kFileFormatCount = int(sizeof(kFileFormats) / sizeof(kFileFormats[0]));
// Raw codes stop where the file codes begin, whatever QImage adds after them.
constexpr int kRawFormatEnd = std::min<int>(QImage::NImageFormats, kFirstFileFormat);

bool isFileFormat(int format)
{
    return format >= kFirstFileFormat && format < kFirstFileFormat + kFileFormatCount;
}

// Bits QImage stores per pixel of each raw format. That is not the sum of the channel
// bits QPixelFormat reports: RGB666 holds 18 bits in 24, RGB444 12 in 16.
int storedDepth(int format)
{
    static const std::array<int, kRawFormatEnd> depths = [] {
        std::array<int, kRawFormatEnd> table{};
        for (int f = QImage::Format_Invalid + 1; f < kRawFormatEnd; ++f)
            table[size_t(f)] = QImage(1, 1, QImage::Format(f)).depth();
        return table;
    }();
    return depths[size_t(format)];
}

// The protocol carries no palette, so indexed pixels are grey levels.
void setGreyPalette(QImage &image)
{
    const int colours = image.depth() == 1 ? 2 : 256;
    QVector<QRgb> table(colours);
    for (int i = 0; i < colours; ++i) {
        const int level = i * 255 / (colours - 1);
        table[i] = qRgb(level, level, level);
    }
    image.setColorTable(table);
}

// The canvas Qt's GIF reader allocates for the first frame: the header's screen, or,
// where the screen is missing or over ten times that frame, the frame's extent from
// the origin. Taken as the larger of both, so it never undercounts; invalid when the
// blocks, walked as Qt walks them, reach no frame. The reader's own size() can report
// less than it then allocates.
QSize gifCanvas(const uchar *bytes, int size)
{
    const auto word = [bytes](int at) { return int(bytes[at]) | int(bytes[at + 1]) << 8; };
    if (size < 13)
        return QSize();
    int at = 13;
    if (bytes[10] & 0x80)
        at += 3 * (2 << (bytes[10] & 7)); // the global colour table
    while (at < size) {
        const uchar kind = bytes[at++];
        if (kind == 0x2C) {
            if (at + 8 > size)
                return QSize();
            return QSize(std::max(word(6), word(at) + word(at + 4)),
                         std::max(word(8), word(at + 2) + word(at + 6)));
        }
        // Anything but an extension before the first frame ends the picture.
        if (kind != 0x21 || at >= size)
            return QSize();
        const uchar label = bytes[at++];
        // Qt takes the first sub-block of a control or application extension whole,
        // even an empty one, and then skips sub-blocks up to an empty one as for all.
        if ((label == 0xF9 || label == 0xFF) && at < size)
            at += bytes[at] + 1;
        while (at < size && bytes[at] != 0)
            at += bytes[at] + 1;
        ++at;
    }
    return QSize();
}

bool withinLimits(const QSize &declared)
{
    return declared.isValid() && !declared.isEmpty() && declared.width() <= kMaxDecodedSide &&
           declared.height() <= kMaxDecodedSide &&
           qint64(declared.width()) * declared.height() * 4 <= kMaxDecodedBytes;
}

// Decodes only with the format the code names, so bytes sent as a JPG never reach
// another installed image plug-in, and only after the file's declared size is within
// the limits: the decoders allocate the whole picture before reading a pixel.
QImage decodeFile(const uchar *bytes, int size, const char *format)
{
    // Qt's GIF handler answers canRead() and size() by decoding the first frame, and
    // does so for bytes without a GIF signature too: a GIF is bounded by its own
    // header before the handler sees a byte.
    const bool gif = std::strcmp(format, "GIF") == 0;
    QSize canvas;
    if (gif) {
        if (size < 6 || (std::memcmp(bytes, "GIF87a", 6) != 0 && std::memcmp(bytes, "GIF89a", 6) != 0))
            return QImage();
        canvas = gifCanvas(bytes, size);
        if (!withinLimits(canvas))
            return QImage();
    }
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), size);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // A handler reads on past a signature it does not know; such bytes are no picture.
    if (!reader.canRead())
        return QImage();
    QSize declared = reader.size();
    if (gif)
        declared = canvas.expandedTo(declared);
    if (!withinLimits(declared))
        return QImage();
    return reader.read();
}

} // namespace

qint64 rawImageBytes(int format, int width, int height)
{
    // Codes from 25 on are files; QImage formats of that number are not raw codes.
    if (format <= QImage::Format_Invalid || format >= kRawFormatEnd || width <= 0 || height <= 0)
        return -1;
    const qint64 bits = storedDepth(format);
    if (bits <= 0)
        return -1;
    // Both factors are positive ints, so the line fits 64 bits; the whole may not.
    const qint64 bytesPerLine = (qint64(width) * bits + 31) / 32 * 4;
    if (bytesPerLine > std::numeric_limits<qint64>::max() / height)
        return -1;
    return bytesPerLine * height;
}

QImage decodeEngineImage(const EngineImage &image)
{
    const int available = std::min(image.size, image.data.size());
    if (available <= 0)
        return QImage();
    const uchar *bytes = image.data.constData();
    if (isFileFormat(image.format))
        return decodeFile(bytes, available, kFileFormats[image.format - kFirstFileFormat]);

    const qint64 needed = rawImageBytes(image.format, image.width, image.height);
    if (needed < 0 || needed > available)
        return QImage();
    QImage view(bytes, image.width, image.height, QImage::Format(image.format));
    QImage copy = view.copy();
    if (copy.format() == QImage::Format_Mono || copy.format() == QImage::Format_MonoLSB ||
        copy.format() == QImage::Format_Indexed8)
        setGreyPalette(copy);
    return copy;
}
