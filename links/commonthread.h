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

protected:
    void run() override;

private:
    std::atomic<Routine> thread_routine_{nullptr};
    std::atomic<void *> obj_{nullptr};
};
