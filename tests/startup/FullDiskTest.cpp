// The R3817 executable with its output folder on a small file system of its
// own (a tmpfs in a private mount namespace, as root; skipped otherwise),
// filled to several levels: a result that does not fit replaces nothing, is
// reported and logged, and ends the run with a failure; a print job that does
// not fit is kept to be tried again.

#include "R3817Program.h"

#include "common/ExitCodes.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Fifty pages of figures, with a padding comment that makes the stored job
// take about 20 KiB: it fits the middle fill levels but not the fullest,
// while no result of its fifty pages fits any of them.
QByteArray fiftyPages()
{
    QByteArray ps = "%!PS\n%%Title: (Fifty Pages)\n/Helvetica findfont 9 scalefont setfont\n"
                    "1 1 50 { /n exch def 1 1 70 { /y exch def 40 y 11 mul moveto n y mul 7 string cvs show ( ) show "
                    "n y add 1000 mul y sub 9 string cvs show ( quarterly ledger ) show y n mul 37 mod 5 string cvs "
                    "show } for showpage } for\n";
    while (ps.size() < 20 * 1024)
        ps += "% padding that the stored job carries, as the comments of an application's job do\n";
    return ps;
}

// The free room left on the small disk, in KiB: the stored job does not fit,
// then it fits but its result does not (twice).
const int kRoomLevels[] = { 8, 32, 48 };

struct Format {
    QString word; // in the settings
    QString extension; // of the result
};
const Format kFormats[] = {
    { QStringLiteral("PDF"), QStringLiteral("PDF") },
    { QStringLiteral("TIF"), QStringLiteral("TIF") },
    { QStringLiteral("JPG"), QStringLiteral("JPG") },
    { QStringLiteral("PNG"), QStringLiteral("PNG") },
    { QStringLiteral("BMP"), QStringLiteral("BMP") },
    { QStringLiteral("GIF"), QStringLiteral("GIF") },
    { QStringLiteral("PCX"), QStringLiteral("PCX") },
    { QStringLiteral("PDFimg"), QStringLiteral("PDF") },
};

const QByteArray kOlder = "the older result, which must stay as it is";

class FullDisk : public R3817Program {
protected:
    FullDisk()
        : disk { root.filePath(QStringLiteral("disk")), root.filePath(QStringLiteral("seed")), {}, 200, 0 }
        , job(writeFile(QStringLiteral("fifty-pages.ps"), fiftyPages()))
    {
    }

    void useFormat(const QString& word) const
    {
        ConversionSettings settings;
        Load_Settings(services, settings, userFolder + QStringLiteral("R3817.ini"));
        settings.Output_Folder = disk.folder;
        settings.Format = word;
        Save_Settings(services, settings, userFolder + QStringLiteral("R3817.ini"));
    }

    // The next run's small disk: the older result `name` alone, `room` KiB
    // left, kept afterwards under after/`snapshotName`; no error log yet.
    void prepareRun(const QString& name, int room, const QString& snapshotName)
    {
        QDir(disk.seed).removeRecursively();
        writeFile(disk.seed + u'/' + name, kOlder);
        disk.roomKiB = room;
        disk.snapshot = root.filePath(QStringLiteral("after/") + snapshotName);
        QFile::remove(userFolder + QStringLiteral("R3817.ERR"));
    }

    // What the small disk held after the run, and the user folder's log.
    QString snapshotPath(const QString& name) const { return disk.snapshot + u'/' + name; }
    QStringList snapshotFiles() const
    {
        QStringList names = QDir(disk.snapshot).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("R3817.ERR"));
        return names;
    }
    QString logs() const { return errorLog(disk.snapshot + u'/') + errorLog(userFolder); }

    // A path the program named, as the test sees it: on the small disk, in
    // its snapshot.
    QString seenAs(const QString& path) const
    {
        const QString onDisk = QDir::cleanPath(disk.folder) + u'/';
        return path.startsWith(onDisk) ? snapshotPath(path.mid(onDisk.size())) : path;
    }

    SmallDisk disk;
    const QString job;
};

