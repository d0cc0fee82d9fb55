#include "idletrim.h"

#include <QGuiApplication>
#include <QQuickWindow>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

IdleTrim::IdleTrim(std::function<void()> trim, int periodMs, QObject *parent)
    : QObject(parent), trim_(std::move(trim))
{
    if (!trim_) {
        trim_ = [] {
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
        };
    }
    connect(&timer_, &QTimer::timeout, this, &IdleTrim::check);
    timer_.start(periodMs);
    watchWindows();
}

void IdleTrim::watchWindows()
{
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
    if (frames_->exchange(0) > 0) {
        busy_ = true;
    } else if (busy_) {
        busy_ = false;
        trim_();
    }
    watchWindows();
}
