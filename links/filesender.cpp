/*
 * Runs on the file thread. It reads the file in chunks of the send buffer's capacity, waits while
 * the buffer still holds the previous chunk, and keeps the progress and byte counts current. The
 * summary line and the final progress are written however the loop ends.
 */
#include "filesender.h"

#include "outbuffer.h"
#include "textbuffer.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <climits>

namespace {

// The send buffer's size fields are ints; files past 2 GiB show as 2 GiB.
int clampedToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, INT_MAX));
}

} // namespace

int FileSender::progress(long long sent, long long total)
{
    // progress(0, 0) is 100, so an empty file counts as complete and nothing divides by zero.
    if (total <= 0)
        return 100;
    // Float division, then truncation: 1 of 3 bytes gives 33. The clamp keeps a file that grew
    // past its measured size at 100.
    return std::clamp(int(float(sent) / float(total) * 100.0f), 0, 100);
}

void FileSender::send(OutBuffer &buffer, TextBuffer &console, const std::atomic<bool> &abort)
{
    QByteArray chunk(int(OutBuffer::kCapacity), Qt::Uninitialized);
    QFile file(buffer.file_path());
    const qint64 fileSize = file.size();
    buffer.set_file_size(clampedToInt(fileSize));
    if (file.open(QIODevice::ReadOnly)) {
        qint64 sent = 0;
        while (!file.atEnd() && buffer.is_sending_file() && !abort) {
            if (buffer.pending_size() > 0) {
                QThread::msleep(kPaceMs);
                continue;
            }
            const qint64 read = file.read(chunk.data(), chunk.size());
            // A read error ends the send like a cancel instead of retrying forever.
            if (read <= 0)
                break;
            sent += read;
            buffer.appendData(QByteArray::fromRawData(chunk.constData(), int(read)));
            buffer.set_sending_progress(progress(sent, fileSize));
            buffer.set_file_sent_size(clampedToInt(sent));
            QThread::msleep(kPaceMs);
        }
        // Reached only when the loop stopped early, by a cancel, an abort or a read error.
        if (!file.atEnd())
            buffer.OutDatas();
        file.close();
        const QString summary =
            QLatin1Char('[') + QCoreApplication::translate("FileSender", "已发送文件") +
            QStringLiteral(": %1/%2 bytes, %3%]\n").arg(sent).arg(fileSize).arg(buffer.sending_progress());
        console.AppendSentText(summary.toUtf8(), true);
        buffer.set_file_size(0);
        buffer.set_file_sent_size(clampedToInt(fileSize));
    }
    if (buffer.sending_progress() != 100)
        buffer.set_sending_progress(50);
}
