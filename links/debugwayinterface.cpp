#include "debugwayinterface.h"

#include "datahub.h"
#include "filesender.h"
#include "linkslog.h"

#include <QEventLoop>
#include <QTimer>

namespace {

constexpr int kNormalTickMs = 50;
constexpr int kFileTickMs = 10;

} // namespace

DebugWayInterface::DebugWayInterface(QObject *parent) : QObject(parent)
{
    io_thread_.set_thread_routine(&DebugWayInterface::ioRoutine);
    io_thread_.set_obj(this);
    file_thread_.set_thread_routine(&DebugWayInterface::fileRoutine);
    file_thread_.set_obj(this);
}

DebugWayInterface::~DebugWayInterface()
{
    // Too late for a running thread to use the concrete link's overrides; this only
    // keeps the threads from outliving their objects when a link forgot.
    if (io_thread_.isRunning())
        qCWarning(lcLinks) << "a link was destroyed before it stopped its I/O thread";
    stopThreads();
}

void DebugWayInterface::ioRoutine(void *obj)
{
    auto *link = static_cast<DebugWayInterface *>(obj);
    // A link opened again while it was closing starts over instead of ending open
    // without a thread.
    // An opening the routine has not seen yet (a close and an open in quick
    // succession) starts it over too, so the new run gets fresh settings.
    do {
        const unsigned generation = link->open_generation_.load();
        link->io_run_ = generation;
        link->initialization();
        while (link->io_looping_ && generation == link->open_generation_.load()) {
            link->event_loop_->exec();
        }
        link->deinitialization();
    } while (link->io_looping_);
    link->thread_exits_.fetch_add(1, std::memory_order_release);
}

void DebugWayInterface::fileRoutine(void *obj)
{
    auto *link = static_cast<DebugWayInterface *>(obj);
    if (DataHub *hub = link->datahub())
        FileSender::send(*hub->out_buffer(), *hub->text_buffer(), link->file_abort_);
    link->thread_exits_.fetch_add(1, std::memory_order_release);
}

void DebugWayInterface::initialization()
{
    auto *loop = new QEventLoop;
    tick_timer_ = new QTimer;
    tick_timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(tick_timer_, &QTimer::timeout, tick_timer_, [this] { TickTimerOut(); });
    tick_timer_->start(kNormalTickMs);
    tick_interval_ = kNormalTickMs;
    closed_itself_ = false;
    if (DataHub *hub = datahub())
        hub->auto_reply()->restart();

    WorkerFactory factory;
    {
        std::lock_guard<std::mutex> lock(settings_mutex_);
        factory = pending_worker_;
    }
    LinkWorker *worker = factory(*this);
    // The link object belongs to the GUI thread: the reports queue up here, in the
    // order they were made, and a call by name without arguments has it take them.
    const unsigned run = io_run_;
    QObject::connect(
        worker, &LinkWorker::connectedChanged, this,
        [this, run](bool value) {
            queueReport({run, value, {}});
        },
        Qt::DirectConnection);
    QObject::connect(
        worker, &LinkWorker::errorReported, this,
        [this, run](const QString &text) {
            queueReport({run, false, text});
        },
        Qt::DirectConnection);
    follow(worker, run);
    {
        std::lock_guard<std::mutex> lock(loop_mutex_);
        event_loop_ = loop;
        worker_ = worker;
    }
    worker->start();
}

void DebugWayInterface::deinitialization()
{
    LinkWorker *worker = nullptr;
    QEventLoop *loop = nullptr;
    {
        std::lock_guard<std::mutex> lock(loop_mutex_);
        worker = std::exchange(worker_, nullptr);
        loop = std::exchange(event_loop_, nullptr);
    }
    tick_timer_->stop();
    delete tick_timer_;
    tick_timer_ = nullptr;
    tick_interval_ = 0;
    worker->finish();
    delete worker;
    delete loop;
    if (closed_itself_)
        emit need_close();
}

void DebugWayInterface::follow(LinkWorker *, unsigned) {}

void DebugWayInterface::close()
{
    io_looping_ = false;
    quitEventLoop();
    if (onIoThread()) {
        closed_itself_ = true;
        return;
    }
    opened_ = false;
    waitForIoThread();
    // The worker's last reports: its errors still count, its states no longer do.
    deliverReports();
    setConnected(false);
    emit need_close();
}

void DebugWayInterface::open()
{
    keepSettings();
    opened_ = true;
    open_generation_.fetch_add(1);
    io_looping_ = true;
    // A new run follows the end of the previous one.
    thread_exits_.load(std::memory_order_acquire);
    if (!io_thread_.start_routine())
        quitEventLoop();
}

void DebugWayInterface::send(QByteArray datas)
{
    if (!onIoThread()) {
        if (DataHub *hub = datahub())
            hub->out_buffer()->appendData(datas);
        return;
    }
    if (worker_)
        worker_->write(datas);
}

