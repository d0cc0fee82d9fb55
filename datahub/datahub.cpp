#include "datahub.h"

#include "datahublog.h"
#include "imageprovider.h"

#include <QTimer>

#include <algorithm>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

bool (*DataHub::gl3_probe_)() = nullptr;
QVector<unsigned short> DataHub::indices_;

namespace {

// Vertices per draw call of the thick-line path: 16-bit indices reach 65532 = 4 x 16383.
constexpr int kQuadsPerDraw = 16383;

int intervalFor(int fps)
{
    return fps > 0 ? 1000 / fps : 0;
}

// Payload bytes in the summary of an image frame: all of a small payload, else both
// ends.
constexpr int kSummaryWhole = 16;
constexpr int kSummaryEnds = 8;

// Calls onFrame for every frame and onRun for every run of rows, in stream order: a
// run comes before the first frame that starts after it.
template <typename OnFrame, typename OnRun>
void inStreamOrder(const QList<EngineFrame *> &frames, const QVector<EngineRows> &runs, OnFrame &&onFrame,
                   OnRun &&onRun)
{
    int r = 0;
    for (const EngineFrame *frame : frames) {
        for (; r < runs.size() && runs[r].start < frame->start; ++r)
            onRun(runs[r]);
        onFrame(*frame);
    }
    for (; r < runs.size(); ++r)
        onRun(runs[r]);
}

} // namespace

DataHub::DataHub(QObject *parent)
    : QObject(parent), rx_buffer_(kReceiveScratch, '\0'), buffer_timer_(new QTimer(this)),
      update_timer_(new QTimer(this)), image_provider_(std::make_unique<ImageProvider>(this))
{
    // The placeholder picture lives in this static library's resources.
    Q_INIT_RESOURCE(datahub);
    // datas_loaded comes from the record thread; queuing it needs the type by the
    // name its signature spells.
    qRegisterMetaType<QList<QString>>("QList<QString>");
    raw_.resize(kRawInitial);
    use_instance_ = gl3_probe_ && gl3_probe_();
    buffer_timer_->setSingleShot(true);
    connect(update_timer_, &QTimer::timeout, this, &DataHub::timer_update);
    connect(buffer_timer_, &QTimer::timeout, this, &DataHub::buffer_timeout);
    connect(this, &DataHub::size_changed, this, &DataHub::on_size_changed);
    connect(this, &DataHub::start_buffer_timer, this, &DataHub::on_start_buffer_timer);
    connect(this, &DataHub::stop_buffer_timer, this, &DataHub::on_stop_buffer_timer);
    // Bytes waiting for the old engine are not the new one's protocol.
    data_engine_loader_.setSwitchGuard([this](const std::function<void()> &change) {
        Locker lock(*this);
        change();
        raw_count_ = 0;
        batch_open_ = false;
    });
    // The engine speaks while it decodes, with the data lock held: the line waits for
    // the event loop.
    connect(
        &data_engine_loader_, &DataEngineLoader::engine_error, this,
        [this](const QString &text) { PutErrorData(text.toUtf8()); }, Qt::QueuedConnection);
    if (!use_instance_ && indices_.isEmpty()) {
        indices_.reserve(kQuadsPerDraw * 6);
        for (int q = 0; q < kQuadsPerDraw; ++q) {
            const unsigned short first = static_cast<unsigned short>(4 * q);
            for (int corner : {0, 1, 2, 1, 2, 3})
                indices_.append(static_cast<unsigned short>(first + corner));
        }
    }
}

DataHub::~DataHub()
{
    qCDebug(lcDataHub) << "~datahub";
    if (record_thread_.joinable())
        record_thread_.join();
    // The loader unloads its engine after the members its guard touches are gone.
    data_engine_loader_.setSwitchGuard({});
    Locker lock(*this);
    store_.setChannels(0);
    settings_.clear();
    rt_values_.clear();
}

void DataHub::setGl3Probe(bool (*probe)())
{
    gl3_probe_ = probe;
}

