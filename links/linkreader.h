#pragma once

#include <QDateTime>

class DataHub;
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

// Reads and drops everything `device` holds.
void discardAll(QIODevice &device);

} // namespace LinkReader