TEST_F(FullDisk, AGivenTargetThatDoesNotFitLeavesTheOlderTarget)
{
    for (const Format& format : kFormats) {
        if (format.word == QStringLiteral("PDFimg"))
            continue; // a file road's format is the target's extension
        for (const int room : kRoomLevels) {
            SCOPED_TRACE(format.word.toStdString() + " with " + std::to_string(room) + " KiB free");
            const QString target = QStringLiteral("target.") + format.extension;
            prepareRun(target, room, QStringLiteral("file-%1-%2").arg(format.word).arg(room));
            useFormat(QStringLiteral("PDF"));

            const std::optional<Ended> end
                = runOnSmallDisk(disk, { job, disk.folder + u'/' + target, QStringLiteral("BAT") });
            if (!end)
                GTEST_SKIP() << "a tmpfs in a mount namespace of its own takes root";

            EXPECT_EQ(end->exitCode, ExitCode::NoResult) << end->standardError.toStdString();
            EXPECT_EQ(readAll(snapshotPath(target)), kOlder);
            EXPECT_EQ(snapshotFiles(), QStringList { target }) << "no temporary, no other file";
            EXPECT_TRUE(end->standardError.contains(QStringLiteral("ERR_No = 61"))) << end->standardError.toStdString();
            EXPECT_TRUE(logs().contains(QStringLiteral("ERR_No = 61"))) << logs().toStdString();
        }
    }
}

TEST_F(FullDisk, APrintJobThatDoesNotFitIsKeptToBeTriedAgain)
{
    static const QRegularExpression keptAt(QStringLiteral("ジョブを保存しました : (.+)"));
    for (const Format& format : kFormats) {
        for (const int room : kRoomLevels) {
            SCOPED_TRACE(format.word.toStdString() + " with " + std::to_string(room) + " KiB free");
            const QString older = QStringLiteral("Fifty_Pages.") + format.extension;
            prepareRun(older, room, QStringLiteral("print-%1-%2").arg(format.word).arg(room));
            useFormat(format.word);

            const std::optional<Ended> end = runOnSmallDisk(disk, {}, job);
            if (!end)
                GTEST_SKIP() << "a tmpfs in a mount namespace of its own takes root";

            EXPECT_EQ(end->exitCode, ExitCode::TryAgain) << end->standardError.toStdString();
            EXPECT_EQ(readAll(snapshotPath(older)), kOlder);
            EXPECT_TRUE(logs().contains(QStringLiteral("ERR_No = 61"))) << logs().toStdString();
            // The job is where the message says, whole.
            const QRegularExpressionMatch kept = keptAt.match(end->standardError);
            ASSERT_TRUE(kept.hasMatch()) << end->standardError.toStdString();
            const QString keptPath = kept.captured(1).trimmed();
            EXPECT_EQ(readAll(seenAs(keptPath)), fiftyPages()) << keptPath.toStdString();
            EXPECT_TRUE(logs().contains(keptPath)) << logs().toStdString();
            QStringList expected = { older };
            if (keptPath.startsWith(QDir::cleanPath(disk.folder)))
                expected << QFileInfo(keptPath).fileName();
            else
                QFile::remove(keptPath);
            expected.sort();
            EXPECT_EQ(snapshotFiles(), expected) << "no temporary, no result";
        }
    }
}

TEST_F(FullDisk, APrintJobFromTheQueueIsLeftToTheQueue)
{
    extraEnvironment.insert(QStringLiteral("R3817_QUEUE"), QStringLiteral("R3817-test"));
    extraEnvironment.insert(QStringLiteral("R3817_JOB_ID"), QStringLiteral("42"));
    for (const int room : kRoomLevels) {
        SCOPED_TRACE(std::to_string(room) + " KiB free");
        prepareRun(QStringLiteral("Fifty_Pages.PDF"), room, QStringLiteral("queue-%1").arg(room));
        useFormat(QStringLiteral("PDF"));

        const std::optional<Ended> end = runOnSmallDisk(disk, {}, job);
        if (!end)
            GTEST_SKIP() << "a tmpfs in a mount namespace of its own takes root";

        EXPECT_EQ(end->exitCode, ExitCode::TryAgain) << end->standardError.toStdString();
        EXPECT_TRUE(end->standardError.contains(QStringLiteral("ジョブは印刷キューに保留されます")))
            << end->standardError.toStdString();
        EXPECT_FALSE(end->standardError.contains(QStringLiteral("ジョブを保存しました")));
        EXPECT_EQ(readAll(snapshotPath(QStringLiteral("Fifty_Pages.PDF"))), kOlder);
        EXPECT_EQ(snapshotFiles(), QStringList { QStringLiteral("Fifty_Pages.PDF") })
            << "the queue keeps the job: no copy takes room";
        EXPECT_EQ(QDir(userFolder).entryList({ QStringLiteral("R3817-*") }, QDir::Files), QStringList());
        EXPECT_TRUE(logs().contains(QStringLiteral("ERR_No = 61"))) << logs().toStdString();
    }
}

} // namespace