void DataHub::PutRawData(const char *data, int len, const QDateTime &time)
{
    if (len <= 0 || !data)
        return;
    auto_reply_.feed(data, len);
    console_logger_.received(data, len, time);
    // The property only changes when the beat starts; a signal per chunk would queue
    // thousands of identical events a second to the GUI thread.
    if (!heart_beat_.exchange(true))
        emit heart_beat_changed();
    bool startBatch = false;
    unsigned pending = 0;
    {
        // A flood runs pass after pass on the I/O thread: the display gets its turn.
        Locker lock(*this, Locker::AfterWaiters{});
        if (!data_engine_loader_.currentEngine())
            return;
        const int window = timeout_ms_;
        // The I/O thread closes a batch itself when its window has passed or it would
        // overflow: the GUI thread's timer only closes the last batch of a burst, so a
        // late GUI thread delays that one and loses nothing.
        if (batch_open_ &&
            (window <= 0 || batch_time_.msecsTo(time) >= window || qint64(raw_count_) + len > kRawLimit))
            processLocked(batch_time_);
        appendRaw(data, len);
        if (window <= 0) {
            batch_time_ = time;
            processLocked(time);
        } else if (!batch_open_) {
            batch_open_ = true;
            batch_time_ = time;
            startBatch = true;
        }
        pending = takePending();
    }
    emitPending(pending);
    if (startBatch)
        emit start_buffer_timer();
}

void DataHub::PutSentData(const QByteArray &data)
{
    console_logger_.sent(data, QDateTime::currentDateTime());
    text_buffer_.AppendSentText(data, false);
    emit text_message_updated();
}

void DataHub::PutErrorData(const QByteArray &data)
{
    text_buffer_.AppendErrorText(data);
    emit text_message_updated();
}

void DataHub::ProcessRawData(const QDateTime &time)
{
    unsigned pending = 0;
    {
        Locker lock(*this);
        processLocked(time);
        pending = takePending();
    }
    emitPending(pending);
}

int DataHub::raw_count() const
{
    Locker lock(*this);
    return raw_count_;
}

void DataHub::appendRaw(const char *data, int len)
{
    qint64 total = qint64(raw_count_) + len;
    if (total > kRawLimit) {
        raw_.resize(kRawInitial);
        raw_.squeeze();
        raw_count_ = 0;
        total = len;
    }
    // A single chunk may exceed even the fresh buffer.
    if (total > raw_.size())
        raw_.resize(int(total));
    std::memcpy(raw_.data() + raw_count_, data, size_t(len));
    raw_count_ = int(total);
}

void DataHub::processLocked(const QDateTime &time)
{
    batch_open_ = false;
    DataEngineInterface *engine = data_engine_loader_.currentEngine();
    if (!engine || raw_count_ <= 0)
        return;
    // An engine that reports runs of frames as rows spares a record per frame.
    DataEngineRowsInterface *rowsEngine = data_engine_loader_.currentRowsEngine();
    static const QVector<EngineRows> noRuns;
    const int imagesBefore = engine->images.size();
    // An engine may stop after a bounded number of frames per call; pass the rest
    // again at once, or it would wait for bytes that may never come and a fast
    // stream would overflow the raw buffer. Each pass starts where the previous one
    // stopped, and the rest moves to the front once at the end: moving it after
    // every pass copied a large batch over and over.
    int offset = 0;
    int consumed = 0;
    do {
        const char *block = raw_.constData() + offset;
        const int n = raw_count_ - offset;
        if (rowsEngine)
            rowsEngine->ProcessRows(block, n);
        else
            engine->ProcessData(block, n);
        const QList<EngineFrame *> &frames = engine->frames;
        const QVector<EngineRows> &runs = rowsEngine ? rowsEngine->rows : noRuns;
        if (frames.isEmpty() && runs.isEmpty())
            break;
        const bool onlyWaves = storeFrames(frames, runs, n);
        // The last entry in stream order ends what the engine is done with; an engine
        // is outside the program, so never consume more than it was given.
        const bool runLast =
            frames.isEmpty() || (!runs.isEmpty() && runs.last().start >= frames.last()->start);
        consumed = std::clamp((runLast ? runs.last().end : frames.last()->end) + 1, 0, n);
        // Frames of values alone, back to back, show nothing while their text is
        // hidden: the text pass would only look at each of them again.
        if (!onlyWaves || !(hide_wave_text_ || !text_buffer_.if_show_echo()))
            showFrames(frames, runs, block, n, time);
        offset += consumed;
    } while (consumed > 0 && offset < raw_count_);
    if (offset > 0) {
        std::memmove(raw_.data(), raw_.constData() + offset, size_t(raw_count_ - offset));
        raw_count_ -= offset;
    }
    if (engine->images.size() != imagesBefore)
        pending_ |= ImageCountChanged;
}

