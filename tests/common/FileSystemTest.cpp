/*
 * Tests the file helpers Existfile, Existdir, Dir_Make, File_del, File_List, File_max,
 * File_Rename, File_Len, File_Kill and File_Time_Copy against one fixture folder. The folder holds
 * a TIFF file, a hidden file, a file without extension, a read-only file and a folder named like a
 * file. Each test checks both the answered number and what is left on disk, so a helper that
 * reaches folders or hidden files shows up. File_del, File_List and File_max take the services,
 * and tests check that no box was shown.
 */
#include "common/FileSystem.h"

#include "common/FileStamp.h"
#include "support/TestServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// An output folder with a TIFF file, a hidden file, a file without extension,
// a read-only file, and a folder whose name looks like a file's.
class FileSystemTest : public TestServices {
protected:
    FileSystemTest()
    {
        writeFile(QStringLiteral("out/a.tif"), "tiff");
        writeFile(QStringLiteral("out/.hidden.txt"), "hidden");
        writeFile(QStringLiteral("out/README"), "readme");
        writeFile(QStringLiteral("out/locked.txt"), "locked");
        // Owner-read only; deleting it still works because deletion depends on the folder's
        // permissions.
        QFile::setPermissions(path(QStringLiteral("out/locked.txt")), QFileDevice::ReadOwner);
        writeFile(QStringLiteral("out/sub.d/inner.txt"), "inner");
    }

