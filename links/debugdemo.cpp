#include "debugdemo.h"

#include "debugdemoioslotsobj.h"
#include "demoframes.h"
#include "linkslog.h"

#include <QTimer>

namespace {

// A zero or negative period would spin the I/O thread without advancing the demo.
int periodMs(int value)
{
    return qMax(1, value);
}

} // namespace

DebugDemo::DebugDemo(QObject *parent) : QObject(parent) {}

DebugDemo::~DebugDemo()
{
    stopThreads();
}

void DebugDemo::initialization()
{
    DebugWayInterface::initialization();
    {
        std::lock_guard<std::mutex> lock(settings_mutex_);
        io_settings_ = settings_;
    }
    const Settings &s = io_settings_;
    const bool text = DemoFrames::formatFor(s.protocal) == DemoFrames::Format::Text;

    companion_ = new DebugDemoIOSlotsObj(this);
    QObject::connect(tickTimer(), &QTimer::timeout, companion_, &DebugDemoIOSlotsObj::onTickTimeoutSlot);

    data_timer_ = new QTimer;
    QObject::connect(data_timer_, &QTimer::timeout, companion_,
                     text ? &DebugDemoIOSlotsObj::readyReadDureRidivSlot
                          : &DebugDemoIOSlotsObj::readyReadVuraDadizSlot);
    data_timer_->setTimerType(Qt::PreciseTimer);
    if (!s.send_csv_list) {
        data_timer_->start(periodMs(s.timeout));
    } else {
        data_timer_->start(periodMs(s.csv_timeout));
        csv_file_list_ = DemoFrames::listFiles(s.csv_dir, QStringLiteral("*.csv"));
        qCDebug(lcLinks) << "csv_file_list:" << csv_file_list_.size();
    }

    if (s.send_picture) {
        picture_timer_ = new QTimer;
        QObject::connect(picture_timer_, &QTimer::timeout, companion_,
                         text ? &DebugDemoIOSlotsObj::readyReadDureRidivPicSlot
                              : &DebugDemoIOSlotsObj::readyReadVuraDadizPicSlot);
        picture_timer_->start(periodMs(s.picture_timeout));
        picture_file_list_ = DemoFrames::listFiles(s.picture_dir, QStringLiteral("*.jpg"));
        qCDebug(lcLinks) << "jpg_file_list:" << picture_file_list_.size();
    }
}

void DebugDemo::deinitialization()
{
    DebugWayInterface::deinitialization();
    delete companion_;
    companion_ = nullptr;
    data_timer_->stop();
    delete data_timer_;
    data_timer_ = nullptr;
    if (picture_timer_) {
        picture_timer_->stop();
        delete picture_timer_;
        picture_timer_ = nullptr;
    }
    csv_file_list_.clear();
    picture_file_list_.clear();
}

void DebugDemo::open()
{
    DebugWayInterface::open();
    setConnected(true);
    emit connected_changed();
}

void DebugDemo::close()
{
    DebugWayInterface::close();
    setConnected(false);
    emit connected_changed();
}

void DebugDemo::send(QByteArray datas)
{
    if (connected()) {
        sent(datas);
        return;
    }
    if (DataHub *hub = datahub())
        hub->PutErrorData(QStringLiteral("DebugDemo - Socket unconnected.").toUtf8());
}
