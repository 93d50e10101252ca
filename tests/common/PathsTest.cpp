/*
 * Tests the path helpers with both the backslash and the platform separator. Path_Split breaks a
 * path into drive, folder, base name and extension, and the name helpers and Path_AddSep work on a
 * single part. pathJoin is checked as the inverse of Path_Split, and Path_Folder is checked
 * against real folders. The separator is passed explicitly, and the tables expect a drive only
 * when the separator is the backslash.
 */
#include "common/Paths.h"

#include "support/TestServices.h"

#include <QDir>

namespace {

const QChar kWindowsSep = u'\\';

struct SplitCase {
    QString path;
    // caseOption -1 keeps the extension as written, 0 lowers it and 1 raises it. For example,
    // x.TXT with 0 gives txt, and readme.txt with 1 gives TXT.
    int caseOption;
    QChar sep;
    PathParts parts;
};

TEST(PathSplit, WindowsAndPlatformForms)
{
    // The cases show that only the last dot of the name splits, and a dot in a folder name never
    // does. Trailing blanks are dropped. A name that is only an extension, such as .profile, gives
    // an empty base name, and a UNC prefix stays in the folder with no drive.
    const SplitCase cases[] = {
        { QStringLiteral("C:\\dir\\sub\\Report.v2.PDF"), -1, kWindowsSep, { "C:", "\\dir\\sub", "Report.v2", "PDF" } },
        { QStringLiteral("C:\\a.b\\readme"), -1, kWindowsSep, { "C:", "\\a.b", "readme", "" } },
        { QStringLiteral("readme"), -1, kWindowsSep, { "", "", "readme", "" } },
        { QStringLiteral("C:\\x.TXT"), 0, kWindowsSep, { "C:", "\\", "x", "txt" } },
        { QStringLiteral("C:readme.txt"), 1, kWindowsSep, { "C:", "", "readme", "TXT" } },
        { QStringLiteral("\\\\server\\share\\f.pdf  "), -1, kWindowsSep, { "", "\\\\server\\share", "f", "pdf" } },
        { QStringLiteral("/home/u/Report.v2.PDF"), -1, kPathSep, { "", "/home/u", "Report.v2", "PDF" } },
        { QStringLiteral("/x.TXT"), 0, kPathSep, { "", "/", "x", "txt" } },
        { QStringLiteral("C:/out/a.txt"), -1, kPathSep, { "", "C:/out", "a", "txt" } }, // no drives here
        { QStringLiteral("out/.profile"), 1, kPathSep, { "", "out", "", "PROFILE" } },
        { QStringLiteral("out.d/readme"), -1, kPathSep, { "", "out.d", "readme", "" } },
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const PathParts parts = Path_Split(c.path, c.caseOption, c.sep);
        EXPECT_EQ(parts.drive, c.parts.drive);
        EXPECT_EQ(parts.folder, c.parts.folder);
        EXPECT_EQ(parts.baseName, c.parts.baseName);
        EXPECT_EQ(parts.ext, c.parts.ext);
        // Path_Ext must agree with the extension from Path_Split in every case, including its
        // change of case.
        EXPECT_EQ(Path_Ext(c.path, c.caseOption, c.sep), c.parts.ext);
    }
}

TEST(PathParts, NameRoutinesLookOnlyAfterTheLastSeparator)
{
    EXPECT_EQ(Path_FileName(QStringLiteral("C:\\dir\\f.txt"), kWindowsSep), QStringLiteral("f.txt"));
    EXPECT_EQ(Path_FileName(QStringLiteral("C:\\dir\\"), kWindowsSep), QString());
    EXPECT_EQ(Path_FileName(QStringLiteral("f.txt")), QStringLiteral("f.txt"));
    EXPECT_EQ(Path_FileName(QStringLiteral("/dir/f.txt")), QStringLiteral("f.txt"));

    // Only the last extension is dropped, so f.tar.gz gives f.tar. The dot in the folder d.x is
    // ignored.
    EXPECT_EQ(Path_BaseName(QStringLiteral("C:\\d.x\\f.tar.gz"), kWindowsSep), QStringLiteral("f.tar"));
    EXPECT_EQ(Path_BaseName(QStringLiteral("C:\\d.x\\readme"), kWindowsSep), QStringLiteral("readme"));
    EXPECT_EQ(Path_BaseName(QStringLiteral("/d.x/readme")), QStringLiteral("readme"));
    EXPECT_EQ(Path_BaseName(QStringLiteral("Report.PDF")), QStringLiteral("Report"));
}

TEST(PathAddSep, AddsOnlyAMissingSeparator)
{
    EXPECT_EQ(Path_AddSep(QString(), kWindowsSep), QString());
    EXPECT_EQ(Path_AddSep(QStringLiteral("C:\\out"), kWindowsSep), QStringLiteral("C:\\out\\"));
    EXPECT_EQ(Path_AddSep(QStringLiteral("C:\\out\\"), kWindowsSep), QStringLiteral("C:\\out\\"));
    // Only the given separator counts. A path ending in / still gets a backslash added when the
    // backslash is the separator, and an empty path stays empty.
    EXPECT_EQ(Path_AddSep(QStringLiteral("out/"), kWindowsSep), QStringLiteral("out/\\"));
    EXPECT_EQ(Path_AddSep(QStringLiteral("/out")), QStringLiteral("/out/"));
    EXPECT_EQ(Path_AddSep(QStringLiteral("/out/")), QStringLiteral("/out/"));
}

// Rebuilds a file name from split parts. It always adds the dot, even for an empty ext, so the
// join tests use only names with an extension.
QString nameOf(const PathParts& parts)
{
    return parts.baseName + u'.' + parts.ext;
}

TEST(PathJoin, UndoesPathSplit)
{
    for (const QString& path : { QStringLiteral("C:\\dir\\f.pdf"), QStringLiteral("C:\\f.pdf"),
             QStringLiteral("C:f.pdf"), QStringLiteral("f.pdf") }) {
        const PathParts parts = Path_Split(path, -1, kWindowsSep);
        // C:f.pdf has a drive but an empty folder, so pathJoin must not put a separator between
        // them.
        EXPECT_EQ(pathJoin(parts.drive, parts.folder, nameOf(parts), kWindowsSep), path);
    }
    for (const QString& path : { QStringLiteral("/dir/f.pdf"), QStringLiteral("/f.pdf"), QStringLiteral("f.pdf") }) {
        const PathParts parts = Path_Split(path);
        EXPECT_EQ(pathJoin(parts.drive, parts.folder, nameOf(parts)), path);
    }
}

using PathFolderTest = TestServices;

TEST_F(PathFolderTest, FolderOfAFileOrAnExistingFolderItself)
{
    // Path_Folder is expected to take a name holding a dot as a file, so a dot in the temporary
    // path could change its answers. Such runs are skipped.
    if (dir.path().contains(u'.'))
        GTEST_SKIP() << "the temporary folder's path holds a dot";
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out.d")));
    const QString out = path(QStringLiteral("out"));

    EXPECT_EQ(Path_Folder(out), out);
    EXPECT_EQ(Path_Folder(out + QStringLiteral("/a.pdf")), out);
    // out.d exists as a folder, yet its parent is expected back, as it is for a path that does not
    // exist.
    EXPECT_EQ(Path_Folder(path(QStringLiteral("out.d"))), dir.path());
    EXPECT_EQ(Path_Folder(path(QStringLiteral("missing"))), dir.path());
    // A program without an extension is a file: its folder is the answer.
    EXPECT_EQ(Path_Folder(writeFile(QStringLiteral("out/gs"), "#!/bin/sh\n")), out);
    // Surrounding blanks are expected to be trimmed before the lookup. A bare name has no folder
    // and gives an empty string.
    EXPECT_EQ(Path_Folder(QStringLiteral("  ") + out + QStringLiteral(" ")), out);
    EXPECT_EQ(Path_Folder(QStringLiteral("a.pdf")), QString());

    EXPECT_EQ(Path_Folder(QStringLiteral("C:\\out\\a.pdf"), kWindowsSep), QStringLiteral("C:\\out"));
}

} // namespace
