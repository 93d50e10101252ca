/*
 * Checks the mode bits of the files and folders the program creates under a umask of 022. Inside
 * the user's part of the KRV_ROOT tree, new folders are expected at 0700 and new files at 0600.
 * Elsewhere the umask gives 0755 and 0644. The fixture points KRV_ROOT at the test's folder and
 * sets the umask before any test body runs. A table of writer lambdas lets one loop drive every
 * way of making a file through the same two checks. Further tests cover a root reached through a
 * link, folders that already exist, a final symbolic link at the target, and a link into a folder
 * that belongs to another id.
 */
#include "common/NewFiles.h"
#include "common/Services.h"

#include "common/ErrorReport.h"
#include "common/FileCopy.h"
#include "common/FileSystem.h"
#include "common/KrvRoot.h"
#include "common/PendingOutput.h"
#include "common/WholeFile.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The process's umask for the life of the object.
class ScopedUmask {
public:
    // ::umask returns the mask it replaces, so keeping its result in old_ lets the destructor put
    // it back. The given mask is in force from construction on.
    explicit ScopedUmask(mode_t mask)
        : old_(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(old_); }
    // Copying is deleted so that two objects never restore the same saved mask. A second restore
    // would put back a stale mask after the first one had already done so.
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

// Returns the permission bits of path, masked with 07777 so that the file-type bits drop out and
// 0644 compares directly. lstat describes a link itself, not its target. The value 0 stands for a
// path that cannot be examined, and no expected mode equals it.
mode_t modeOf(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A shared folder tree in the test's folder, under the umask most sessions
// have; `part` is the user's own part of it, `shared` a folder of the tree
// outside it and `elsewhere` a folder outside the tree.
class NewFilesTest : public TestServices {
protected:
    // env.set runs before part and shared are looked up, so that both fall under the test's KRV
    // folder. elsewhere is narrowed to 0700 before the writers use it as their scratch folder.
    NewFilesTest()
    {
        env.set("KRV_ROOT", QFile::encodeName(path(QStringLiteral("KRV"))));
        part = krvUserFolder(session.loginName());
        shared = Krv_Root() + QStringLiteral("GS/");
        elsewhere = path(QStringLiteral("elsewhere/"));
        QDir().mkpath(elsewhere);
        QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    ScopedEnv env;
    // Members are built before the constructor body runs, so the 022 umask is already in force
    // when elsewhere is made. The old mask comes back when the fixture is destroyed.
    ScopedUmask mask { 022 };
    QString part;
    QString shared;
    QString elsewhere;
};

// Every way R3817 makes a file, as the table of writers calls them.
const struct {
    const char* name;
    // write receives the target file and a scratch folder. Only the copy writer uses the scratch
    // folder, for its source file.
    std::function<void(const Services& services, const QString& file, const QString& scratch)> write;
} kWriters[] = {
    { "whole file",
        [](const Services& services, const QString& file, const QString&) {
            FileSave_BUF(services, QStringLiteral("text"), file);
        } },
    { "log line",
        [](const Services&, const QString& file, const QString&) { Log_Line_Add(file, QStringLiteral("line")); } },
    { "tool output",
        [](const Services&, const QString& file, const QString&) {
            PendingOutput output(file);
            output.produce([](const QString& temporary) {
                QFile written(temporary);
                written.open(QIODevice::WriteOnly);
                written.write("%PDF-1.4");
                // An empty Failure counts as success, so produce goes on to put the temporary in
                // place under file.
                return Steps::Failure {};
            });
        } },
    { "output a tool made anew",
        [](const Services&, const QString& file, const QString&) {
            PendingOutput output(file);
            output.produce([](const QString& temporary) {
                // Removing whatever sits at the temporary path first means this writer creates the
                // file afresh, as a tool that deletes and rewrites its output would.
                QFile::remove(temporary);
                QFile written(temporary);
                written.open(QIODevice::WriteOnly);
                written.write("%PDF-1.4");
                return Steps::Failure {};
            });
        } },
    { "copy",
        [](const Services& services, const QString& file, const QString& scratch) {
            const QString source = scratch + QStringLiteral("source.txt");
            QFile made(source);
            made.open(QIODevice::WriteOnly);
            made.write("readable by all");
            made.close();
            // The source is given 0644, so the expected 0600 inside the user's part shows that the
            // copy does not carry the source's mode over.
            QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            File_cpy2(services, source, file);
        } },
};

} // namespace

TEST_F(NewFilesTest, InsideTheUsersPartFilesAndFoldersAreOwnerOnlyElsewhereTheUmaskDecides)
{
    // Dir_Make creates the missing chain down to new. The checks that follow expect USERS, above
    // the user's part, at 0755, and the user's folder and each folder below it at 0700.
    Dir_Make(part + QStringLiteral("VedIdozad/new"));
    EXPECT_EQ(modeOf(Krv_Root() + QStringLiteral("USERS")), 0755u) << "the shared part of the tree";
    EXPECT_EQ(modeOf(part), 0700u);
    EXPECT_EQ(modeOf(part + QStringLiteral("VedIdozad")), 0700u);
    EXPECT_EQ(modeOf(part + QStringLiteral("VedIdozad/new")), 0700u);
    Dir_Make(shared + QStringLiteral("sub"));
    EXPECT_EQ(modeOf(shared + QStringLiteral("sub")), 0755u);

    // Each writer writes once inside the user's part and once in shared. The file names are the
    // writer names, so each pass makes distinct files.
    for (const auto& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        const QString inside = part + QStringLiteral("VedIdozad/new/") + QString::fromLatin1(writer.name);
        writer.write(services, inside, elsewhere);
        EXPECT_EQ(modeOf(inside), 0600u);
        const QString outside = shared + QString::fromLatin1(writer.name);
        writer.write(services, outside, elsewhere);
        EXPECT_EQ(modeOf(outside), 0644u);
    }
    // ownerOnlyPlace is expected to resolve "." and ".." first, so a/../b still lies inside part.
    // A sibling whose name merely starts with the same text does not: chopping the trailing slash
    // and adding -other gives a folder like USERS/name-other. A path that climbs out with ../ is
    // outside too.
    EXPECT_TRUE(ownerOnlyPlace(part));
    EXPECT_TRUE(ownerOnlyPlace(part + QStringLiteral("a/../b")));
    EXPECT_FALSE(ownerOnlyPlace(part.chopped(1) + QStringLiteral("-other/file")));
    EXPECT_FALSE(ownerOnlyPlace(part + QStringLiteral("../other/file")));
}

// A user part reached through a link (a root given as a link) is the same part.
TEST_F(NewFilesTest, AUserPartReachedThroughALinkIsOwnerOnlyToo)
{
    // part is made with mkpath rather than Dir_Make. The file saved through the link
    // elsewhere/tree, which leads to KRV, must still come out at 0600.
    QDir().mkpath(part);
    const QString linked = elsewhere + QStringLiteral("tree");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("KRV")), linked));
    const QString file = linked + QStringLiteral("/USERS/") + session.loginName() + QStringLiteral("/R3817.ini");
    FileSave_BUF(services, QStringLiteral("x"), file);
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(NewFilesTest, FoldersThatExistKeepTheirMode)
{
    QDir().mkpath(part + QStringLiteral("VedIdozad"));
    // part is widened to 0755 after it exists. Dir_Make must leave both existing folders at 0755
    // and give only the new sub the owner-only mode.
    QFile::setPermissions(part,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther);
    Dir_Make(part + QStringLiteral("VedIdozad/sub"));
    EXPECT_EQ(modeOf(part), 0755u);
    EXPECT_EQ(modeOf(part + QStringLiteral("VedIdozad")), 0755u);
    EXPECT_EQ(modeOf(part + QStringLiteral("VedIdozad/sub")), 0700u);
}

