// Image decoding of an engine's picture record: a format code and two sides from the
// first nine bytes, the rest the record's bytes. Whatever they say, decoding stays
// inside the record, allocates within its limits and gives a picture the view can
// convert.
#include "fuzzapp.h"
#include "imagedecode.h"

#include <QtEndian>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 9)
        return 0;
    ensureGuiApplication();
    EngineImage record;
    // Codes beyond the table and sides of any sign reach the decoder too.
    record.format = int(data[0] % 40) - 2;
    record.width = qFromLittleEndian<qint32>(data + 1);
    record.height = qFromLittleEndian<qint32>(data + 5);
    // The record's buffer is exactly its bytes, so a read past them is seen.
    record.data = QVector<unsigned char>(data + 9, data + size);
    record.size = record.data.size();
    const QImage image = decodeEngineImage(record);
    if (image.isNull())
        return 0;
    if (image.width() > kMaxDecodedSide || image.height() > kMaxDecodedSide ||
        qint64(image.width()) * image.height() * 4 > kMaxDecodedBytes)
        std::abort();
    if (image.convertToFormat(QImage::Format_ARGB32_Premultiplied).isNull())
        std::abort();
    return 0;
}
