/*
 * Runs the demo on the worker's own timers. start() marks the link connected, picks the frame
 * format from the protocol text, and starts a precise data timer at the waveform or CSV period,
 * plus a picture timer only when pictures are wanted. The file lists are read once at start, so
 * files added later are seen only at the next opening. Each tick builds its bytes and hands them
 * to the data hub, while write() only echoes what it is given as sent.
 */
#include "debugdemoworker.h"

#include "datahub.h"
#include "debugwayinterface.h"
#include "linkslog.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator64>
#include <QTimer>

using DemoFrames::Format;

namespace {

// A zero or negative period would spin the I/O thread without advancing the demo.
int periodMs(int value)
{
    return qMax(1, value);
}

} // namespace

DebugDemoWorker::DebugDemoWorker(DebugWayInterface &link, const Settings &settings)
    : LinkWorker(link), settings_(settings), data_timer_(new QTimer(this))
{
    // Precise timing keeps ticks close to the set period, which can be only a few milliseconds.
    data_timer_->setTimerType(Qt::PreciseTimer);
}

void DebugDemoWorker::start()
{
    const Settings &s = settings_;
    const Format format = DemoFrames::formatFor(s.protocal);
    setConnected(true);

    // The format is captured once, so every tick of this opening uses the same one.
    connect(data_timer_, &QTimer::timeout, this, [this, format] { dataTick(format); });
    if (!s.send_csv_list) {
        data_timer_->start(periodMs(s.timeout));
    } else {
        data_timer_->start(periodMs(s.csv_timeout));
        csv_file_list_ = DemoFrames::listFiles(s.csv_dir, QStringLiteral("*.csv"));
        qCDebug(lcLinks) << "csv_file_list:" << csv_file_list_.size();
    }

    if (s.send_picture) {
        // Made only when pictures are wanted; otherwise picture_timer_ stays null.
        picture_timer_ = new QTimer(this);
        connect(picture_timer_, &QTimer::timeout, this, [this, format] { pictureTick(format); });
        picture_timer_->start(periodMs(s.picture_timeout));
        picture_file_list_ = DemoFrames::listFiles(s.picture_dir, QStringLiteral("*.jpg"));
        qCDebug(lcLinks) << "jpg_file_list:" << picture_file_list_.size();
    }
}

void DebugDemoWorker::write(const QByteArray &datas)
{
    link().sent(datas);
}

void DebugDemoWorker::dataTick(Format format)
{
    const QDateTime now = QDateTime::currentDateTime();
    const Settings &s = settings_;
    QByteArray bytes;
    if (!s.send_csv_list) {
        // At a 5 ms period the third tick samples at 0.015 s, however late it fires.
        elapsed_ms_ += quint64(periodMs(s.timeout));
        const auto random = quint32(QRandomGenerator64::global()->generate());
        bytes = DemoFrames::encodeSample(format, DemoFrames::sampleAt(double(elapsed_ms_) / 1000.0, random));
    } else {
        if (csv_file_list_.isEmpty())
            return;
        // Wraps round after the last file, so the list repeats in a loop.
        if (next_csv_ >= csv_file_list_.size())
            next_csv_ = 0;
        QFile file(s.csv_dir + QLatin1Char('/') + csv_file_list_.at(next_csv_++));
        if (file.open(QIODevice::ReadOnly))
            bytes = DemoFrames::encodeCsv(format, file.readAll());
    }
    DataHub *hub = this->hub();
    if (hub && !bytes.isEmpty())
        hub->PutRawData(bytes.constData(), bytes.size(), now);
}

void DebugDemoWorker::pictureTick(Format format)
{
    if (picture_file_list_.isEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    if (next_picture_ >= picture_file_list_.size())
        next_picture_ = 0;
    // The index advances before the open is tried, so an unreadable file is skipped on the next
    // tick, not retried.
    QFile file(settings_.picture_dir + QLatin1Char('/') + picture_file_list_.at(next_picture_++));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray picture = file.readAll();
    DataHub *hub = this->hub();
    // An empty picture has no frame: its header alone would read as a sample.
    if (!hub || picture.isEmpty())
        return;
    const QByteArray header = DemoFrames::pictureHeader(format, picture.size());
    // Header first and then the picture, in two calls with the same timestamp.
    hub->PutRawData(header.constData(), header.size(), now);
    hub->PutRawData(picture.constData(), picture.size(), now);
}
