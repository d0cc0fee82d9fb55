#pragma once

#include "datahub.h"
#include "debugwayinterface.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <mutex>

class DebugDemoIOSlotsObj;
class QTimer;

// The link that needs no hardware. While open it generates waveforms or replays a
// folder of CSV files, and optionally sends a folder of JPEG pictures, as "DureRidiv"
// text or binary frames, handing them to the data hub as received bytes.
//
// The properties are written on the GUI thread; the I/O thread copies them once, in
// initialization(), so a change takes effect at the next opening.
class DebugDemo : public QObject, public DebugWayInterface
{
    Q_OBJECT
    Q_PROPERTY(DataHub *datahub READ datahub WRITE set_datahub)
    Q_PROPERTY(bool connected READ connected NOTIFY connected_changed)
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

    void initialization() override;
    void deinitialization() override;
    void io_loop() override {}
    Q_INVOKABLE void open() override;
    Q_INVOKABLE void close() override;
    // Nothing to write to: while connected the bytes are only echoed to the console.
    Q_INVOKABLE void send(QByteArray datas) override;

    int timeout() const { return get(&Settings::timeout); }
    void set_timeout(int value) { set(&Settings::timeout, value); }
    QString protocal() const { return get(&Settings::protocal); }
    void set_protocal(const QString &value) { set(&Settings::protocal, value); }
    bool send_picture() const { return get(&Settings::send_picture); }
    void set_send_picture(bool value) { set(&Settings::send_picture, value); }
    QString picture_dir() const { return get(&Settings::picture_dir); }
    void set_picture_dir(const QString &value) { set(&Settings::picture_dir, value); }
    int picture_timeout() const { return get(&Settings::picture_timeout); }
    void set_picture_timeout(int value) { set(&Settings::picture_timeout, value); }
    bool send_csv_list() const { return get(&Settings::send_csv_list); }
    void set_send_csv_list(bool value) { set(&Settings::send_csv_list, value); }
    QString csv_dir() const { return get(&Settings::csv_dir); }
    void set_csv_dir(const QString &value) { set(&Settings::csv_dir, value); }
    int csv_timeout() const { return get(&Settings::csv_timeout); }
    void set_csv_timeout(int value) { set(&Settings::csv_timeout, value); }

signals:
    void connected_changed();

private:
    friend class DebugDemoIOSlotsObj;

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

    template <typename T> T get(T Settings::*field) const
    {
        std::lock_guard<std::mutex> lock(settings_mutex_);
        return settings_.*field;
    }
    template <typename T> void set(T Settings::*field, const T &value)
    {
        std::lock_guard<std::mutex> lock(settings_mutex_);
        settings_.*field = value;
    }

    mutable std::mutex settings_mutex_;
    Settings settings_;

    // I/O thread only, for the life of the thread.
    Settings io_settings_;
    DebugDemoIOSlotsObj *companion_ = nullptr;
    QTimer *data_timer_ = nullptr;
    QTimer *picture_timer_ = nullptr;
    QStringList csv_file_list_;
    QStringList picture_file_list_;
};
