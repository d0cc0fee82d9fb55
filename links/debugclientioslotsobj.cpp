/*
 * Forwards each socket signal and tick received on the I/O thread to the matching method of the
 * link, one call per slot, adding nothing.
 */
#include "debugclientioslotsobj.h"

#include "debugclient.h"

void DebugClientIOSlotsObj::connectedSlot()
{
    link_->connectedToServer();
}

void DebugClientIOSlotsObj::disconnectedSlot()
{
    link_->disconnectedFromServer();
}

void DebugClientIOSlotsObj::readyReadSlot()
{
    link_->readyRead();
}

void DebugClientIOSlotsObj::handleError(QAbstractSocket::SocketError error)
{
    link_->handleError(error);
}

void DebugClientIOSlotsObj::onTickTimeoutSlot()
{
    link_->TickTimerOut();
}
