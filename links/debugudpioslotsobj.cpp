/*
 * Forwards the socket's connected and disconnected notices as setLinkConnected(true) and
 * setLinkConnected(false), and passes every other slot unchanged to the matching handler of the
 * DebugUDP link it holds.
 */
#include "debugudpioslotsobj.h"

#include "debugudp.h"

void DebugUDPIOSlotsObj::connectedSlot()
{
    link_->setLinkConnected(true);
}

void DebugUDPIOSlotsObj::disconnectedSlot()
{
    link_->setLinkConnected(false);
}

void DebugUDPIOSlotsObj::readyReadSlot()
{
    link_->readyRead();
}

void DebugUDPIOSlotsObj::handleError(QAbstractSocket::SocketError error)
{
    link_->handleError(error);
}

void DebugUDPIOSlotsObj::onTickTimeoutSlot()
{
    link_->TickTimerOut();
}
