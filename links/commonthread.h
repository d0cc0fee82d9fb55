#pragma once

#include <QThread>

#include <atomic>

// A thread that runs one plain routine with one object pointer. The routine and the
// pointer can only be changed while the thread is not running.
class CommonThread : public QThread
{
    Q_OBJECT

public:
    using Routine = void (*)(void *);

    explicit CommonThread(QObject *parent = nullptr);

    void set_thread_routine(Routine routine);
    void set_obj(void *obj);
    // False, and nothing started, while the thread runs or without a routine.
    bool start_routine();
    // Whether the routine runs a few steps of niceness below the program (the
    // default), giving way to the display. Only while the thread is not running.
    void set_gives_way(bool value);

protected:
    void run() override;

private:
    std::atomic<Routine> thread_routine_{nullptr};
    std::atomic<void *> obj_{nullptr};
    std::atomic<bool> gives_way_{true};
};
