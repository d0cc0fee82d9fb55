/*
 * Runs a user's script as a data engine: each chunk goes to a per-thread ScriptRunner, whose
 * answer, a packed array of doubles, is checked and turned into text, value and image frames. A
 * changed file bumps a generation, which makes every thread's runner reload. Any failure emits
 * engine_error and marks the source stopped, so chunks are shown as text until the file or path
 * changes. source_mutex_ serializes ProcessData and the path accessors; runners_mutex_ guards only
 * the thread map.
 */
#include "script.h"

#include "scriptrunner.h"
#include "timelimit.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cmath>
#include <cstring>

Script::Script(QObject *parent)
    : QObject(parent), time_limit_(std::make_unique<TimeLimit>(std::chrono::milliseconds(kTimeLimitMs)))
{}

Script::~Script()
{
    // Locked because a finishing thread's handler may remove its entry at the same moment.
    std::lock_guard<std::mutex> lock(runners_mutex_);
    runners_.clear();
}

QString Script::source_file() const
{
    std::lock_guard<std::mutex> lock(source_mutex_);
    return source_.path;
}

void Script::set_source_file(const QString &path)
{
    std::lock_guard<std::mutex> lock(source_mutex_);
    if (path == source_.path)
        return;
    source_.path = path;
    // Read at the next call, which also says what is wrong with the new file.
    source_.stamp = -1;
    source_.stopped = false;
}

int Script::ProcessData(const char *data, int size)
{
    frame_list_.reset();
    // An empty chunk adds no frame and never reaches the script.
    if (size <= 0)
        return 0;
    std::lock_guard<std::mutex> lock(source_mutex_);
    refreshSource(source_);
    // A source that failed is not run again until refreshSource sees a changed file.
    if (source_.stopped) {
        showAsText(size);
        return frames.size();
    }
    QString error;
    ScriptRunner *runner = runnerForThisThread(source_, &error);
    QByteArray packed;
    if (!runner || !runner->decode(data, size, *time_limit_, &packed, &error)) {
        fail(source_, error);
        showAsText(size);
        return frames.size();
    }
    if (!unpack(packed, data, size)) {
        fail(source_, QFileInfo(source_.path).fileName() +
                          QStringLiteral(": the answer of decode() could not be read; does the script "
                                         "change the language's own objects?"));
        frame_list_.reset();
        showAsText(size);
    }
    return frames.size();
}

void Script::refreshSource(Source &source)
{
    // A look at the file costs a system call: not for every chunk of a fast stream.
    if (source.stamp != -1 && since_check_.isValid() && since_check_.elapsed() < kCheckEveryMs)
        return;
    since_check_.start();
    if (source.path.isEmpty()) {
        // A missing path is reported once: stamp 0 keeps later checks quiet until set_source_file
        // sets -1 again.
        if (source.stamp == -1) {
            source.stamp = 0;
            fail(source, QStringLiteral("no script file chosen"));
        }
        return;
    }
    const QFileInfo info(source.path);
    // Time and size share one stamp, and a missing file gives 0, so a vanished file is reported
    // once, on the check that first finds it gone.
    const qint64 stamp = info.exists() ? info.lastModified().toMSecsSinceEpoch() * 1021 + info.size() : 0;
    if (stamp == source.stamp)
        return;
    source.stamp = stamp;
    // Each thread's runner compares this generation and reloads the new text on its next call.
    ++source.generation;
    source.stopped = false;
    QFile file(source.path);
    if (!file.open(QIODevice::ReadOnly)) {
        source.text.clear();
        fail(source, source.path + QStringLiteral(": ") + file.errorString());
        return;
    }
    source.text = QString::fromUtf8(file.readAll());
}

ScriptRunner *Script::runnerForThisThread(const Source &source, QString *error)
{
    QThread *thread = QThread::currentThread();
    std::shared_ptr<Runner> entry;
    {
        std::lock_guard<std::mutex> lock(runners_mutex_);
        // The map is locked only for the lookup; loading and decoding run unlocked, as each entry
        // is used by its own thread alone.
        entry = runners_.value(thread);
        if (!entry) {
            entry = std::make_shared<Runner>();
            runners_.insert(thread, entry);
            // On the ending thread itself, where its engine was made.
            connect(
                thread, &QThread::finished, this,
                [this, thread] {
                    std::lock_guard<std::mutex> lock(runners_mutex_);
                    runners_.remove(thread);
                },
                Qt::DirectConnection);
        }
    }
    if (!entry->runner || entry->generation != source.generation) {
        entry->generation = source.generation;
        entry->runner = std::make_unique<ScriptRunner>();
        if (!entry->runner->load(source.text, source.path, *time_limit_, error))
            entry->runner.reset();
    }
    return entry->runner.get();
}