    QStringList entries(const QString& folder) const
    {
        return QDir(path(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

} // namespace

TEST_F(FileSystemTest, ExistfileFindsFilesAndPatternsButNoFolders)
{
    const QString out = path(QStringLiteral("out"));
    // Existfile strips quotes and blanks and answers 1 for a file or a matching pattern. It
    // answers 0 for folders, an empty or blank name, no match, a case-different pattern or an
    // embedded NUL. It answers -1 when the folder part is missing or is a file.
    const struct {
        QString name;
        int expected;
    } cases[] = {
        { out + QStringLiteral("/a.tif"), 1 },
        { u'"' + out + QStringLiteral("/a.tif\""), 1 },
        { out + QStringLiteral("/"), 0 },
        { QStringLiteral("  ") + out + QStringLiteral("/  "), 0 },
        { out, 0 },
        { out + QStringLiteral("/sub.d"), 0 },
        { out + QStringLiteral("/*.tif"), 1 },
        { out + QStringLiteral("/?.tif"), 1 },
        { out + QStringLiteral("/*.TIF"), 0 },
        { out + QStringLiteral("/*.png"), 0 },
        { out + QStringLiteral("/*.txt"), 1 }, // hidden and read-only files count
        { out + QStringLiteral("/sub.*"), 0 },
        { QString(), 0 },
        { out + QStringLiteral("/a.tif") + QChar(u'\0'), 0 },
        { path(QStringLiteral("missing/a.tif")), -1 },
        { out + QStringLiteral("/a.tif/b.tif"), -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Existfile(c.name), c.expected) << c.name.toStdString();
}

TEST_F(FileSystemTest, ExistdirFindsFoldersAndFilesWithBlanksAround)
{
    // Blanks around the name are trimmed, and a file counts as a folder here.
    EXPECT_EQ(Existdir(QStringLiteral("  ") + path(QStringLiteral("out")) + QStringLiteral("  ")), 1);
    EXPECT_EQ(Existdir(path(QStringLiteral("out/a.tif"))), 1);
    EXPECT_EQ(Existdir(QString()), 0);
    EXPECT_EQ(Existdir(QStringLiteral("   ")), 0);
    EXPECT_EQ(Existdir(path(QStringLiteral("missing"))), 0);
}

TEST_F(FileSystemTest, DirMakeCreatesEveryMissingFolder)
{
    Dir_Make(path(QStringLiteral("a/b/c")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a/b/c"))).isDir());
    Dir_Make(path(QStringLiteral("a/b/c/d/")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a/b/c/d"))).isDir());
    // Calling Dir_Make on an existing folder leaves its contents alone.
    Dir_Make(path(QStringLiteral("a/b/c"))); // already there: nothing happens
    EXPECT_EQ(entries(QStringLiteral("a/b/c")), QStringList { QStringLiteral("d") });
}

TEST_F(FileSystemTest, FileDelOfEveryFileLeavesFolders)
{
    // "*.*" matches README, which has no dot, as well as the hidden and read-only files. Folders
    // and what is inside them survive.
    File_del(services, path(QStringLiteral("out/*.*")));
    EXPECT_EQ(entries(QStringLiteral("out")), QStringList { QStringLiteral("sub.d") });
    EXPECT_EQ(entries(QStringLiteral("out/sub.d")), QStringList { QStringLiteral("inner.txt") });
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(FileSystemTest, FileDelOfOnePatternOrName)
{
    const QStringList all = entries(QStringLiteral("out"));
    // A folder, a folder path with or without a slash, and an empty name delete nothing.
    File_del(services, path(QStringLiteral("out/")));
    File_del(services, path(QStringLiteral("out")));
    File_del(services, path(QStringLiteral("out/sub.d")));
    File_del(services, QString());
    EXPECT_EQ(entries(QStringLiteral("out")), all);

    File_del(services, path(QStringLiteral("out/*.txt")));
    File_del(services, path(QStringLiteral("out/README")));
    EXPECT_EQ(entries(QStringLiteral("out")), (QStringList { QStringLiteral("a.tif"), QStringLiteral("sub.d") }));
}

TEST_F(FileSystemTest, BracketsInNamesAreNoWildcards)
{
    writeFile(QStringLiteral("br/x[1].pdf"), "a");
    writeFile(QStringLiteral("br/x1.pdf"), "b");
    QStringList names;
    // "[1]" is matched literally, so x1.pdf is neither listed nor deleted.
    EXPECT_EQ(File_List(services, names, path(QStringLiteral("br/x[1].*"))), 1);
    EXPECT_EQ(names, QStringList { QStringLiteral("x[1].pdf") });
    File_del(services, path(QStringLiteral("br/x[1].pdf")));
    EXPECT_EQ(entries(QStringLiteral("br")), QStringList { QStringLiteral("x1.pdf") });
}

TEST_F(FileSystemTest, FileListAndFileMaxCountMatchingFiles)
{
    writeFile(QStringLiteral("out/b.tif"), "b");
    QStringList names;
    EXPECT_EQ(File_List(services, names, path(QStringLiteral("out/*.tif"))), 2);
    EXPECT_EQ(names, (QStringList { QStringLiteral("a.tif"), QStringLiteral("b.tif") }));
    // Five files: a.tif, b.tif, .hidden.txt, README and locked.txt. The folder sub.d is not
    // counted, and a missing folder counts 0.
    EXPECT_EQ(File_max(services, path(QStringLiteral("out/*"))), 5);
    EXPECT_EQ(File_max(services, path(QStringLiteral("out/README"))), 1);
    EXPECT_EQ(File_max(services, path(QStringLiteral("missing/*"))), 0);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(FileSystemTest, FileListWithoutMatchLeavesTheListUntouched)
{
    QStringList names { QStringLiteral("kept") };
    // With no match, or no folder, the list keeps what it held and the answer is 0.
    EXPECT_EQ(File_List(services, names, path(QStringLiteral("out/*.png"))), 0);
    EXPECT_EQ(File_List(services, names, path(QStringLiteral("missing/*.tif"))), 0);
    EXPECT_EQ(names, QStringList { QStringLiteral("kept") });
}

TEST_F(FileSystemTest, FileRenameMovesAndReplaces)
{
    const QString a = path(QStringLiteral("out/a.tif"));
    // Renaming onto itself answers -1 and a missing source answers 0. A rename onto an existing
    // file replaces it and answers 1.
    EXPECT_EQ(File_Rename(a, a), -1);
    EXPECT_EQ(File_Rename(path(QStringLiteral("out/none.tif")), path(QStringLiteral("out/x.tif"))), 0);

    const QString readme = path(QStringLiteral("out/README"));
    EXPECT_EQ(File_Rename(a, readme), 1);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(readFile(readme), "tiff");

    // Names differing in letter case are different files here.
    const QString lower = path(QStringLiteral("out/readme"));
    EXPECT_EQ(File_Rename(readme, lower), 1);
    EXPECT_FALSE(QFile::exists(readme));
    EXPECT_EQ(readFile(lower), "tiff");

    const QString moved = path(QStringLiteral("out/sub.d/moved"));
    EXPECT_EQ(File_Rename(lower, moved), 1);
    EXPECT_EQ(readFile(moved), "tiff");
}

TEST_F(FileSystemTest, FileLenAndFileKill)
{
    const QString a = path(QStringLiteral("out/a.tif"));
    EXPECT_EQ(File_Len(a), 4);
    // A missing file has length 0 rather than an error.
    EXPECT_EQ(File_Len(path(QStringLiteral("out/none.tif"))), 0);
    File_Kill(a);
    EXPECT_FALSE(QFile::exists(a));
    // File_Kill on a folder leaves it in place.
    File_Kill(path(QStringLiteral("out/sub.d")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("out/sub.d"))).isDir());
}

TEST_F(FileSystemTest, FileTimeCopyCarriesTheStampOver)
{
    const QString source = path(QStringLiteral("out/a.tif"));
    const QString destination = path(QStringLiteral("out/README"));
    // The date and time are fixed so the carried-over stamp can be told apart from the
    // destination's own.
    ASSERT_EQ(File_DateTime_Set(source, QStringLiteral("2020-01-02"), QStringLiteral("03:04:05.678")), 0);
    EXPECT_EQ(File_Time_Copy(source, destination), 0);
    EXPECT_EQ(QFileInfo(destination).lastModified(), QFileInfo(source).lastModified());
    EXPECT_EQ(File_Time_Copy(source, destination), -1);
}
