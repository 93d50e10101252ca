/*
 * Waits by repeating waitSlice; the slice counts always include one extra slice.
 */
#include "common/Wait.h"

#include <QCoreApplication>
#include <QThread>

int waitMsSlices(int ms)
{
    return ms / 10 + 1;
}

int waitSecSlices(int seconds)
{
    return seconds * 100 + 1;
}

void waitSlice()
{
    QThread::msleep(10);
    // Without an application object there are no events to run, so only the sleep happens.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void Wait_Ms(int ms)
{
    for (int i = waitMsSlices(ms); i > 0; --i)
        waitSlice();
}

void Wait_Sec(int seconds)
{
    for (int i = waitSecSlices(seconds); i > 0; --i)
        waitSlice();
}
