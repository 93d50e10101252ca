// What R3817 makes in a user's own part of the folder tree is that user's
// alone, whatever the umask of the session or shell it runs from; a run as
// root never writes through a link into another user's folder.

#include "platform/CodePage932.h"
#include "printroad/PrintRoad.h"
#include "printroad/RoadSupport.h"
#include "printroad/SessionAgent.h"
#include "support/RegisteredUser.h"
#include "support/Samples.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <cups/ipp.h>

#include <memory>

#include <sys/stat.h>

namespace {

const QFile::Permissions kOpenFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

mode_t modeOf(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Everything below the folder, folders included.
QSet<QString> entriesBelow(const QString& folder)
{
    QSet<QString> entries;
    QDirIterator below(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (below.hasNext())
        entries << below.next();
    return entries;
}

class OwnerOnly : public TwoAccountRoad {
protected:
    void SetUp() override
    {
        TwoAccountRoad::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A tree every local user may walk through, as on a shared machine:
        // only the modes of what R3817 makes keep the other user out.
        for (const QString& folder : { account.home, account.home + QStringLiteral("/KRV"),
                 account.home + QStringLiteral("/KRV/USERS"), account.userFolder, account.outputFolder })
            QFile::setPermissions(folder, kOpenFolder);
        before = entriesBelow(account.userFolder);
    }

    void TearDown() override
    {
        SessionAgent::stop(agent.get());
        session.reset();
        PrintRoad::TearDown();
    }

    // Each file and folder R3817 made in the user's part since SetUp is
    // owner-only, and the other account can read none of them.
    void expectMadeOwnerOnly(int atLeast)
    {
        const QSet<QString> made = entriesBelow(account.userFolder) - before;
        EXPECT_GE(made.size(), atLeast);
        for (const QString& entry : made) {
            SCOPED_TRACE(entry.toStdString());
            const bool folder = QFileInfo(entry).isDir();
            EXPECT_EQ(modeOf(entry), folder ? 0700u : 0600u);
            EXPECT_EQ(QFileInfo(entry).ownerId(), account.uid);
            if (!folder) {
                EXPECT_NE(asUser(peer, QStringLiteral("head"), { QStringLiteral("-c1"), entry }).exitCode, 0);
            }
        }
    }

    QSet<QString> before;
    std::unique_ptr<SessionAgent> session;
    std::unique_ptr<QProcess> agent;
};

// The session's umask is 022; the capture file asks for batch mode, so that
// R3817 ends without its window, and names a target in a folder not yet made.
TEST_F(OwnerOnly, APrintThroughTheSessionAgentLeavesOnlyOwnerOnlyFiles)
{
    const mode_t old = ::umask(022);
    session = std::make_unique<SessionAgent>(account);
    ASSERT_TRUE(session->prepare());
    agent = session->start();
    ::umask(old);
    ASSERT_TRUE(session->waitForSocket());
    const QString target = account.outputFolder + QStringLiteral("made/Agent_Result.PDF");
    const QString captureFile = account.outputFolder + QStringLiteral("PRINT.WTR");
    ASSERT_TRUE(writeBytes(captureFile, target.toUtf8() + "\nBAT\nPDF\n"));
    account.giveToUser(captureFile);
    before << captureFile;

    const int job = lp(workFile(QStringLiteral("agent.ps"), pagesPs(595, 842, 2)), QStringLiteral("Agent Modes"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(jobState(job), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(pdfPageWidths(target).size(), 2);
    // The folder, the result and the stored job at least.
    expectMadeOwnerOnly(3);
}

// A run from a shell with umask 022 makes the output folder itself.
TEST_F(OwnerOnly, ARunFromAShellLeavesOnlyOwnerOnlyFilesAndFolders)
{
    ASSERT_TRUE(QDir(account.outputFolder).removeRecursively());
    before = entriesBelow(account.userFolder);
    const QString job = workFile(QStringLiteral("shell.ps"), pagesPs(595, 842, 1, "Shell Modes"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : { "KRV_ROOT", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(variable));
    const Ran ran = runProgram(QStringLiteral("runuser"),
        { QStringLiteral("-u"), account.name, QStringLiteral("--"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
            QStringLiteral("umask 022 && exec \"$0\""), QStringLiteral(R3817_BIN "/R3817") },
        environment, job);
    EXPECT_EQ(ran.exitCode, 0) << ran.standardError.toStdString();
    EXPECT_EQ(pdfPageWidths(account.outputFolder + QStringLiteral("Shell_Modes.PDF")).size(), 1);
    EXPECT_TRUE(QFile::exists(account.outputFolder + QStringLiteral("Shell_Modes.PS")));
    expectMadeOwnerOnly(3);
}

// Root's output folder is a link into the other account's output folder:
// the job is refused and kept in root's own folder, with the reason on
// standard error and in the error log there.
TEST_F(OwnerOnly, RootNeverWritesThroughALinkIntoAnotherUsersFolder)
{
    const QString root = work.filePath(QStringLiteral("krv/"));
    const QString rootFolder = root + QStringLiteral("USERS/root/");
    ASSERT_TRUE(registerTestUser(rootFolder, queue));
    ASSERT_TRUE(QFile::link(peer.outputFolder, rootFolder + QStringLiteral("VedIdozad")));
    const QSet<QString> peersBefore = entriesBelow(peer.outputFolder);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("KRV_ROOT"), root);
    const QString job = workFile(QStringLiteral("root.ps"), pagesPs(595, 842, 1, "Root Job"));
    const Ran ran = runProgram(QStringLiteral(R3817_BIN "/R3817"), {}, environment, job);

    const QString reason = QStringLiteral("他のユーザーのフォルダへのリンク");
    EXPECT_NE(ran.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(ran.standardError).contains(reason)) << ran.standardError.toStdString();
    EXPECT_EQ(entriesBelow(peer.outputFolder), peersBefore);
    EXPECT_TRUE(readBytes(rootFolder + QStringLiteral("R3817.ERR")).contains(Cp932::encode(reason)));
    EXPECT_FALSE(QDir(rootFolder).entryList({ QStringLiteral("R3817-*.PS") }, QDir::Files).isEmpty())
        << "the job is kept";
}

} // namespace
