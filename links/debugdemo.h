#pragma once

#include "debugdemoworker.h"
#include "debugwayinterface.h"

#include <QObject>
#include <QString>

// The link that needs no hardware. While open it generates waveforms or replays a
// folder of CSV files, and optionally sends a folder of JPEG pictures, as "DureRidiv"
// text or binary frames, handing them to the data hub as received bytes.
//
// The properties are copied when the link opens, so a change takes effect at the
// next opening.
class DebugDemo : public DebugWayInterface
{
    Q_OBJECT
    Q_PROPERTY(int timeout READ timeout WRITE set_timeout)
    Q_PROPERTY(QString protocal READ protocal WRITE set_protocal)
    Q_PROPERTY(bool send_picture READ send_picture WRITE set_send_picture)
    Q_PROPERTY(QString picture_dir READ picture_dir WRITE set_picture_dir)
    Q_PROPERTY(int picture_timeout READ picture_timeout WRITE set_picture_timeout)
    Q_PROPERTY(bool send_csv_list READ send_csv_list WRITE set_send_csv_list)
    Q_PROPERTY(QString csv_dir READ csv_dir WRITE set_csv_dir)
    Q_PROPERTY(int csv_timeout READ csv_timeout WRITE set_csv_timeout)

public:
    explicit DebugDemo(QObject *parent = nullptr);
    ~DebugDemo() override;

    // Connected at once: there is nothing to wait for.
    void open() override;
    // Nothing to write to: while connected the bytes are only echoed to the console,
    // and otherwise reported as dropped at once.
    void send(QByteArray datas) override;

    int timeout() const { return settings_.timeout; }
    void set_timeout(int value) { settings_.timeout = value; }
    QString protocal() const { return settings_.protocal; }
    void set_protocal(const QString &value) { settings_.protocal = value; }
    bool send_picture() const { return settings_.send_picture; }
    void set_send_picture(bool value) { settings_.send_picture = value; }
    QString picture_dir() const { return settings_.picture_dir; }
    void set_picture_dir(const QString &value) { settings_.picture_dir = value; }
    int picture_timeout() const { return settings_.picture_timeout; }
    void set_picture_timeout(int value) { settings_.picture_timeout = value; }
    bool send_csv_list() const { return settings_.send_csv_list; }
    void set_send_csv_list(bool value) { settings_.send_csv_list = value; }
    QString csv_dir() const { return settings_.csv_dir; }
    void set_csv_dir(const QString &value) { settings_.csv_dir = value; }
    int csv_timeout() const { return settings_.csv_timeout; }
    void set_csv_timeout(int value) { settings_.csv_timeout = value; }

protected:
    WorkerFactory workerFactory() const override;

private:
    DebugDemoWorker::Settings settings_;
};
