#pragma once

#include "datahub.h"
#include "debugwayinterface.h"
#include "textedithost.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// What the tests of the real links share: a hub with a real engine, the console as
// the documents see it, free ports, a pseudo-terminal pair from socat, and a loop that
// opens and closes a link while its peer keeps working.
namespace LinkKit {

// Milliseconds for anything that crosses threads or the network; sanitizers and a
// busy machine stretch them, so they are limits, not expectations.
constexpr int kLong = 30000;

// Points HOME at `home` and the engine loader at the run tree of the build.
bool prepareEnvironment(const QTemporaryDir &home);

// Selects the engine named `name` among the plug-ins of the run tree.
bool selectEngine(DataHub &hub, const QString &name);

// A port nothing is bound to just now on the loopback interface.
quint16 freePort(QAbstractSocket::SocketType type);

// Oldest first: `count` values of channel `line` from the newest end of the store.
QVector<float> newestValues(DataHub &hub, int line, int count);

// Counts a signal's emissions on whichever thread they happen, counting on the thread
// that made the counter (so a count read right after an emission elsewhere may still
// be behind: compare with QTRY_COMPARE).
class EmitCount
{
public:
    template <typename Object, typename Signal> EmitCount(Object *object, Signal signal)
    {
        QObject::connect(
            object, signal, &receiver_, [this] { ++count_; }, Qt::QueuedConnection);
    }
    int count() const { return count_; }

private:
    QObject receiver_;
    int count_ = 0;
};

// The text console rendered into a real text area.
class Console
{
public:
    explicit Console(DataHub &hub);
    QString text();
    int count(const QString &needle) { return text().count(needle); }

private:
    DataHub &hub_;
    TextEditHost host_;
};

// Two connected pseudo-terminals made by socat: the link opens linkEnd(), the test
// talks through peerEnd(), a raw non-blocking descriptor.
class PtyPair
{
public:
    PtyPair() = default;
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool start();
    // Ends socat, as if the device were unplugged.
    void stop();
    QString linkEnd() const { return dir_.filePath(name_ + QLatin1Char('A')); }
    // Open once started; -1 before.
    int peerEnd() const { return peer_fd_; }
    // Writes as much of `bytes` as the terminal takes now; the count written.
    int write(const QByteArray &bytes);
    // Everything that has arrived so far.
    QByteArray readAll();

private:
    QTemporaryDir dir_;
    QString name_;
    QProcess socat_;
    int peer_fd_ = -1;
};

enum class Traffic
{
    Idle,
    Flowing,
    FileSending
};

// Opens and closes `link` `times` times. Each opening waits until `ready` holds and,
// for Flowing, until the store has received a sample since that opening; every other
// closing waits for the I/O thread to end, the rest open again at once. FileSending
// keeps a file send going throughout, starting a new one whenever one ends. Gives ""
// or what went wrong.
QString openCloseCycles(DebugWayInterface &link, DataHub &hub, int times, Traffic traffic,
                        const std::function<bool()> &ready);

} // namespace LinkKit

Q_DECLARE_METATYPE(LinkKit::Traffic)
