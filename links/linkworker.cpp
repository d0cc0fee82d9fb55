/*
 * Shared reporting for a link's worker: state changes and errors leave as signals, and the first
 * failure also closes the owning link.
 */
#include "linkworker.h"

#include "debugwayinterface.h"

void LinkWorker::finish()
{
    stop();
    setConnected(false);
}

DataHub *LinkWorker::hub() const
{
    return link_.datahub();
}

void LinkWorker::setConnected(bool value)
{
    // Setting the same state again emits nothing.
    if (connected_ == value)
        return;
    connected_ = value;
    emit connectedChanged(value);
}

void LinkWorker::reportError(const QString &text)
{
    emit errorReported(text);
}

void LinkWorker::fail(const QString &text)
{
    if (failed_)
        return;
    failed_ = true;
    reportError(text);
    link_.close();
}
