/*
 * Counts the frames each watched Qt Quick window swaps on its render thread, one atomic counter
 * per window, and reports the highest count once a second. Each timer tick drains the counters,
 * forgets closed windows and then picks up windows opened since. The destructor cuts the
 * render-thread connections.
 */
#include "framerate.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>

FrameRateLog::FrameRateLog(std::function<void(int)> report, QObject *parent)
    : QObject(parent), report_(std::move(report))
{
    // An empty report falls back to printing on standard error, flushed so each line shows at
    // once.
    if (!report_) {
        report_ = [](int fps) {
            std::fprintf(stderr, "fps %d\n", fps);
            std::fflush(stderr);
        };
    }
    connect(&timer_, &QTimer::timeout, this, &FrameRateLog::tick);
    timer_.start(1000);
    watchWindows();
}

FrameRateLog::~FrameRateLog()
{
    for (const Watched &w : qAsConst(windows_)) {
        if (w.window)
            disconnect(w.window, nullptr, this, nullptr);
    }
}

void FrameRateLog::watchWindows()
{
    for (QWindow *top : QGuiApplication::topLevelWindows()) {
        auto *window = qobject_cast<QQuickWindow *>(top);
        if (!window || std::any_of(windows_.cbegin(), windows_.cend(),
                                   [window](const Watched &w) { return w.window == window; }))
            continue;
        Watched watched{window, std::make_shared<std::atomic<int>>(0)};
        std::shared_ptr<std::atomic<int>> frames = watched.frames;
        // frameSwapped comes from the render thread; counting there costs no hop.
        connect(
            window, &QQuickWindow::frameSwapped, this, [frames] { frames->fetch_add(1); },
            Qt::DirectConnection);
        windows_.append(watched);
    }
}

void FrameRateLog::tick()
{
    int most = 0;
    // exchange(0) reads and resets in one step, so a frame swapped in the meantime lands in the
    // next second; windows that drew 60 and 12 frames report 60.
    for (Watched &w : windows_)
        most = std::max(most, w.frames->exchange(0));
    windows_.erase(
        std::remove_if(windows_.begin(), windows_.end(), [](const Watched &w) { return !w.window; }),
        windows_.end());
    report_(most);
    watchWindows();
}
