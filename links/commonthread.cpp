#include "commonthread.h"

#include "linkslog.h"

CommonThread::CommonThread(QObject *parent) : QThread(parent) {}

void CommonThread::set_thread_routine(Routine routine)
{
    if (isRunning()) {
        qCDebug(lcLinks) << tr("线程正忙！");
        return;
    }
    thread_routine_ = routine;
}

void CommonThread::set_obj(void *obj)
{
    if (isRunning()) {
        qCDebug(lcLinks) << tr("线程正忙！");
        return;
    }
    obj_ = obj;
}

bool CommonThread::start_routine()
{
    if (isRunning()) {
        qCDebug(lcLinks) << tr("线程正忙！");
        return false;
    }
    if (!thread_routine_) {
        qCDebug(lcLinks) << tr("thread_routine未设置！");
        return false;
    }
    start(QThread::InheritPriority);
    return true;
}

void CommonThread::run()
{
    const Routine routine = thread_routine_;
    if (!routine) {
        qCDebug(lcLinks) << "set thread_routine_ fisrt.";
        return;
    }
    routine(obj_);
}
