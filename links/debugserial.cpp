/*
 * Lists the serial ports present and builds each opening's worker from a copy of the settings. It
 * keeps the wanted Break, DTR and RTS in step both ways: a setter stores the new value, notifies
 * and posts all three lines to the worker. The worker's notices are queued back to this object,
 * where they update the stored state and notify again, unless they come from an earlier opening.
 */
#include "debugserial.h"

#include "serialsettings.h"

#include <QSerialPortInfo>

DebugSerial::DebugSerial(QObject *parent) : DebugWayInterface(parent) {}

DebugSerial::~DebugSerial()
{
    stopThreads();
}

QStringList DebugSerial::available_ports() const
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    return names;
}

QStringList DebugSerial::ports_infos() const
{
    QStringList infos;
    // Each entry matches available_ports() at the same index only if the port list did not change
    // between the two separate queries.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        infos.append(SerialSettings::portInfo(info.description(), info.manufacturer(), info.serialNumber()));
    return infos;
}

void DebugSerial::follow(LinkWorker *link_worker, unsigned run)
{
    // The cast relies on the worker having come from workerFactory(), which makes only
    // DebugSerialWorker.
    auto *worker = static_cast<DebugSerialWorker *>(link_worker);
    // Every notice of the port is passed on, also one that confirms the wanted state.
    const auto follow = [this, run, worker](void (DebugSerialWorker::*notice)(bool),
                                            bool DebugSerialWorker::Lines::*line,
                                            void (DebugSerial::*changed)()) {
        // Queued, so the stored state is only changed on this object's thread, not the worker's.
        connect(
            worker, notice, this,
            [this, run, line, changed](bool set) {
                // A notice from an earlier opening's worker is dropped, so it cannot overwrite
                // state set since.
                if (!isCurrentRun(run))
                    return;
                // The member pointer picks which of the three lines this notice stores.
                settings_.lines.*line = set;
                emit(this->*changed)();
            },
            Qt::QueuedConnection);
    };
    follow(&DebugSerialWorker::breakEnabledChanged, &DebugSerialWorker::Lines::break_enabled,
           &DebugSerial::break_enabled_changed);
    follow(&DebugSerialWorker::dtrChanged, &DebugSerialWorker::Lines::dtr, &DebugSerial::dtr_changed);
    follow(&DebugSerialWorker::rtsChanged, &DebugSerialWorker::Lines::rts, &DebugSerial::rts_changed);
}

DebugWayInterface::WorkerFactory DebugSerial::workerFactory() const
{
    const DebugSerialWorker::Settings settings = settings_;
    return [settings](DebugWayInterface &link) { return new DebugSerialWorker(link, settings); };
}

void DebugSerial::set_break_enabled(bool value)
{
    settings_.lines.break_enabled = value;
    emit break_enabled_changed();
    // The notice goes out before the port follows, so the panel shows the wanted state at once.
    requestLines();
}

void DebugSerial::set_dtr(bool value)
{
    settings_.lines.dtr = value;
    emit dtr_changed();
    requestLines();
}

void DebugSerial::set_rts(bool value)
{
    settings_.lines.rts = value;
    emit rts_changed();
    requestLines();
}

void DebugSerial::requestLines()
{
    // A worker still to be made takes them with the other settings.
    keepSettings();
    const DebugSerialWorker::Lines &lines = settings_.lines;
    // All three lines are posted together each time, even when only one of them changed.
    postToWorker("applyLines", Q_ARG(bool, lines.break_enabled), Q_ARG(bool, lines.dtr),
                 Q_ARG(bool, lines.rts));
}
