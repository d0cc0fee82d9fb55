#pragma once

#include "demoframes.h"
#include "linkworker.h"

#include <QString>
#include <QStringList>

class QTimer;

// The demo link's worker: generates on its timers and hands the bytes to the data hub.
// Each opening has a new worker, which starts the demo time and both file lists from
// the beginning.
class DebugDemoWorker : public LinkWorker
{
    Q_OBJECT

public:
    struct Settings
    {
        int timeout = 5; // ms per waveform sample, also its time step
        QString protocal = QStringLiteral("DureRidiv");
        bool send_picture = false;
        QString picture_dir;
        int picture_timeout = 33;
        bool send_csv_list = false;
        QString csv_dir;
        int csv_timeout = 33;
    };

    DebugDemoWorker(DebugWayInterface &link, const Settings &settings);

    void start() override;
    // Echoes the bytes as sent.
    void write(const QByteArray &datas) override;

private:
    void dataTick(DemoFrames::Format format);
    void pictureTick(DemoFrames::Format format);

    const Settings settings_;
    QTimer *data_timer_;
    QTimer *picture_timer_ = nullptr;
    QStringList csv_file_list_;
    QStringList picture_file_list_;
    quint64 elapsed_ms_ = 0; // advances by exactly one period per data tick
    int next_csv_ = 0;
    int next_picture_ = 0;
};
