#pragma once

#include "logfilewriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// Writes the console's traffic to a file as it arrives: raw (byte-exact, received and,
// when asked, sent bytes in arrival order) or as text lines with a time stamp and a
// direction mark, decoded with the console's encoding.
//
// Threads: the settings and start/stop belong to the GUI thread; received() and sent()
// are called by a link's I/O thread and only queue the bytes; a writer thread of the
// logger's own empties the queue into the file, flushing after every pass (at least
// once a second). The queue is bounded: a producer that finds it full waits for the
// writer rather than dropping bytes. A write or flush that fails, or a file whose
// folder vanished, stops logging and reports `failed`; what was written stays.
class ConsoleLogger : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString file READ file WRITE set_file NOTIFY file_changed)
    Q_PROPERTY(bool raw READ raw WRITE set_raw NOTIFY raw_changed)
    Q_PROPERTY(bool log_sent READ log_sent WRITE set_log_sent NOTIFY log_sent_changed)
    Q_PROPERTY(int limit_kb READ limit_kb WRITE set_limit_kb NOTIFY limit_kb_changed)
    Q_PROPERTY(int keep_files READ keep_files WRITE set_keep_files NOTIFY keep_files_changed)
    Q_PROPERTY(QString encoder READ encoder WRITE set_encoder NOTIFY encoder_changed)
    Q_PROPERTY(bool running READ running NOTIFY running_changed)

public:
    // Bytes waiting for the writer before producers wait: a few seconds of the fastest
    // serial port, small against a disk's pace.
    static constexpr int kQueueLimit = 8 * 1024 * 1024;
    // The writer wakes this often with nothing queued, to write out a held partial
    // line and to notice a vanished file.
    static constexpr int kPassMs = 250;
    // A text line without its end is written after waiting this long.
    static constexpr int kPartialLineMs = 1000;

    explicit ConsoleLogger(QObject *parent = nullptr);
    ~ConsoleLogger() override;

    // Opens the file (appending) and starts the writer; false with `failed` emitted
    // when the file cannot be opened. Settings changed while running apply next start.
    Q_INVOKABLE bool start();
    // Writes out everything queued, closes the file and joins the writer.
    Q_INVOKABLE void stop();
    // Writes `text` to `path` as UTF-8 in one go, replacing the file and making its
    // folder when missing.
    Q_INVOKABLE bool saveText(const QString &path, const QString &text);

    // Any thread. Cheap when not running.
    void received(const char *data, int len, const QDateTime &time);
    void sent(const QByteArray &data, const QDateTime &time);

    QString file() const { return file_; }
    void set_file(const QString &value);
    bool raw() const { return raw_; }
    void set_raw(bool value);
    bool log_sent() const { return log_sent_; }
    void set_log_sent(bool value);
    // Size at which the file is rotated, in KiB; 0 never rotates.
    int limit_kb() const { return limit_kb_; }
    void set_limit_kb(int value);
    // Rotated files kept beside the current one (name.1 newest); at least 1.
    int keep_files() const { return keep_files_; }
    void set_keep_files(int value);
    QString encoder() const { return encoder_; }
    void set_encoder(const QString &value);
    bool running() const { return running_.load(std::memory_order_relaxed); }

signals:
    void file_changed();
    void raw_changed();
    void log_sent_changed();
    void limit_kb_changed();
    void keep_files_changed();
    void encoder_changed();
    void running_changed();
    // Logging stopped by itself; `message` says why, in the user's words.
    void failed(QString message);

private:
    struct Entry
    {
        bool tx;
        QDateTime time;
        QByteArray bytes;
    };

    void enqueue(bool tx, const char *data, int len, const QDateTime &time);
    void writerLoop();
    // Writer thread: called once when the writer gives up.
    void writerFailed(const QString &message);

    QString file_;
    bool raw_ = true;
    bool log_sent_ = true;
    int limit_kb_ = 0;
    int keep_files_ = 5;
    QString encoder_ = QStringLiteral("UTF-8");

    std::atomic<bool> running_{false};
    std::atomic<bool> sent_wanted_{false};
    std::mutex mutex_;
    std::condition_variable has_work_;
    std::condition_variable has_room_;
    // Guarded by mutex_.
    std::deque<Entry> queue_;
    int queued_ = 0;
    bool stopping_ = false;
    // Copied from raw_ at start, read by producers: raw chunks of one direction merge.
    bool merge_ = true;
    bool writer_gone_ = false;

    std::unique_ptr<LogFileWriter> writer_;
    std::thread thread_;
};
