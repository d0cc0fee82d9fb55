/*
 * Each slot hands its call, with its argument unchanged, to the matching handler of the
 * DebugSerial link it was built with, and adds nothing of its own.
 */
#include "debugserialioslotsobj.h"

#include "debugserial.h"

void DebugSerialIOSlotsObj::readyReadSlot()
{
    link_->readyRead();
}

void DebugSerialIOSlotsObj::handleError(QSerialPort::SerialPortError error)
{
    link_->handleError(error);
}

void DebugSerialIOSlotsObj::onTickTimeoutSlot()
{
    link_->TickTimerOut();
}

void DebugSerialIOSlotsObj::applyLinesSlot()
{
    link_->applyLines();
}
