#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTextDecoder>

#include <memory>

// What a log file is written with, copied when logging starts.
struct LogFileSettings
{
    QString path;
    // Bytes as they came; otherwise text lines "[time] RX: text".
    bool raw = true;
    // Rotate when the file would grow past this many bytes; 0 never rotates.
    qint64 limit = 0;
    // Rotated files kept: path.1 (newest) to path.keep.
    int keep = 1;
    // Codec name the text lines are decoded with; unknown names decode as UTF-8.
    QString encoder;
};

// The file side of logging, used by one thread at a time: appends traffic to the
// file, rotates it by size and turns bytes into time-stamped lines in text mode.
// Every operation returns false on the first failure, with error() saying why; after
// that the object only closes.
class LogFileWriter
{
public:
    explicit LogFileWriter(const LogFileSettings &settings);
    ~LogFileWriter();

    // Opens the file for appending, making it and its folder when missing.
    bool open();
    bool write(bool tx, const QDateTime &time, const QByteArray &bytes);
    // Ends a text line that has waited since before `now` - LogPartialLineMs, pushes
    // everything to the system and checks the file is still where it was.
    bool flush(const QDateTime &now, int partialLineMs);
    // Ends any partial text line, flushes and closes.
    bool finish();
    QString error() const { return error_; }
    // Rotated file number `n` of `path`.
    static QString rotatedName(const QString &path, int n);

private:
    bool put(const char *data, qint64 len);
    bool putLine(const QString &text, bool tx, const QDateTime &time);
    bool endPartial();
    bool rotate();
    bool fail(const QString &message);

    LogFileSettings settings_;
    QFile file_;
    qint64 size_ = 0;
    QString error_;

    // Text mode: one decoder per direction keeps a character split across chunks.
    std::unique_ptr<QTextDecoder> decoders_[2];
    QString partial_;
    bool partial_tx_ = false;
    QDateTime partial_time_;
};
