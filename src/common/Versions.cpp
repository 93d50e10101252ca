#include "common/Versions.h"

#include <QRegularExpression>

#include <sys/utsname.h>

QString App_Version()
{
    return QStringLiteral(R3817_VERSION);
}

QString Os_Version()
{
    QString kernel;
    utsname names {};
    if (uname(&names) == 0) {
        // "6.1.0-18-amd64" keeps 6.1.0.
        static const QRegularExpression leadingNumbers(QStringLiteral("^\\d+(\\.\\d+){0,2}"));
        kernel = leadingNumbers.match(QString::fromLatin1(names.release)).captured(0);
    }
    return QString::number(Os_Platform()) + QLatin1Char('.') + kernel;
}

int Os_Platform()
{
    return 2;
}
