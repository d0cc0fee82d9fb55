/*
 * Each slot passes its call, with nothing added, to the matching handler of the DebugServer link
 * it holds.
 */
#include "debugserverioslotsobj.h"

#include "debugserver.h"

void DebugServerIOSlotsObj::newConnectionSlot()
{
    link_->newConnection();
}

void DebugServerIOSlotsObj::readyReadSlot()
{
    link_->readyRead();
}

void DebugServerIOSlotsObj::disconnectedSlot()
{
    link_->clientDisconnected();
}

void DebugServerIOSlotsObj::onTickTimeoutSlot()
{
    link_->TickTimerOut();
}