bool DataHub::storeFrames(const QList<EngineFrame *> &frames, const QVector<EngineRows> &runs, int count)
{
    // Runs of frames as wide as the store go in together, each channel's ring written
    // in one sweep; any other frame takes the checks of storeLocked. Only the last
    // stored frame sets the latest values.
    const float *latest = nullptr;
    bool onlyWaves = true;
    int next = 0;
    rows_.clear();
    auto flush = [this] {
        if (!rows_.empty())
            store_.pushRows(rows_.data(), int(rows_.size()));
        rows_.clear();
    };
    auto storeFrame = [&](const EngineFrame &frame) {
        onlyWaves = onlyWaves && frame.is_wave && frame.image_size <= 0 && frame.start == next &&
                    frame.end >= frame.start && frame.end < count;
        next = frame.end + 1;
        const int width = frame.values.size();
        if (width == 0)
            return;
        if (width == store_.channels() && store_.size() > 0) {
            rows_.push_back(frame.values.constData());
            mismatch_count_ = 0;
            latest = rows_.back();
            return;
        }
        flush();
        if (storeLocked(frame.values.constData(), width))
            latest = frame.values.constData();
    };
    auto storeRun = [&](const EngineRows &run) {
        onlyWaves = onlyWaves && run.start == next && run.end >= run.start && run.end < count;
        next = run.end + 1;
        if (run.count <= 0 || run.width <= 0)
            return;
        flush();
        const int width = run.width;
        int stored = 0;
        if (width != store_.channels() || store_.size() <= 0) {
            // Row by row through the checks until the store takes one: it then has the
            // run's width, and the rest go in together.
            bool taken = false;
            while (stored < run.count && !taken) {
                const float *row = run.values + size_t(stored++) * size_t(width);
                taken = storeLocked(row, width);
                if (taken)
                    latest = row;
            }
            if (!taken)
                return;
        }
        if (stored < run.count) {
            store_.pushRows(run.values + size_t(stored) * size_t(width), run.count - stored);
            mismatch_count_ = 0;
            latest = run.values + size_t(run.count - 1) * size_t(width);
        }
    };
    inStreamOrder(frames, runs, storeFrame, storeRun);
    flush();
    if (latest)
        std::copy(latest, latest + store_.channels(), rt_values_.begin());
    return onlyWaves;
}

void DataHub::showFrames(const QList<EngineFrame *> &frames, const QVector<EngineRows> &runs,
                         const char *block, int count, const QDateTime &time)
{
    if (!text_buffer_.if_show_echo()) {
        for (const EngineFrame *frame : frames) {
            if (frame->end < count && frame->image_size > 0) {
                ++image_tick_;
                pending_ |= ImageTickChanged;
                return;
            }
        }
        return;
    }
    const bool hideWave = hide_wave_text_;
    const bool hideImage = hide_image_text_;
    int lastEnd = -1;
    bool image = false;
    QDateTime now;
    // What a frame record over bytes [start, end] shows; `frame` is null for a row.
    auto show = [&](const EngineFrame *frame, int start, int end, bool wave) {
        if (end >= count)
            return;
        if (start > lastEnd + 1) {
            // Bytes the engine skipped show when they were processed, not received.
            if (!now.isValid())
                now = QDateTime::currentDateTime();
            appendReceived(block, count, lastEnd + 1, start - 1, now);
        }
        const int imageSize = frame ? frame->image_size : 0;
        if ((wave && hideWave) || imageSize > 0 || end < start) {
            if (imageSize > 0) {
                image = true;
                if (!hideImage)
                    showImageFrame(*frame, block, count, time);
            }
        } else {
            appendReceived(block, count, start, end, time);
        }
        lastEnd = std::max(lastEnd, end);
    };
    inStreamOrder(
        frames, runs, [&](const EngineFrame &frame) { show(&frame, frame.start, frame.end, frame.is_wave); },
        [&](const EngineRows &run) {
            for (int i = 0; i < run.count; ++i)
                show(nullptr, i > 0 ? run.ends[i - 1] + 1 : run.start, run.ends[i], true);
        });
    if (image) {
        ++image_tick_;
        pending_ |= ImageTickChanged;
    }
}

