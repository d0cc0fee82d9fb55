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
//
// Text of random bytes also reads glyphs from every fallback font, and the pages of
// those (memory-mapped, tens of megabytes for the CJK ones) stay counted as the
// program's own after the flood. Unchanged pages of a read-only file mapping can be
// dropped: the next glyph that needs one reads it back from the page cache. A flood
// of such text keeps touching new pages of those files, so they are also dropped
// every period while the windows draw.
class IdleTrim : public QObject
{
    Q_OBJECT

public:
    // `trim` runs once each time the Qt Quick windows go from drawing to `periodMs`
    // without a frame; by default it releases the C library's free heap and the
    // resident pages of mapped font files. `whileDrawing` runs every `periodMs` in
    // which the windows drew; by default it drops the mapped font files' pages.
    explicit IdleTrim(std::function<void()> trim = {}, std::function<void()> whileDrawing = {},
                      int periodMs = 2000, QObject *parent = nullptr);

    // Drops this process's resident pages of read-only mappings of font files, given
    // the text of /proc/self/maps; returns the bytes of the mappings advised.
    static qint64 dropFontPages(const QByteArray &maps);

private:
    // Windows appear after start-up (the main window once its document loads).
    void watchWindows();
    void check();

    std::function<void()> trim_;
    std::function<void()> whileDrawing_;
    QVector<QPointer<QQuickWindow>> windows_;
    // Frames of all watched windows, counted on their render threads.
    std::shared_ptr<std::atomic<int>> frames_ = std::make_shared<std::atomic<int>>(0);
    bool busy_ = false;
    QTimer timer_;
};
