#pragma once

#include <QByteArray>

class QIODevice;

// Splits a device into lines ended by "\n" (a "\r" before it stays in the line), in
// blocks, without ever holding more than one line plus one block. A line longer
// than `maxLine` bytes is cut there and the rest of it is skipped.
class RecordReader
{
public:
    RecordReader(QIODevice *device, int maxLine);

    // The next line, or false at the end of the device. `cut` tells whether the line
    // was longer than the limit.
    bool readLine(QByteArray &line, bool *cut = nullptr);

private:
    bool fill();

    QIODevice *device_;
    int max_line_;
    QByteArray block_;
    int pos_ = 0;
    bool at_end_ = false;
};
