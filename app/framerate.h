#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class QQuickWindow;

// Counts the frames the program's Qt Quick windows draw and reports the count once
// a second: the frame rate a user sees, for `pexo --fps`. Frames are counted as the
// render thread swaps them, so a window that is not redrawn counts none.
class FrameRateLog : public QObject
{
    Q_OBJECT

public:
    // `report` receives the frames drawn in the last second by the window that drew
    // the most; by default they go to standard error as "fps N".
    explicit FrameRateLog(std::function<void(int)> report = {}, QObject *parent = nullptr);
    ~FrameRateLog() override;

    // Windows appear after start-up (the main window once its document loads); this
    // looks for new ones, and the log calls it every second.
    void watchWindows();

private:
    struct Watched
    {
        QPointer<QQuickWindow> window;
        // Written on the window's render thread, read here.
        std::shared_ptr<std::atomic<int>> frames;
    };

    void tick();

    std::function<void(int)> report_;
    QVector<Watched> windows_;
    QTimer timer_;
};
