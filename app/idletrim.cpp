/*
 * Watches the Qt Quick windows through one shared frame counter and, every period, chooses between
 * the drawing work and the idle work. watchWindows() hooks new windows to that counter. check()
 * drains it and runs whileDrawing_ for a period with frames, or trim_ once on the first period
 * without any after drawing. dropFontPages() does the page dropping from the text of
 * /proc/self/maps.
 */
#include "idletrim.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>

#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

void dropOwnFontPages()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly))
        IdleTrim::dropFontPages(maps.readAll());
}

} // namespace

IdleTrim::IdleTrim(std::function<void()> trim, std::function<void()> whileDrawing, int periodMs,
                   QObject *parent)
    : QObject(parent), trim_(std::move(trim)), whileDrawing_(std::move(whileDrawing))
{
    if (!trim_) {
        trim_ = [] {
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
            dropOwnFontPages();
        };
    }
    if (!whileDrawing_)
        whileDrawing_ = dropOwnFontPages;
    connect(&timer_, &QTimer::timeout, this, &IdleTrim::check);
    timer_.start(periodMs);
    watchWindows();
}

void IdleTrim::watchWindows()
{
    // Closed windows leave null guards, cleared so contains() compares only live ones.
    windows_.removeAll(nullptr);
    for (QWindow *top : QGuiApplication::topLevelWindows()) {
        auto *window = qobject_cast<QQuickWindow *>(top);
        if (!window || windows_.contains(window))
            continue;
        std::shared_ptr<std::atomic<int>> frames = frames_;
        // frameSwapped comes from the render thread; counting there costs no hop.
        connect(
            window, &QQuickWindow::frameSwapped, this, [frames] { frames->fetch_add(1); },
            Qt::DirectConnection);
        windows_.append(window);
    }
}

void IdleTrim::check()
{
    // Periods with 30, 5, 0 and 0 frames run whileDrawing_, whileDrawing_, trim_ and then nothing,
    // since the first trim clears busy_.
    if (frames_->exchange(0) > 0) {
        busy_ = true;
        whileDrawing_();
    } else if (busy_) {
        busy_ = false;
        trim_();
    }
    watchWindows();
}

qint64 IdleTrim::dropFontPages(const QByteArray &maps)
{
    qint64 advised = 0;
    for (const QByteArray &line : maps.split('\n')) {
        // start-end perms offset dev inode path
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Anonymous mappings have no path field and are skipped here.
        if (fields.size() < 6)
            continue;
        const QByteArray path = fields.at(5).toLower();
        if (!(path.endsWith(".ttf") || path.endsWith(".otf") || path.endsWith(".ttc") ||
              path.endsWith(".otc")))
            continue;
        // Only private, unwritable mappings hold nothing but the file's own bytes.
        if (fields.at(1) != "r--p")
            continue;
        const QList<QByteArray> range = fields.at(0).split('-');
        bool okStart = false;
        bool okEnd = false;
        const quintptr start = range.value(0).toULongLong(&okStart, 16);
        const quintptr end = range.value(1).toULongLong(&okEnd, 16);
        // For "7f00-7f10", start is 0x7f00 and end is 0x7f10, so 16 bytes are advised; an
        // unparsable or empty range is skipped.
        if (!okStart || !okEnd || end <= start)
            continue;
        if (madvise(reinterpret_cast<void *>(start), end - start, MADV_DONTNEED) == 0)
            advised += qint64(end - start);
    }
    return advised;
}
