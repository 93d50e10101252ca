/*
 * Finds or creates the local test account and lays out its folders. ensure must come first,
 * because it fills in the uid, gid, home and folder paths that prepare and giveToUser use. prepare
 * registers the account, recreates an empty output folder and hands the whole KRV tree to the
 * account.
 */
#include "printroad/TestAccount.h"

#include "printroad/RoadSupport.h"
#include "support/RegisteredUser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

bool TestAccount::ensure()
{
    if (!getpwnam(name.toLocal8Bit().constData()) && runningAsRoot())
        runProgram(QStringLiteral("useradd"), { QStringLiteral("-m"), name });
    const passwd* entry = getpwnam(name.toLocal8Bit().constData());
    // A uid below 1000 is rejected, for example a system account that has this name.
    if (!entry || entry->pw_uid < 1000)
        return false;
    uid = entry->pw_uid;
    gid = entry->pw_gid;
    home = QString::fromLocal8Bit(entry->pw_dir);
    userFolder = home + QStringLiteral("/KRV/USERS/") + name + u'/';
    outputFolder = userFolder + QStringLiteral("VedIdozad/");
    return QDir(home).exists();
}

bool TestAccount::prepare(const QString& printer)
{
    if (!registerTestUser(userFolder, printer))
        return false;
    // The folder is removed and then recreated, so each test starts with an empty output folder.
    QDir(outputFolder).removeRecursively();
    if (!QDir().mkpath(outputFolder))
        return false;
    giveToUser(home + QStringLiteral("/KRV"));
    return QFile::exists(userFolder + QStringLiteral("R3817.ini"));
}

void TestAccount::giveToUser(const QString& path) const
{
    const auto give = [this](const QString& one) {
        // lchown changes the owner of a symlink itself and leaves its target, possibly outside the
        // tree, untouched.
        [[maybe_unused]] const int ignored = lchown(QFile::encodeName(one).constData(), uid, gid);
    };
    give(path);
    QDirIterator below(
        path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (below.hasNext())
        give(below.next());
}