void DataHub::showImageFrame(const EngineFrame &frame, const char *block, int count, const QDateTime &time)
{
    const int from = std::max(frame.start, 0);
    const int payloadFrom = std::max(from, frame.end - frame.image_size + 1);
    appendReceived(block, count, from, payloadFrom - 1, time);

    const char *payload = block + payloadFrom;
    // Less than image_size when the engine's frame is shorter than its payload.
    const int length = std::max(frame.end - payloadFrom + 1, 0);
    QByteArray summary = "[Batch size=" + QByteArray::number(frame.image_size);
    if (frame.image_size < kSummaryWhole) {
        summary += " data:" + QByteArray::fromRawData(payload, length).toHex(' ');
    } else {
        const int ends = std::min(kSummaryEnds, length);
        summary += " begin:" + QByteArray::fromRawData(payload, ends).toHex(' ');
        summary += " end:" + QByteArray::fromRawData(payload + length - ends, ends).toHex(' ');
    }
    summary += ']';
    text_buffer_.AppendText(summary, time, true);
}

void DataHub::appendReceived(const char *block, int count, int from, int to, const QDateTime &time)
{
    from = std::max(from, 0);
    to = std::min(to, count - 1);
    if (from > to)
        return;
    frame_view_.setRawData(block + from, uint(to - from + 1));
    text_buffer_.AppendText(frame_view_, time, false);
}

bool DataHub::storeLocked(const float *values, int count)
{
    if (store_.size() == 0) {
        if (store_.channels() != 0)
            setNumLinesLocked(0);
        return false;
    }
    if (count <= 0 || count > kMaxChannels)
        return false;
    if (count != store_.channels()) {
        if (store_.channels() != 0) {
            // A stream that really changed its width repeats the new one; garbage an
            // engine took for frames varies, and must not widen the store (256
            // channels of a 50000-sample ring are 51 MB).
            mismatch_count_ = count == mismatch_width_ ? mismatch_count_ + 1 : 1;
            mismatch_width_ = count;
            if (mismatch_count_ < kMismatchLimit)
                return false;
        }
        setNumLinesLocked(count);
    }
    mismatch_count_ = 0;
    store_.push(values);
    return true;
}

void DataHub::PutData(const QVector<float> &values, bool notify)
{
    if (storeLocked(values.constData(), values.size()))
        std::copy(values.constBegin(), values.constEnd(), rt_values_.begin());
    emitPending(takePending() | (notify ? EffectiveSizeChanged : 0u));
}

void DataHub::setNumLinesLocked(int n)
{
    n = std::max(n, 0);
    store_.setChannels(n);
    settings_.resize(size_t(n));
    rt_values_.resize(size_t(n), 0.0);
    if (n == 0 && store_.effectiveSize() != 0) {
        store_.resetEffectiveSize();
        pending_ |= EffectiveSizeChanged;
    }
    pending_ |= NumLinesChanged;
}

void DataHub::set_num_lines(int n)
{
    setNumLinesLocked(n);
    emitPending(takePending());
}

unsigned DataHub::takePending()
{
    const unsigned pending = pending_;
    pending_ = 0;
    return pending;
}

void DataHub::emitPending(unsigned pending)
{
    if (pending & NumLinesChanged)
        emit num_lines_changed();
    if (pending & EffectiveSizeChanged)
        emit effective_size_changed();
    if (pending & ImageCountChanged)
        emit image_count_changed();
    if (pending & ImageTickChanged)
        emit image_tick_changed();
}

int DataHub::imageCountLocked() const
{
    const DataEngineInterface *engine = data_engine_loader_.currentEngine();
    return engine ? engine->images.size() : 0;
}

int DataHub::image_count() const
{
    Locker lock(*this);
    return imageCountLocked();
}

void DataHub::on_start_buffer_timer()
{
    if (buffer_timer_->isActive())
        return;
    QDateTime batch;
    {
        Locker lock(*this);
        // Already processed when the window was switched to 0 meanwhile.
        if (!batch_open_)
            return;
        batch = batch_time_;
    }
    const qint64 elapsed = batch.msecsTo(QDateTime::currentDateTime());
    const int window = timeout_ms_;
    if (elapsed >= window)
        ProcessRawData(batch);
    else
        buffer_timer_->start(int(std::min<qint64>(window, window - elapsed)));
}

