// The record file reader: any file, read line by line with a small and the real line
// limit, the first line as the header and every other as a sample row.
#include "recordformat.h"
#include "recordreader.h"

#include <QBuffer>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMaxFields = 256;

void readAll(const QByteArray &file, int maxLine)
{
    QBuffer device;
    device.setData(file);
    device.open(QIODevice::ReadOnly);
    RecordReader reader(&device, maxLine);
    QByteArray line;
    QVector<float> row;
    bool cut = false;
    qint64 seen = 0;
    for (bool header = true; reader.readLine(line, &cut); header = false) {
        if (line.size() > maxLine || line.contains('\n'))
            std::abort();
        seen += line.size();
        if (header) {
            RecordFormat::parseHeader(line);
            continue;
        }
        if (!RecordFormat::parseRow(line.constData(), line.size(), kMaxFields, row)) {
            if (!row.isEmpty())
                std::abort();
            continue;
        }
        if (row.isEmpty() || row.size() > kMaxFields)
            std::abort();
        for (float value : row)
            if (!std::isfinite(value))
                std::abort();
    }
    if (seen > file.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), int(size));
    readAll(file, 7);
    readAll(file, RecordFormat::kMaxLineBytes);
    return 0;
}
