/*
 * Fills and queries a Services record. identifyFromExecutable sets the name and folders from the
 * running binary, and the folder accessors forward to the UserFolders when one is set. Each role
 * test upper-cases the executable's base name and looks for it among fixed program names, so the
 * role follows the file's name.
 */
#include "common/Services.h"

#include "common/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

bool runsAs(const Services& services, const QStringList& names)
{
    // Only the base name is upper-cased, so the listed names must be written in upper case to
    // match.
    return names.contains(services.exeBaseName.toUpper());
}

} // namespace

void Services::identifyFromExecutable(const QString& krvRoot)
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    exeBaseName = exe.completeBaseName();
    const QFileInfo folder(exe.absolutePath());
    exeFolder = folder.absoluteFilePath();
    programFolder = folder.isWritable() ? folder.absoluteFilePath() : QDir(krvRoot).filePath(exeBaseName);
    QDir().mkpath(programFolder);
}

QString Services::userFolder() const
{
    return folders ? folders->userFolder() : QString();
}

QString Services::outputFolder() const
{
    return folders ? folders->outputFolder() : QString();
}

bool Services::registersIdentity() const
{
    return runsAs(*this, { QStringLiteral("U3310") });
}

bool Services::removesGoMarker() const
{
    return runsAs(*this, { QStringLiteral("J6475") });
}

bool Services::startFailuresPass() const
{
    return runsAs(*this, { QStringLiteral("Q1840"), QStringLiteral("Q1851"), QStringLiteral("Q1872") });
}