bool DebugWayInterface::ioThreadRunning() const
{
    if (io_thread_.isRunning())
        return true;
    std::lock_guard<std::mutex> lock(reports_mutex_);
    return !reports_.empty();
}

void DebugWayInterface::queueReport(Report report)
{
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(reports_mutex_);
        first = reports_.empty();
        reports_.push_back(std::move(report));
    }
    // One call takes all that queued up before it runs.
    if (first)
        QMetaObject::invokeMethod(this, "deliverReports", Qt::QueuedConnection);
}

void DebugWayInterface::deliverReports()
{
    std::deque<Report> reports;
    {
        std::lock_guard<std::mutex> lock(reports_mutex_);
        reports.swap(reports_);
    }
    for (const Report &report : reports) {
        if (!report.error.isEmpty())
            reportError(report.error);
        else if (isCurrentRun(report.run))
            setConnected(report.connected);
    }
}

void DebugWayInterface::setConnected(bool value)
{
    if (connected_ == value)
        return;
    connected_ = value;
    emit connected_changed();
}

void DebugWayInterface::keepSettings()
{
    WorkerFactory factory = workerFactory();
    std::lock_guard<std::mutex> lock(settings_mutex_);
    pending_worker_ = std::move(factory);
}

void DebugWayInterface::quitEventLoop()
{
    // Queued rather than QEventLoop::exit(): exec() forgets an exit requested before
    // it started, and the I/O thread may be just about to enter it.
    std::lock_guard<std::mutex> lock(loop_mutex_);
    if (event_loop_)
        QMetaObject::invokeMethod(event_loop_, "quit", Qt::QueuedConnection);
}

void DebugWayInterface::waitForIoThread()
{
    io_thread_.wait();
    thread_exits_.load(std::memory_order_acquire);
}

void DebugWayInterface::stopThreads()
{
    io_looping_ = false;
    quitEventLoop();
    waitForIoThread();
    // Only now: a tick could otherwise start the file thread again, which would then
    // wait forever for a tick to take its chunk.
    file_abort_ = true;
    file_thread_.wait();
    thread_exits_.load(std::memory_order_acquire);
}

void DebugWayInterface::sent(const QByteArray &datas)
{
    DataHub *hub = datahub();
    if (!hub)
        return;
    hub->set_heart_beat(true);
    if (!hub->out_buffer()->is_sending_file())
        hub->PutSentData(datas);
}

void DebugWayInterface::reportError(const QString &text) const
{
    if (DataHub *hub = datahub())
        hub->PutErrorData(text.toUtf8());
}
void DebugWayInterface::set_timer_ms(int ms)
{
    if (!tick_timer_)
        return;
    if (tick_timer_->interval() != ms) {
        tick_timer_->stop();
        tick_timer_->setTimerType(Qt::PreciseTimer);
        tick_timer_->start(ms);
    }
    tick_interval_ = ms;
}

void DebugWayInterface::sendPending(OutBuffer &buffer)
{
    const QByteArray datas = buffer.OutDatas();
    if (!datas.isEmpty())
        send(datas);
}

void DebugWayInterface::TickTimerOut()
{
    DataHub *hub = datahub();
    if (!hub)
        return;
    OutBuffer &buffer = *hub->out_buffer();
    // Replies wait while a file goes out rather than cut into it.
    if (!buffer.is_sending_file()) {
        for (const QByteArray &reply : hub->auto_reply()->takeDue())
            send(reply);
    }
    if (buffer.repeating()) {
        repeat_seen_ = true;
        // Publishes the command's position, or ends the sequence when it is done.
        if (const std::optional<OutBuffer::RepeatStep> step = buffer.takeRepeatStep()) {
            set_timer_ms(step->interval_ms);
            if (!step->data.isEmpty())
                send(step->data);
        }
    } else if (buffer.is_sending_file()) {
        sendPending(buffer);
        tickFileSend(buffer);
    } else {
        // Until a cancelled file thread ends, what is queued is its last chunk, which
        // it discards: a cancel sends no more of the file.
        if (!file_thread_.isRunning()) {
            file_started_ = false;
            sendPending(buffer);
        }
        // A cancelled send leaves the 10 ms pace behind.
        if (buffer.sending_progress() > 0)
            set_timer_ms(kNormalTickMs);
        // The pace a repeated sequence left behind.
        if (repeat_seen_ != buffer.repeating()) {
            repeat_seen_ = buffer.repeating();
            set_timer_ms(kNormalTickMs);
        }
    }
}

void DebugWayInterface::tickFileSend(OutBuffer &buffer)
{
    if (file_thread_.isRunning())
        return;
    if (file_started_ || buffer.sending_progress() != 0) {
        file_started_ = false;
        set_timer_ms(kNormalTickMs);
        buffer.set_is_sending_file(false);
    } else {
        set_timer_ms(kFileTickMs);
        thread_exits_.load(std::memory_order_acquire);
        file_abort_ = false;
        file_started_ = file_thread_.start_routine();
    }
}