// stopped is set before emitting, so the following chunks skip the script.
void Script::fail(Source &source, const QString &text)
{
    source.stopped = true;
    emit engine_error(QStringLiteral("Script - ") + text);
}

void Script::showAsText(int size)
{
    // The chunk becomes one text frame; size must be above 0, as ProcessData ensures.
    frame_list_.addText(0, size - 1);
}

namespace {

bool whole(double value, double low, double high)
{
    // True only for an integer in [low, high]; NaN fails every comparison.
    return value >= low && value <= high && value == std::floor(value);
}

} // namespace

bool Script::answerIsSound(const std::vector<double> &d, int size)
{
    // The wrapper checks the answer already; this holds even when a script has
    // replaced the built-in objects the wrapper relies on.
    const size_t total = d.size();
    // Layout: d[0] bytes consumed, d[1] frame count, then per frame a header (start, end past the
    // frame, value count, image channel or -1, image size, format, width, height) followed by its
    // values.
    if (total < 2 || !whole(d[1], 0, FrameList::kMaxFrames))
        return false;
    size_t at = 2;
    double last = 0;
    for (int i = 0; i < int(d[1]); ++i) {
        if (at + ScriptRunner::kFrameHeader > total)
            return false;
        const double start = d[at], end = d[at + 1], values = d[at + 2], channel = d[at + 3];
        // Frames come in byte order without overlap: each starts at or after the previous end, is
        // at least one byte long and ends within the chunk.
        if (!whole(start, last, size) || !whole(end, start + 1, size) ||
            !whole(values, 0, FrameList::kMaxChannels) ||
            at + ScriptRunner::kFrameHeader + size_t(values) > total)
            return false;
        // An image's size runs from 1 to end - start, so its bytes, taken from the frame's tail,
        // never reach before start.
        if (channel != -1 &&
            !(whole(channel, 0, 255) && whole(d[at + 4], 1, end - start) && whole(d[at + 5], 0, 34) &&
              whole(d[at + 6], 0, 65535) && whole(d[at + 7], 0, 65535)))
            return false;
        at += ScriptRunner::kFrameHeader + size_t(values);
        last = end;
    }
    // No doubles may remain, and consumed may not fall before the last frame's end.
    return at == total && whole(d[0], last, size);
}

bool Script::unpack(const QByteArray &packed, const char *data, int size)
{
    std::vector<double> &d = answer_;
    // answer_ keeps its storage across calls; trailing bytes short of a whole double are dropped.
    d.resize(size_t(packed.size()) / sizeof(double));
    std::memcpy(d.data(), packed.constData(), d.size() * sizeof(double));
    if (!answerIsSound(d, size))
        return false;
    const int consumed = int(d[0]);
    const int count = int(d[1]);
    size_t at = 2;
    int last = 0;
    for (int i = 0; i < count; ++i) {
        const int start = int(d[at]), end = int(d[at + 1]), values = int(d[at + 2]);
        const int channel = int(d[at + 3]), imageSize = int(d[at + 4]);
        // Example, size 10, one frame start 2, end 6, one value, consumed 10: bytes 0..1 are text,
        // 2..5 a value frame, 6..9 text.
        if (start > last)
            frame_list_.addText(last, start - 1);
        if (channel >= 0) {
            frame_list_.addImage(start, end - 1, imageSize);
            // images holds one record per channel up to the highest used, so a channel's image
            // sits at that index.
            while (int(image_pool_.size()) <= channel) {
                image_pool_.push_back(std::make_unique<EngineImage>());
                images.append(image_pool_.back().get());
            }
            EngineImage &image = *image_pool_[size_t(channel)];
            image.data.resize(imageSize);
            // Start 0, end 100, image size 40 copies bytes 60..99.
            std::memcpy(image.data.data(), data + end - imageSize, size_t(imageSize));
            image.size = imageSize;
            image.format = int(d[at + 5]);
            image.width = int(d[at + 6]);
            image.height = int(d[at + 7]);
        } else if (values > 0) {
            float *out = frame_list_.addValues(start, end - 1, values);
            for (int v = 0; v < values; ++v)
                out[v] = float(d[at + ScriptRunner::kFrameHeader + size_t(v)]);
        } else {
            frame_list_.addText(start, end - 1);
        }
        at += ScriptRunner::kFrameHeader + size_t(values);
        last = end;
    }
    // Bytes after consumed get no frame.
    if (consumed > last)
        frame_list_.addText(last, consumed - 1);
    return true;
}