void DataHub::buffer_timeout()
{
    unsigned pending = 0;
    qint64 remaining = 0;
    {
        Locker lock(*this);
        // The I/O thread may have closed the batch this timer was for and opened a
        // younger one: that one gets the rest of its own window.
        if (batch_open_) {
            remaining = timeout_ms_ - batch_time_.msecsTo(QDateTime::currentDateTime());
            if (remaining <= 0)
                processLocked(batch_time_);
        }
        pending = takePending();
    }
    emitPending(pending);
    if (remaining > 0)
        buffer_timer_->start(int(remaining));
}

void DataHub::on_stop_buffer_timer()
{
    if (buffer_timer_->isActive())
        buffer_timer_->stop();
}

void DataHub::set_size(int n)
{
    n = std::clamp(n, 0, max_size_);
    unsigned pending = 0;
    {
        Locker lock(*this);
        if (n == store_.size())
            return;
        store_.resize(n);
        if (n == 0)
            setNumLinesLocked(0);
        pending = takePending() & ~unsigned(EffectiveSizeChanged);
    }
    emitPending(pending);
    emit size_changed();
    emit effective_size_changed();
}

void DataHub::set_max_size(int value)
{
    if (value <= 0)
        return;
    max_size_ = value;
    if (size() > value)
        set_size(value);
    emit max_size_changed();
}

void DataHub::clear()
{
    unsigned pending = 0;
    {
        Locker lock(*this);
        setNumLinesLocked(0);
        pending = takePending();
    }
    emitPending(pending);
}

QList<qreal> DataHub::rt_values() const
{
    Locker lock(*this);
    QList<qreal> values;
    values.reserve(int(rt_values_.size()));
    for (double value : rt_values_)
        values.append(value);
    return values;
}

float DataHub::data_at(int line, int index) const
{
    const int length = store_.size();
    const ChannelSetting *channel = setting(line);
    if (closed_ || !channel || line >= store_.channels() || length <= 0)
        return 0.0f;
    const int slot = RingStore::slot(index, store_.head(), channel->xoffset, length);
    return float(double(store_.ring(line)[slot]) * channel->scale + channel->offset);
}

void DataHub::set_highlighted_line(int value)
{
    highlighted_line_ = value;
    emit highlighted_line_changed();
}

void DataHub::set_global_decimal(int value)
{
    global_decimal_ = value;
    emit global_decimal_changed();
}

void DataHub::set_timeout_ms(int value)
{
    timeout_ms_ = value;
    emit timeout_ms_changed();
}

void DataHub::set_heart_beat(bool value)
{
    heart_beat_ = value;
    emit heart_beat_changed();
}

void DataHub::start_paint()
{
    heart_beat_ = false;
    update_timer_->start(intervalFor(fps_));
}

void DataHub::stop_paint()
{
    update_timer_->stop();
    emit need_update();
    // A flood leaves the allocator's arenas (one per thread that took part) holding
    // the freed pages of its buffers; glibc keeps them unless asked, and the program
    // would stay that size until it exits.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool DataHub::pacesRepaints() const
{
    return update_timer_->isActive();
}

void DataHub::update_all()
{
    if (!update_timer_->isActive())
        emit need_update();
}

void DataHub::timer_update()
{
    // Clears the beat about twice a second, so it shows whether data still arrives.
    if (++tick_count_ >= fps_ / 2) {
        tick_count_ = 0;
        if (heart_beat_.exchange(false))
            emit heart_beat_changed();
    }
    emit effective_size_changed();
    emit need_update();
}

void DataHub::set_fps(int value)
{
    if (value == fps_)
        return;
    const int interval = intervalFor(value);
    if (update_timer_->isActive() && interval != update_timer_->interval())
        update_timer_->start(interval);
    fps_ = value;
    emit fps_changed();
}

int DataHub::real_fps() const
{
    const int interval = intervalFor(fps_);
    qCDebug(lcDataHub) << "timer_interval:" << interval;
    return interval > 0 ? 1000 / interval : 0;
}

void DataHub::fps_up()
{
    // The next interval, in whole milliseconds, that gives another rate.
    const int current = fps_;
    int interval = intervalFor(current);
    int result = current;
    while (interval > 1 && result == current)
        result = 1000 / --interval;
    set_fps(std::min(result, kMaxFps));
}

void DataHub::fps_down()
{
    const int current = fps_;
    int interval = intervalFor(current);
    int result = current;
    while (interval <= 1000 && result == current)
        result = 1000 / ++interval;
    set_fps(std::max(result, kMinFps));
}
