#include "linkreader.h"

#include "datahub.h"

#include <QAbstractSocket>
#include <QIODevice>

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace {

// What one PutRawData call hands over at most. The hub holds its lock, which the
// renderer also needs, for the whole engine pass over a chunk, and an engine reports
// a bounded number of frames per pass, leaving the rest of a larger chunk waiting;
// 32 KiB keeps both small whatever the device has buffered.
constexpr qint64 kMaxChunk = 32 * 1024;
// What deliverSocket reads past the socket's buffer per call at most.
constexpr qint64 kMaxDirect = 4 * 1024 * 1024;
// Room for a hub or GUI stall of a good part of a second at a fast link's pace.
constexpr qint64 kReadBufferSize = 4 * 1024 * 1024;

} // namespace

void LinkReader::deliverAll(QIODevice &device, DataHub *hub, const QDateTime &time)
{
    if (!hub) {
        discardAll(device);
        return;
    }
    for (;;) {
        const qint64 available = std::min(device.bytesAvailable(), kMaxChunk);
        if (available <= 0)
            return;
        QByteArray &buffer = hub->rx_buffer();
        if (buffer.size() < available)
            buffer.resize(int(available));
        const qint64 got = device.read(buffer.data(), available);
        if (got <= 0)
            return;
        hub->PutRawData(buffer.constData(), int(got), time);
    }
}

void LinkReader::deliverSocket(QAbstractSocket &socket, DataHub *hub, const QDateTime &time)
{
    deliverAll(socket, hub, time);
    const auto fd = int(socket.socketDescriptor());
    if (!hub || fd < 0 || socket.state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray &buffer = hub->rx_buffer();
    if (buffer.size() < kMaxChunk)
        buffer.resize(int(kMaxChunk));
    for (qint64 total = 0; total < kMaxDirect;) {
        const ssize_t got = ::recv(fd, buffer.data(), size_t(kMaxChunk), MSG_DONTWAIT);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            return;
        }
        hub->PutRawData(buffer.constData(), int(got), time);
        total += got;
    }
}

void LinkReader::discardAll(QIODevice &device)
{
    while (device.bytesAvailable() > 0) {
        if (device.skip(device.bytesAvailable()) <= 0)
            return;
    }
}

void LinkReader::boundReadBuffer(QAbstractSocket &socket)
{
    socket.setReadBufferSize(kReadBufferSize);
}
