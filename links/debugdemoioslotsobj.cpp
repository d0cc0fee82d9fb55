/*
 * Produces the demo's bytes on the I/O thread. Each data tick encodes either one waveform sample
 * at the advancing demo time or the next CSV file, and each picture tick sends the next JPEG file
 * as a header followed by its bytes. All of a tick's bytes carry the time the tick began, and each
 * pair of slots differs only in the frame format it passes on.
 */
#include "debugdemoioslotsobj.h"

#include "debugdemo.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator64>

using DemoFrames::Format;

DebugDemoIOSlotsObj::DebugDemoIOSlotsObj(DebugDemo *link) : link_(link) {}

void DebugDemoIOSlotsObj::onTickTimeoutSlot()
{
    link_->TickTimerOut();
}

void DebugDemoIOSlotsObj::readyReadVuraDadizSlot()
{
    dataTick(Format::Binary);
}

void DebugDemoIOSlotsObj::readyReadDureRidivSlot()
{
    dataTick(Format::Text);
}

void DebugDemoIOSlotsObj::readyReadVuraDadizPicSlot()
{
    pictureTick(Format::Binary);
}

void DebugDemoIOSlotsObj::readyReadDureRidivPicSlot()
{
    pictureTick(Format::Text);
}

void DebugDemoIOSlotsObj::dataTick(Format format)
{
    const QDateTime now = QDateTime::currentDateTime();
    DataHub *hub = link_->datahub();
    const DebugDemo::Settings &s = link_->io_settings_;
    QByteArray bytes;
    if (!s.send_csv_list) {
        // Demo time moves by the period rather than the wall clock, and a period below 1 counts as
        // 1, so a late tick does not stretch the waveform.
        elapsed_ms_ += quint64(qMax(1, s.timeout));
        // Only the low 32 bits of the random value are kept.
        const auto random = quint32(QRandomGenerator64::global()->generate());
        bytes = DemoFrames::encodeSample(format, DemoFrames::sampleAt(double(elapsed_ms_) / 1000.0, random));
    } else {
        const QStringList &files = link_->csv_file_list_;
        if (files.isEmpty())
            return;
        // Wraps round after the last file, so with 3 files the order is 0, 1, 2, 0, 1 and so on.
        if (next_csv_ >= files.size())
            next_csv_ = 0;
        QFile file(s.csv_dir + QLatin1Char('/') + files.at(next_csv_++));
        // An unreadable file gives no bytes, so nothing is sent on this tick, but the index has
        // still moved on.
        if (file.open(QIODevice::ReadOnly))
            bytes = DemoFrames::encodeCsv(format, file.readAll());
    }
    if (hub && !bytes.isEmpty())
        hub->PutRawData(bytes.constData(), bytes.size(), now);
}

void DebugDemoIOSlotsObj::pictureTick(Format format)
{
    const QStringList &files = link_->picture_file_list_;
    if (files.isEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    if (next_picture_ >= files.size())
        next_picture_ = 0;
    QFile file(link_->io_settings_.picture_dir + QLatin1Char('/') + files.at(next_picture_++));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray picture = file.readAll();
    DataHub *hub = link_->datahub();
    // An empty picture has no frame: its header alone would read as a sample.
    if (!hub || picture.isEmpty())
        return;
    // The header and the picture go in two calls, header first, with the same timestamp.
    const QByteArray header = DemoFrames::pictureHeader(format, picture.size());
    hub->PutRawData(header.constData(), header.size(), now);
    hub->PutRawData(picture.constData(), picture.size(), now);
}
