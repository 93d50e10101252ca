/*
 * Exercises File_cpy and its variants (File_cpy_Always, File_cpy_Newer, File_cpy2) and
 * File_Move_Retry on real files under the test folder. The fixture sorts recorded boxes into
 * notices titled 確認 and error boxes, so each failure test checks which kind of report it raised as
 * well as the returned number. Scripted answers steer the retry and ignore paths. FileSizeLimit is
 * held in a block so that only the copy runs under it.
 */
#include "common/FileCopy.h"

#include "common/ErrorNumbers.h"
#include "common/FileStamp.h"
#include "support/FileSizeLimit.h"
#include "support/TestServices.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

class FileCopyTest : public TestServices {
protected:
    QStringList entries(const QString& folder) const
    {
        // Only files are listed, hidden ones included, sorted by name, so folders never show up in
        // the expected lists.
        return QDir(path(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    void stamp(const QString& name, const QString& time)
    {
        // The date is fixed and only the time varies. The assert stops the test if the stamp can't
        // be set, since later time comparisons depend on it.
        ASSERT_EQ(File_DateTime_Set(path(name), QStringLiteral("2024-03-05"), time), 0);
    }

    QStringList notices() const
    {
        QStringList texts;
        for (const ScriptedUi::Shown& shown : ui.shown) {
            if (shown.kind == QStringLiteral("notice") && shown.title == QStringLiteral("確認"))
                texts << shown.text;
        }
        return texts;
    }

    int errorBoxes() const
    {
        return int(std::count_if(ui.shown.begin(), ui.shown.end(),
            [](const ScriptedUi::Shown& s) { return s.kind == QStringLiteral("error"); }));
    }

    // A destination inside a "folder" that is a regular file.
    QString unreachable(const QString& name)
    {
        // The parent of the returned path is a regular file, so no folder can be reached or
        // created there.
        writeFile(QStringLiteral("plain"), "not a folder");
        return path(QStringLiteral("plain/") + name);
    }
};

} // namespace

TEST_F(FileCopyTest, CopiesMatchingFilesIntoAFolderWithTheirStamps)
{
    const QString a = writeFile(QStringLiteral("in/a.tif"), "A");
    const QString b = writeFile(QStringLiteral("in/b.tif"), "B");
    writeFile(QStringLiteral("in/c.png"), "C");
    writeFile(QStringLiteral("out/a.tif"), "old");
    stamp(QStringLiteral("in/a.tif"), QStringLiteral("01:02:03.456"));

    QString progress;
    const ProgressLog log = [&](const QString& line) { progress += line; };
    // An empty mode replaces out/a.tif regardless of its content. Each copied file adds "source
    // ---> destination" plus CRLF to the progress log, in name order, and c.png is not matched.
    EXPECT_EQ(File_cpy(services, path(QStringLiteral("in/*.tif")), path(QStringLiteral("out/")), QString(), log), 0);

    EXPECT_EQ(entries(QStringLiteral("out")), (QStringList { QStringLiteral("a.tif"), QStringLiteral("b.tif") }));
    EXPECT_EQ(readFile(path(QStringLiteral("out/a.tif"))), "A");
    EXPECT_EQ(readFile(path(QStringLiteral("out/b.tif"))), "B");
    // The destination takes the source's modification stamp, not the time of copying.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("out/a.tif"))).lastModified(), QFileInfo(a).lastModified());
    EXPECT_EQ(progress,
        a + QStringLiteral(" ---> ") + path(QStringLiteral("out/a.tif")) + QStringLiteral("\r\n") + b
            + QStringLiteral(" ---> ") + path(QStringLiteral("out/b.tif")) + QStringLiteral("\r\n"));
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(FileCopyTest, DestinationNamesFollowTheDestinationPattern)
{
    // A "*" in the destination takes what the source "*" matched: AB*.tif to XY*.tif turns AB01
    // into XY01. A plain name is used as given, and a name without extension takes the source's
    // extension, so copy becomes copy.tif. No match copies nothing and still answers 0.
    const struct {
        QString source;
        QString destination;
        QStringList expected;
    } cases[] = {
        { QStringLiteral("in/AB*.tif"), QStringLiteral("out/XY*.tif"), { "XY01.tif", "XY02.tif" } },
        { QStringLiteral("in/*.tif"), QStringLiteral("out/*.bak"), { "AB01.bak", "AB02.bak", "CD01.bak" } },
        { QStringLiteral("in/CD01.tif"), QStringLiteral("out/copy.dat"), { "copy.dat" } },
        { QStringLiteral("in/CD01.tif"), QStringLiteral("out/copy"), { "copy.tif" } },
        { QStringLiteral("in/*.png"), QStringLiteral("out/"), {} },
    };
    for (const auto& c : cases) {
        QDir(path(QStringLiteral("out"))).removeRecursively();
        for (const char* name : { "in/AB01.tif", "in/AB02.tif", "in/CD01.tif" })
            writeFile(QString::fromLatin1(name), name);
        QDir().mkpath(path(QStringLiteral("out")));
        EXPECT_EQ(File_cpy_Always(services, path(c.source), path(c.destination)), 0) << c.destination.toStdString();
        EXPECT_EQ(entries(QStringLiteral("out")), c.expected) << c.destination.toStdString();
    }
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(FileCopyTest, NewerModeReplacesOnlyOlderDestinations)
{
    // Mode D, in either case, copies only onto a destination strictly older than the source's
    // 12:00:00.000. An equal or newer stamp keeps "old", and an empty mode copies anyway.
    const struct {
        QString mode;
        QString destinationTime;
        QByteArray expected;
    } cases[] = {
        { QStringLiteral("D"), QStringLiteral("11:59:59.000"), "new" },
        { QStringLiteral("d"), QStringLiteral("11:59:59.000"), "new" },
        { QStringLiteral("D"), QStringLiteral("12:00:00.000"), "old" },
        { QStringLiteral("D"), QStringLiteral("12:00:01.000"), "old" },
        { QString(), QStringLiteral("12:00:01.000"), "new" },
    };
    writeFile(QStringLiteral("in/f.txt"), "new");
    stamp(QStringLiteral("in/f.txt"), QStringLiteral("12:00:00.000"));
    for (const auto& c : cases) {
        writeFile(QStringLiteral("out/f.txt"), "old");
        stamp(QStringLiteral("out/f.txt"), c.destinationTime);
        EXPECT_EQ(File_cpy(services, path(QStringLiteral("in/f.txt")), path(QStringLiteral("out/")), c.mode), 0);
        EXPECT_EQ(readFile(path(QStringLiteral("out/f.txt"))), c.expected)
            << c.mode.toStdString() << " " << c.destinationTime.toStdString();
    }

    QFile::remove(path(QStringLiteral("out/f.txt")));
    // With no destination at all, File_cpy_Newer copies.
    EXPECT_EQ(File_cpy_Newer(services, path(QStringLiteral("in/f.txt")), path(QStringLiteral("out/"))), 0);
    EXPECT_EQ(readFile(path(QStringLiteral("out/f.txt"))), "new");
}

TEST_F(FileCopyTest, MissingSourceLeavesTheDestinationDeleted)
{
    const QString destination = writeFile(QStringLiteral("out/f.txt"), "old");
    QStringList lines;
    // A missing source still answers 0 and writes one progress line, but the existing destination
    // is gone afterwards.
    EXPECT_EQ(File_cpy2(services, path(QStringLiteral("in/none.txt")), destination,
                  [&](const QString& line) { lines << line; }),
        0);
    EXPECT_FALSE(QFile::exists(destination));
    EXPECT_EQ(lines.size(), 1);
}

TEST_F(FileCopyTest, CopyOntoItselfKeepsTheFile)
{
    const QString file = writeFile(QStringLiteral("in/f.txt"), "keep");
    // Copying a file onto itself, whether by name or by a pattern into its own folder, leaves the
    // content intact.
    EXPECT_EQ(File_cpy2(services, file, file), 0);
    EXPECT_EQ(File_cpy_Always(services, path(QStringLiteral("in/*.txt")), path(QStringLiteral("in/"))), 0);
    EXPECT_EQ(readFile(file), "keep");
}

TEST_F(FileCopyTest, MissingDestinationFolderIsShownAsPathNotFound)
{
    const QString source = writeFile(QStringLiteral("in/f.txt"), "f");
    // A parent that is a file and a parent that doesn't exist both answer PathNotFound. Each gives
    // one notice built from "Err_no:76 ", the description, the procedure and the destination, and
    // no error box.
    for (const QString& destination : { unreachable(QStringLiteral("f.txt")), path(QStringLiteral("none/f.txt")) }) {
        ui.shown.clear();
        EXPECT_EQ(File_cpy2(services, source, destination), Err::PathNotFound);
        EXPECT_EQ(notices(),
            QStringList { QStringLiteral("Err_no:76 ") + errDescription(76)
                + QStringLiteral("\r\nR3817 /R3817 /File_cpy2\r\n") + destination });
        EXPECT_EQ(errorBoxes(), 0);
    }
    EXPECT_EQ(File_cpy_Always(services, source, path(QStringLiteral("none/"))), Err::PathNotFound);
}

TEST_F(FileCopyTest, OtherFailuresAskAndFollowTheAnswer)
{
    const QString source = writeFile(QStringLiteral("in/f.txt"), "f");
    // A 300-character name is refused as a bad file name. Abort gives one box and the error. Retry
    // then Abort gives two boxes. Ignore answers 0 and logs one progress line.
    const QString destination = path(QString(300, u'x') + QStringLiteral(".txt"));
    const struct {
        QList<int> answers;
        int expected;
        int boxes;
        int lines;
    } cases[] = {
        { { Ui::Abort }, Err::BadFileName, 1, 0 },
        { { Ui::Retry, Ui::Abort }, Err::BadFileName, 2, 0 },
        { { Ui::Ignore }, 0, 1, 1 },
    };
    for (const auto& c : cases) {
        ui.shown.clear();
        ui.answers = c.answers;
        int lines = 0;
        EXPECT_EQ(File_cpy2(services, source, destination, [&](const QString&) { ++lines; }), c.expected);
        EXPECT_EQ(errorBoxes(), c.boxes);
        EXPECT_EQ(lines, c.lines);
        ASSERT_FALSE(ui.shown.isEmpty());
        EXPECT_TRUE(ui.shown.last().text.endsWith(
            QStringLiteral("File_cpy2 : ") + source + QStringLiteral(" -> ") + destination));
    }
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(FileCopyTest, LockedDestinationIsTriedOnceMoreAndAnswers70)
{
    // A file of the proc file system cannot be deleted, not even by root.
    const QString locked = QStringLiteral("/proc/version");
    if (!QFileInfo(locked).isFile())
        GTEST_SKIP() << "no /proc/version";
    const QString source = writeFile(QStringLiteral("in/version"), "v");
    const QString firstNotice
        = QStringLiteral("Err_no:70[ファイルを削除できません]\r\nR3817 /R3817 /File_cpy2\r\n") + locked;

    // The failed delete answers PermissionDenied with a single notice and no question asked.
    EXPECT_EQ(File_cpy2(services, source, locked), Err::PermissionDenied);
    EXPECT_EQ(notices(), QStringList { firstNotice });

    // File_cpy deals with the failure of that last attempt and stops.
    ui.shown.clear();
    writeFile(QStringLiteral("in/version2"), "v");
    // "version" sorts before "version2", so the first copy meets the locked file. File_cpy adds
    // its own notice after File_cpy2's, and /proc/version2 never appears.
    EXPECT_EQ(File_cpy_Always(services, path(QStringLiteral("in/version*")), QStringLiteral("/proc/")),
        Err::PermissionDenied);
    EXPECT_EQ(notices(),
        (QStringList { firstNotice, QStringLiteral("R3817/R3817/File_cpy/Err:70 ﾌｧｲﾙﾛｯｸ／書込禁止\r\n/") + locked }));
    EXPECT_EQ(errorBoxes(), 0);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/version2")));
}

TEST_F(FileCopyTest, FullDiskIsShownWithItsOwnMessage)
{
    const QString source = writeFile(QStringLiteral("in/big.bin"), QByteArray(64 * 1024, 'x'));
    const QString destination = path(QStringLiteral("out/big.bin"));
    QDir().mkpath(path(QStringLiteral("out")));
    int result = 0;
    {
        // The 64 KiB copy runs while `limit` is in scope. The block ends it before the checks run,
        // and the failure is reported as DiskFull with its own notice.
        const FileSizeLimit limit(4096);
        result = File_cpy2(services, source, destination);
    }
    EXPECT_EQ(result, Err::DiskFull);
    EXPECT_EQ(notices(),
        QStringList {
            QStringLiteral("Err_no:61ディスクの空きがありません\r\nR3817 /R3817 /File_cpy2\r\n") + destination });
    EXPECT_EQ(errorBoxes(), 0);
}

TEST_F(FileCopyTest, MoveRetryMovesTheFile)
{
    const QString source = writeFile(QStringLiteral("in/f.txt"), "f");
    const QString destination = path(QStringLiteral("out/g.txt"));
    QDir().mkpath(path(QStringLiteral("out")));
    // Success answers 1: the source is gone and the destination has its content.
    EXPECT_EQ(File_Move_Retry(services, source, destination), 1);
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(readFile(destination), "f");
}

TEST_F(FileCopyTest, MoveRetryGivesUpAfterSixAttemptsAndKeepsTheSource)
{
    const QString source = writeFile(QStringLiteral("in/f.txt"), "f");
    // Each of the six failed attempts shows a notice. The result is 0 and the source stays where
    // it was.
    EXPECT_EQ(File_Move_Retry(services, source, unreachable(QStringLiteral("f.txt"))), 0);
    EXPECT_EQ(notices().size(), 6);
    EXPECT_EQ(readFile(source), "f");
}
