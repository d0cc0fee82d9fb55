#include "commonthread.h"

#include "linkslog.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// A link's thread reads as fast as its peer writes, so under a flood it never waits;
// on a machine with few cores it then took the CPU that the window's GUI and render
// threads need to answer a click. A few steps of niceness (Linux weighs each thread
// on its own) let them go first whenever they are ready, while the link still gets
// every cycle they leave.
constexpr int kNiceSteps = 5;

void yieldToTheDisplay()
{
    const auto tid = id_t(syscall(SYS_gettid));
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, tid);
    if (errno == 0)
        setpriority(PRIO_PROCESS, tid, std::min(nice + kNiceSteps, 19));
}

} // namespace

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

void CommonThread::set_gives_way(bool value)
{
    if (isRunning()) {
        qCDebug(lcLinks) << tr("线程正忙！");
        return;
    }
    gives_way_ = value;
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
    if (gives_way_)
        yieldToTheDisplay();
    routine(obj_);
}
