// The data hub's record files: saving the store to comma-separated text and loading
// it back, on the record thread.
#include "datahub.h"

#include "datahublog.h"
#include "recordformat.h"
#include "recordreader.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

// Values formatted before they go to the file in one write.
constexpr int kWriteChunk = 1 << 20;
// Sample lines parsed outside the lock before they are stored under it.
constexpr int kLoadBatch = 4096;

QString openFailed(const QString &filename)
{
    return QStringLiteral("文件打开失败\n") + filename;
}

QString writeFailed(const QString &filename)
{
    return QStringLiteral("文件写入失败\n") + filename;
}

} // namespace

bool DataHub::startRecordRoutine(std::function<void()> routine)
{
    bool idle = false;
    if (!record_busy_.compare_exchange_strong(idle, true, std::memory_order_acq_rel))
        return false;
    // The previous routine has finished (it cleared the flag); collect its thread.
    if (record_thread_.joinable())
        record_thread_.join();
    record_thread_ = std::thread([this, routine = std::move(routine)] {
        routine();
        record_busy_.store(false, std::memory_order_release);
    });
    return true;
}

bool DataHub::saveTo(const QString &filename, const QStringList &names, bool alert_result)
{
    {
        Locker lock(*this);
        const int named = std::min(int(settings_.size()), names.size());
        for (int c = 0; c < named; ++c)
            settings_[size_t(c)].name = names.at(c);
    }
    if (!startRecordRoutine(
            [this, filename, names, alert_result] { saveRecord(filename, names, alert_result); }))
        qCDebug(lcDataHub) << "a record is still being saved or loaded; not saving" << filename;
    return true;
}

bool DataHub::loadFrom(const QString &filename, bool alert_result)
{
    const int maxSize = max_size_;
    if (!startRecordRoutine(
            [this, filename, maxSize, alert_result] { loadRecord(filename, maxSize, alert_result); }))
        qCDebug(lcDataHub) << "a record is still being saved or loaded; not loading" << filename;
    return true;
}

void DataHub::saveRecord(const QString &filename, const QStringList &names, bool report)
{
    const QString noData = tr("无数据，您需要先按照协议格式发送数据！");
    // Saving nothing would replace the last record by an empty one.
    if (num_lines() == 0) {
        if (report)
            emit alert_single_line(noData);
        return;
    }
    // Written beside the file and renamed over it at the end, so a failed save
    // leaves the previous record whole.
    QSaveFile file(filename);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        if (report)
            emit alert(openFailed(filename));
        return;
    }
    bool written = file.write(RecordFormat::headerLine(names)) >= 0;
    int channels = 0;
    {
        Locker lock(*this);
        channels = store_.channels();
        std::vector<const float *> rings(static_cast<size_t>(channels));
        std::vector<int> precisions(static_cast<size_t>(channels));
        for (int c = 0; c < channels; ++c) {
            rings[size_t(c)] = store_.ring(c);
            precisions[size_t(c)] = RecordFormat::precisionFor(settings_[size_t(c)].decimal, global_decimal_);
        }
        const int length = store_.size();
        const int head = store_.head();
        QByteArray chunk;
        chunk.reserve(kWriteChunk + 4096);
        for (int i = length - store_.effectiveSize(); i < length && written && channels > 0; ++i) {
            const int slot = RingStore::slot(i, head, 0, length);
            for (int c = 0; c < channels; ++c) {
                if (c > 0)
                    chunk += ',';
                RecordFormat::appendValue(chunk, rings[size_t(c)][slot], precisions[size_t(c)]);
            }
            chunk += "\r\n";
            if (chunk.size() >= kWriteChunk) {
                written = file.write(chunk) == chunk.size();
                chunk.resize(0);
            }
        }
        written = written && file.write(chunk) == chunk.size();
    }
    if (channels == 0) {
        // The channels went away meanwhile; the unfinished file is discarded.
        if (report)
            emit alert_single_line(noData);
        return;
    }
    if (!written)
        file.cancelWriting();
    if (!file.commit()) {
        qCWarning(lcDataHub) << "saving the record failed:" << filename << file.errorString();
        if (report)
            emit alert(writeFailed(filename));
        return;
    }
    if (report)
        emit alert_single_line(tr("数据保存成功！"));
}

void DataHub::resetStore(int length)
{
    unsigned pending = 0;
    bool resized = false;
    {
        Locker lock(*this);
        setNumLinesLocked(0);
        mismatch_count_ = 0;
        resized = store_.size() != length;
        // Without channels both steps only re-lay the sample positions; the first
        // brings head to 0 even when the length stays.
        store_.resize(0);
        store_.resize(length);
        pending = takePending() & ~unsigned(EffectiveSizeChanged);
    }
    emitPending(pending);
    if (resized)
        emit size_changed();
    emit effective_size_changed();
}

void DataHub::putRows(const std::vector<float> &values, const std::vector<int> &widths)
{
    unsigned pending = 0;
    {
        Locker lock(*this);
        const float *row = values.data();
        const float *latest = nullptr;
        for (int width : widths) {
            if (storeLocked(row, width))
                latest = row;
            row += width;
        }
        if (latest)
            std::copy(latest, latest + store_.channels(), rt_values_.begin());
        pending = takePending();
    }
    emitPending(pending);
}

void DataHub::loadRecord(const QString &filename, int maxSize, bool report)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly)) {
        if (report)
            emit alert(openFailed(filename));
        return;
    }
    resetStore(maxSize);

    RecordReader reader(&file, RecordFormat::kMaxLineBytes);
    QByteArray line;
    QStringList names;
    if (reader.readLine(line))
        names = RecordFormat::parseHeader(line);

    std::vector<float> values;
    std::vector<int> widths;
    QVector<float> row;
    bool more = true;
    bool cut = false;
    while (more) {
        values.clear();
        widths.clear();
        while (int(widths.size()) < kLoadBatch && (more = reader.readLine(line, &cut))) {
            // Blank lines hold no sample, and twenty of them in a row must not turn
            // the store into one channel of zeros; an over-long line is no sample,
            // and a row wider than the store takes would only be buffered to be dropped.
            if (cut || !RecordFormat::parseRow(line.constData(), line.size(), kMaxChannels, row))
                continue;
            widths.push_back(row.size());
            values.insert(values.end(), row.cbegin(), row.cend());
        }
        if (!widths.empty())
            putRows(values, widths);
    }
    file.close();

    int loaded = 0;
    {
        Locker lock(*this);
        // Channels beyond the header keep the default name; names beyond the channels
        // still reach the documents.
        while (names.size() < int(settings_.size()))
            names.append(ChannelSetting().name);
        for (size_t c = 0; c < settings_.size(); ++c)
            settings_[c].name = names.at(int(c));
        loaded = store_.effectiveSize();
    }
    emit datas_loaded(names);
    if (report)
        emit alert_single_line(tr("已载入 ") + QString::number(loaded) + tr(" 组数据"));
}
