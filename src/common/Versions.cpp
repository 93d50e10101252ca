/*
 * Version texts: this build's number, a check and a numeric ordering of release versions, and the
 * running system's platform and kernel version.
 */
#include "common/Versions.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QVersionNumber>

QString App_Version()
{
    return QStringLiteral(R3817_VERSION);
}

bool versionValid(const QString& version)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}(\\.[0-9]{1,9}){0,7}")));
    return form.match(version).hasMatch();
}

int versionCompare(const QString& a, const QString& b)
{
    // normalized() drops trailing zero parts, so 1.2.0 compares equal to 1.2.
    return QVersionNumber::compare(
        QVersionNumber::fromString(a).normalized(), QVersionNumber::fromString(b).normalized());
}

QString Os_Version()
{
    // The kernel's release, "6.1.0-18-amd64", keeps 6.1.0.
    static const QRegularExpression leadingNumbers(QStringLiteral("^\\d+(\\.\\d+){0,2}"));
    // A release that does not start with a digit captures "", giving "2.".
    const QString kernel = leadingNumbers.match(QSysInfo::kernelVersion()).captured(0);
    return QString::number(Os_Platform()) + QLatin1Char('.') + kernel;
}

int Os_Platform()
{
    return 2;
}
