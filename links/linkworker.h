#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class DataHub;
class DebugWayInterface;

// The part of a link that lives on the link's I/O thread for one opening: the device,
// its timers and whatever it reads, built from the settings copied when the link
// opened. It is made, used and deleted on that thread only, and reports back to the
// link's GUI-thread side through queued signals.
class LinkWorker : public QObject
{
    Q_OBJECT

public:
    explicit LinkWorker(DebugWayInterface &link) : link_(link) {}

    // Right after the worker is made: opens the device.
    virtual void start() = 0;
    // From the tick: writes the bytes to the device.
    virtual void write(const QByteArray &datas) = 0;
    // Right before the worker is deleted: closes the device and reports it closed.
    void finish();

    bool connected() const { return connected_; }

signals:
    void connectedChanged(bool connected);
    // A line for the console's error view.
    void errorReported(const QString &text);

protected:
    // Closes the device; whatever closing on purpose reports is not news.
    virtual void stop() {}

    DebugWayInterface &link() const { return link_; }
    DataHub *hub() const;
    void setConnected(bool value);
    void reportError(const QString &text);
    // The first failure of an opening is reported and ends it; what follows from it
    // is not news.
    void fail(const QString &text);
    // A port number out of range would otherwise be cut to 16 bits and reach, or listen
    // as, another service.
    static bool validPort(int port) { return port >= 0 && port <= 65535; }

private:
    DebugWayInterface &link_;
    bool connected_ = false;
    bool failed_ = false;
};
