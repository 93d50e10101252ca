#include "common/Wait.h"

#include <QCoreApplication>
#include <QThread>

int Wait_MsSlices(int ms)
{
    return ms / 10 + 1;
}

int Wait_SecSlices(int seconds)
{
    return seconds * 100 + 1;
}

void Wait_Slice()
{
    QThread::msleep(10);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void Wait_Ms(int ms)
{
    for (int i = Wait_MsSlices(ms); i > 0; --i)
        Wait_Slice();
}

void Wait_Sec(int seconds)
{
    for (int i = Wait_SecSlices(seconds); i > 0; --i)
        Wait_Slice();
}
