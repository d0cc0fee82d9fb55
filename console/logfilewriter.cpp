/*
 * Writes link traffic to a log file, either as raw bytes or as time-stamped text lines, and
 * rotates the file by size. In text mode each direction's bytes go through their own decoder into
 * partial_ until a line feed ends the line. A chunk from the other direction, a flush() after
 * partialLineMs, or finish() ends a waiting line early. Every failure passes through fail(); after
 * that write() and flush() return false at once and finish() only closes.
 */
#include "logfilewriter.h"

#include "hextext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ConsoleLogger", text);
}

} // namespace

LogFileWriter::LogFileWriter(const LogFileSettings &settings) : settings_(settings), file_(settings.path)
{
    // At least one rotated file is kept, so rotate() always has path.1 to move the file to.
    if (settings_.keep < 1)
        settings_.keep = 1;
    if (!settings_.raw) {
        QTextCodec *codec = HexText::codecOrUtf8(settings_.encoder);
        for (auto &decoder : decoders_)
            decoder.reset(codec->makeDecoder());
    }
}

LogFileWriter::~LogFileWriter() = default;

QString LogFileWriter::rotatedName(const QString &path, int n)
{
    return path + QLatin1Char('.') + QString::number(n);
}

bool LogFileWriter::open()
{
    // A typed path may name a folder still to be made; a vanished one is only an
    // error once logging runs.
    QDir().mkpath(QFileInfo(settings_.path).absolutePath());
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
        return fail(tr("无法打开日志文件：") + settings_.path + " (" + file_.errorString() + ")");
    // The file is opened for appending, so bytes already in it count towards the limit.
    size_ = file_.size();
    return true;
}

bool LogFileWriter::write(bool tx, const QDateTime &time, const QByteArray &bytes)
{
    if (!error_.isEmpty())
        return false;
    if (settings_.raw)
        return put(bytes.constData(), bytes.size());
    // RX and TX text never mix on one line: a waiting line from the other direction is written
    // first, stamped with the time of its own first chunk.
    if (!partial_.isEmpty() && partial_tx_ != tx && !endPartial())
        return false;
    const QString text = decoders_[tx ? 1 : 0]->toUnicode(bytes);
    int from = 0;
    while (from < text.size()) {
        if (partial_.isEmpty()) {
            partial_tx_ = tx;
            partial_time_ = time;
        }
        const int end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0) {
            partial_.append(text.midRef(from));
            break;
        }
        partial_.append(text.midRef(from, end - from));
        // A CR LF ending loses the CR as well. For example, "ab" at t1 then "c\r\nd" at t2 writes
        // one line "abc" stamped t1 and leaves "d" waiting, stamped t2.
        if (partial_.endsWith(QLatin1Char('\r')))
            partial_.chop(1);
        if (!putLine(partial_, partial_tx_, partial_time_))
            return false;
        partial_.clear();
        from = end + 1;
    }
    return true;
}

bool LogFileWriter::flush(const QDateTime &now, int partialLineMs)
{
    if (!error_.isEmpty())
        return false;
    // A line without an end, such as a prompt, is written once it has waited partialLineMs.
    if (!partial_.isEmpty() && partial_time_.msecsTo(now) >= partialLineMs && !endPartial())
        return false;
    if (!file_.flush())
        return fail(tr("写入日志文件失败：") + file_.errorString());
    // Writes into a file whose folder was removed still succeed on this system; the
    // user would lose everything after that without a word.
    if (!QFileInfo::exists(settings_.path))
        return fail(tr("日志文件已不存在：") + settings_.path);
    return true;
}

bool LogFileWriter::finish()
{
    const bool ok = error_.isEmpty() && (partial_.isEmpty() || endPartial()) && file_.flush();
    if (!ok && error_.isEmpty())
        fail(tr("写入日志文件失败：") + file_.errorString());
    file_.close();
    return ok;
}

bool LogFileWriter::put(const char *data, qint64 len)
{
    while (len > 0) {
        qint64 take = len;
        // Raw bytes are split at the limit. With limit 100, size_ 90 and 30 bytes, 10 bytes finish
        // this file and the other 20 start the next one after rotation.
        if (settings_.limit > 0) {
            if (size_ >= settings_.limit && !rotate())
                return false;
            take = qMin(len, settings_.limit - size_);
        }
        if (file_.write(data, take) != take)
            return fail(tr("写入日志文件失败：") + file_.errorString());
        size_ += take;
        data += take;
        len -= take;
    }
    return true;
}

bool LogFileWriter::putLine(const QString &text, bool tx, const QDateTime &time)
{
    QByteArray line = time.toString(QStringLiteral("[yyyy-MM-dd hh:mm:ss.zzz] ")).toUtf8();
    line += tx ? "TX: " : "RX: ";
    line += text.toUtf8();
    line += '\n';
    // A line stays whole: the file is rotated before a line that would pass the limit.
    if (settings_.limit > 0 && size_ > 0 && size_ + line.size() > settings_.limit && !rotate())
        return false;
    if (file_.write(line) != line.size())
        return fail(tr("写入日志文件失败：") + file_.errorString());
    size_ += line.size();
    return true;
}

bool LogFileWriter::endPartial()
{
    const QString line = partial_;
    partial_.clear();
    return putLine(line, partial_tx_, partial_time_);
}

bool LogFileWriter::rotate()
{
    if (!file_.flush())
        return fail(tr("写入日志文件失败：") + file_.errorString());
    file_.close();
    const QString &path = settings_.path;
    // With keep 3: path.3 is removed, path.2 becomes path.3, path.1 becomes path.2, and then the
    // file itself becomes path.1.
    QFile::remove(rotatedName(path, settings_.keep));
    for (int n = settings_.keep - 1; n >= 1; --n) {
        if (QFile::exists(rotatedName(path, n)))
            QFile::rename(rotatedName(path, n), rotatedName(path, n + 1));
    }
    if (!QFile::rename(path, rotatedName(path, 1)))
        return fail(tr("无法轮换日志文件：") + path);
    // Opens a fresh, empty file under the original path.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(tr("无法打开日志文件：") + path + " (" + file_.errorString() + ")");
    size_ = 0;
    return true;
}

bool LogFileWriter::fail(const QString &message)
{
    // Only the first failure is kept, so error() names the cause rather than what followed from
    // it.
    if (error_.isEmpty())
        error_ = message;
    return false;
}