TEST_F(NewFilesTest, NoFileIsOpenedThroughAFinalSymbolicLink)
{
    Dir_Make(part);
    const QString victim = writeFile(QStringLiteral("elsewhere/victim.txt"), "kept");
    const QString link = part + QStringLiteral("R3817.ERR");
    ASSERT_TRUE(QFile::link(victim, link));

    // The expected errno is ELOOP, and the linked-to file must keep its text, so appending through
    // the link is refused rather than followed.
    EXPECT_EQ(openForWriting(link, O_APPEND), -1);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_FALSE(Log_Line_Add(link, QStringLiteral("appended")));
    EXPECT_EQ(readFile(victim), "kept");
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A whole-file save replaces the link by a file of its own.
    EXPECT_EQ(FileSave_BUF(services, QStringLiteral("saved"), link), 0);
    EXPECT_EQ(readFile(victim), "kept");
    // The save replaces the link itself: afterwards the path names a regular 0600 file, while the
    // linked-to file still reads "kept".
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(modeOf(link), 0600u);
}

// Root's output folder a link into a folder of another user: nothing is
// made there, neither a folder nor a file, and the error log goes elsewhere.
TEST_F(NewFilesTest, NothingIsWrittenThroughALinkIntoAFolderOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const QString theirs = path(QStringLiteral("theirs"));
    QDir().mkpath(theirs);
    // theirs is handed to uid and gid 65534, so it belongs neither to the test's user nor to the
    // tree.
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    Dir_Make(part);
    const QString output = part + QStringLiteral("VedIdozad");
    ASSERT_TRUE(QFile::link(theirs, output));

    // foreignLinkFolder is expected to hold for the link and for any path below it, even paths
    // that do not exist. It is not expected to hold for the folder named directly, or for the
    // user's part.
    EXPECT_TRUE(foreignLinkFolder(output));
    EXPECT_TRUE(foreignLinkFolder(output + QStringLiteral("/missing/deeper")));
    EXPECT_FALSE(foreignLinkFolder(theirs)) << "named without a link";
    EXPECT_FALSE(foreignLinkFolder(part));
    // Dir_Make, openForWriting and FileSave_BUF are all pointed through the link. The final
    // emptiness check on theirs shows that none of them made anything there.
    Dir_Make(output + QStringLiteral("/sub"));
    EXPECT_EQ(openForWriting(output + QStringLiteral("/result.PDF"), O_TRUNC), -1);
    EXPECT_NE(FileSave_BUF(services, QStringLiteral("count"), output + QStringLiteral("/mp.cnt")), 0);
    // With the output folder set to the link, Err_Log must still record the message. The check
    // shows the message lands in R3817.ERR in the user's part instead.
    folders.output = output + u'/';
    folders.user = part;
    Err_Log(services, QStringLiteral("refused"));
    EXPECT_TRUE(QDir(theirs).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(readFile(part + QStringLiteral("R3817.ERR")).contains("refused"));
}
