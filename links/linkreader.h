#pragma once

#include <QDateTime>

class DataHub;
class QAbstractSocket;
class QIODevice;

// The receive step the serial and TCP links share: everything a device holds when it
// signals readyRead goes through the data hub's receive scratch buffer to PutRawData,
// so an engine sees every byte however fast the peer writes.
namespace LinkReader {

// Reads until `device` has nothing buffered, in chunks of at most 32 KiB, each stamped
// `time`. The scratch buffer only ever grows, so a steady stream reads without
// allocating. Without a hub
// the bytes are read and dropped, so that they do not pile up in the device.
void deliverAll(QIODevice &device, DataHub *hub, const QDateTime &time);

// deliverAll for a socket, then on straight from its descriptor until the system
// holds nothing more or a few MiB went by: those bytes skip the socket's own buffer,
// one copy and its allocations fewer. The event loop gets its turn after that much
// even under a flood; the descriptor, still readable, brings the next call. The end
// of the stream and errors are left for the socket to see and report.
void deliverSocket(QAbstractSocket &socket, DataHub *hub, const QDateTime &time);

// Caps what `socket` buffers, which it would otherwise let grow without limit while
// the hub is slow to take it; the peer then waits, and nothing is lost.
void boundReadBuffer(QAbstractSocket &socket);

// Reads and drops everything `device` holds.
void discardAll(QIODevice &device);

} // namespace LinkReader
