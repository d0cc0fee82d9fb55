#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QApplication;
class QQuickItem;
class QQuickWindow;
class Startup;

// The real window fed by a loopback flood: starts the program inside this process,
// points its TCP client link at a `linkpeer flood` process, opens the link with a
// click and lets the peer write as fast as the link takes it. Shared by the flood
// soak, its benchmark and its test, so all three measure the same path.
class FloodRig
{
public:
    struct Flood
    {
        QString engine;      // protocol engine chosen in the link panel
        QString stream;      // linkpeer stream: random, dureridiv, vuradadiz, kesatorin
        double seconds = 20; // the peer stops writing after this long...
        qint64 bytes = 0;    // ...or after this many bytes (0: no limit)
    };

    // Before the application object exists: HOME becomes `home` (never the user's own
    // configuration) and OpenGL is set up as the program sets it up.
    static void prepareProcess(const QString &home);

    explicit FloodRig(QApplication *app);
    ~FloodRig();

    // The program with its saved tabs restored; false when it did not start.
    bool start(const QString &run_dir);
    // Closes the window and the program.
    void stop();

    // Starts the peer and opens the link to it; false unless the link connects.
    bool open(const Flood &flood);
    bool flooding() const { return peer_.state() != QProcess::NotRunning; }
    // Waits for the peer to finish and the link to close; false on a timeout.
    bool waitDone(int timeout_ms);
    // Stops the peer at once and waits for the link to close; gives the seconds the
    // peer wrote for (0 on a timeout).
    double closeFlood();
    // What the peer wrote, and for how long.
    qint64 bytesWritten() const { return written_; }
    double secondsWritten() const { return seconds_; }

    QQuickWindow *window() const;
    QObject *find(const char *name) const;
    QQuickItem *item(const char *name) const;
    // A press and a release at the centre of `item`, queued like a person's click: they
    // wait their turn in the GUI thread's event loop.
    void postClick(QQuickItem *item) const;
    // Switches the console between its text and hexadecimal views with its own chip.
    bool setHexView(bool hex);

    // Resident set size of this process.
    static qint64 rssBytes();
    // The part of it that is anonymous memory: the heap, thread arenas, textures of a
    // software renderer; not the pages of mapped files (libraries, fonts), which the
    // system shares and can drop.
    static qint64 anonymousBytes();

private:
    void readPeerSummary();

    QApplication *app_;
    std::unique_ptr<Startup> run_;
    QObject *root_ = nullptr;
    QProcess peer_;
    qint64 written_ = 0;
    double seconds_ = 0;
};

// How long the GUI thread's event loop keeps a queued call waiting: a thread of its
// own queues one every `period_ms` and the call notes how late it ran. That wait is
// what a click meets before anything can answer it.
class LoopProbe
{
public:
    // Made on the GUI thread.
    explicit LoopProbe(int period_ms = 20);
    ~LoopProbe();

    // Delays seen since the last take, in milliseconds.
    std::vector<double> take();

private:
    QObject target_;
    std::atomic<bool> running_{true};
    std::mutex mutex_;
    std::vector<double> delays_;
    std::thread thread_;
};

// The value below which `fraction` of `values` lie (nearest rank); 0 for none.
double percentile(std::vector<double> values, double fraction);
