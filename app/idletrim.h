#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class QQuickWindow;

// Hands the heap freed while the program's windows were drawing back to the system
// once they stop. The C library keeps freed memory in its allocation arenas for
// reuse, so the start-up's passing allocations (the document compiler, the software
// renderer's shader compiler) and a closed link's buffers would otherwise stay
// resident for as long as the program sits idle.
class IdleTrim : public QObject
{
    Q_OBJECT

public:
    // `trim` runs once each time the Qt Quick windows go from drawing to `periodMs`
    // without a frame; by default it releases the C library's free heap.
    explicit IdleTrim(std::function<void()> trim = {}, int periodMs = 2000, QObject *parent = nullptr);

private:
    // Windows appear after start-up (the main window once its document loads).
    void watchWindows();
    void check();

    std::function<void()> trim_;
    QVector<QPointer<QQuickWindow>> windows_;
    // Frames of all watched windows, counted on their render threads.
    std::shared_ptr<std::atomic<int>> frames_ = std::make_shared<std::atomic<int>>(0);
    bool busy_ = false;
    QTimer timer_;
};
