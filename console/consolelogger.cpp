/*
 * Runs the logger as a producer and consumer pair. start builds a LogFileWriter from the current
 * settings, opens it, resets the shared queue and runs writerLoop on a thread of its own. received
 * and sent only append to the queue under mutex_, waiting on has_room_ while kQueueLimit bytes are
 * queued. writerLoop swaps the whole queue out on each pass, writes it outside the lock, then
 * flushes, or finishes on the last pass. stop marks stopping_, wakes both sides and joins. A write
 * failure goes through writerFailed, which hands stop and the `failed` signal back to the object's
 * own thread.
 */
#include "consolelogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

ConsoleLogger::ConsoleLogger(QObject *parent) : QObject(parent) {}

ConsoleLogger::~ConsoleLogger()
{
    stop();
}

bool ConsoleLogger::start()
{
    // A logger that is already running counts as started.
    if (thread_.joinable())
        return true;
    LogFileSettings settings;
    settings.path = file_;
    settings.raw = raw_;
    // Widened before multiplying: 3,000,000 KiB is about 3.07e9 bytes, which would overflow int.
    settings.limit = qint64(limit_kb_) * 1024;
    settings.keep = keep_files_;
    settings.encoder = encoder_;
    auto writer = std::make_unique<LogFileWriter>(settings);
    // The writer is kept only when it opens. An empty path reports the choose-a-file message
    // instead of the writer's error.
    if (file_.isEmpty() || !writer->open()) {
        emit failed(file_.isEmpty() ? tr("请先选择日志文件") : writer->error());
        return false;
    }
    writer_ = std::move(writer);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
        queued_ = 0;
        stopping_ = false;
        writer_gone_ = false;
        merge_ = raw_;
    }
    // Producers read this copy, so turning log_sent off while running does not reach them until
    // the next start.
    sent_wanted_.store(log_sent_, std::memory_order_relaxed);
    thread_ = std::thread([this] { writerLoop(); });
    running_.store(true, std::memory_order_release);
    emit running_changed();
    return true;
}

void ConsoleLogger::stop()
{
    if (!thread_.joinable())
        return;
    // Cleared first, so new received and sent calls return before touching the queue.
    running_.store(false, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    has_work_.notify_one();
    // Producers blocked on a full queue wake, see stopping_, and return without queuing.
    has_room_.notify_all();
    thread_.join();
    // Released only after the join, because the writer thread is its only user until then.
    writer_.reset();
    emit running_changed();
}

bool ConsoleLogger::saveText(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    // A short write or a failed flush counts as failure, just as a failed open does.
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    file.write(bytes) == bytes.size() && file.flush();
    if (!ok)
        emit failed(tr("无法写入文件：") + path);
    return ok;
}

void ConsoleLogger::received(const char *data, int len, const QDateTime &time)
{
    if (running_.load(std::memory_order_acquire))
        enqueue(false, data, len, time);
}

void ConsoleLogger::sent(const QByteArray &data, const QDateTime &time)
{
    if (running_.load(std::memory_order_acquire) && sent_wanted_.load(std::memory_order_relaxed))
        enqueue(true, data.constData(), data.size(), time);
}

void ConsoleLogger::enqueue(bool tx, const char *data, int len, const QDateTime &time)
{
    // Empty chunks are dropped, so the queue never holds an entry without bytes.
    if (len <= 0)
        return;
    bool wake = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        has_room_.wait(lock, [this] { return queued_ < kQueueLimit || writer_gone_ || stopping_; });
        if (writer_gone_ || stopping_)
            return;
        // In raw mode, consecutive chunks in one direction join one entry: received 10 bytes and
        // then 5 bytes become one 15-byte entry. Text mode keeps each chunk with its own time.
        if (merge_ && !queue_.empty() && queue_.back().tx == tx) {
            queue_.back().bytes.append(data, len);
        } else {
            // Only the entry that makes the queue non-empty signals. The writer's wait also
            // rechecks its predicate at least every kPassMs.
            wake = queue_.empty();
            queue_.push_back(Entry{tx, time, QByteArray(data, len)});
        }
        // Can go past kQueueLimit by up to one chunk, because the wait only checks the total
        // before appending.
        queued_ += len;
    }
    if (wake)
        has_work_.notify_one();
}

void ConsoleLogger::writerLoop()
{
    std::deque<Entry> batch;
    for (;;) {
        bool last = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The writer wakes for queued work, for stop, or after kPassMs with nothing queued, so
            // the flush below can still write out a held partial line.
            has_work_.wait_for(lock, std::chrono::milliseconds(kPassMs),
                               [this] { return !queue_.empty() || stopping_; });
            batch.swap(queue_);
            queued_ = 0;
            // Read under the same lock as the swap. Producers refuse new bytes once stopping_ is
            // set, so the last batch holds everything queued.
            last = stopping_;
        }
        // Notified after the lock is released, because the queue is now empty and any waiting
        // producer can go on.
        has_room_.notify_all();
        bool ok = true;
        for (const Entry &entry : batch) {
            ok = writer_->write(entry.tx, entry.time, entry.bytes);
            if (!ok)
                break;
        }
        batch.clear();
        if (ok)
            ok = last ? writer_->finish() : writer_->flush(QDateTime::currentDateTime(), kPartialLineMs);
        if (!ok) {
            // The thread ends here, and the rest of the batch is not written.
            writerFailed(writer_->error());
            return;
        }
        if (last)
            return;
    }
}

void ConsoleLogger::writerFailed(const QString &message)
{
    running_.store(false, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        writer_gone_ = true;
        queue_.clear();
        queued_ = 0;
    }
    has_room_.notify_all();
    // The writer is closed on its own thread before that thread returns.
    writer_->finish();
    // The owner's thread joins this one and tells the documents.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            // stop joins the writer thread, so it runs later on the object's own thread. By then
            // writerLoop has returned.
            stop();
            emit failed(message);
        },
        Qt::QueuedConnection);
}

void ConsoleLogger::set_file(const QString &value)
{
    if (file_ == value)
        return;
    file_ = value;
    emit file_changed();
}

void ConsoleLogger::set_raw(bool value)
{
    if (raw_ == value)
        return;
    raw_ = value;
    emit raw_changed();
}

void ConsoleLogger::set_log_sent(bool value)
{
    if (log_sent_ == value)
        return;
    log_sent_ = value;
    emit log_sent_changed();
}

void ConsoleLogger::set_limit_kb(int value)
{
    // A negative value becomes 0, which means no rotation.
    value = qMax(0, value);
    if (limit_kb_ == value)
        return;
    limit_kb_ = value;
    emit limit_kb_changed();
}

void ConsoleLogger::set_keep_files(int value)
{
    value = qMax(1, value);
    if (keep_files_ == value)
        return;
    keep_files_ = value;
    emit keep_files_changed();
}

void ConsoleLogger::set_encoder(const QString &value)
{
    if (encoder_ == value)
        return;
    encoder_ = value;
    emit encoder_changed();
}
