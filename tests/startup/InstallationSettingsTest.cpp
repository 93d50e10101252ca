// The installation's settings file on the road of a print job: the program,
// run as the printer backend runs it (no display, a clean environment
// without KRV_ROOT or KRV_GS_TIME_LIMIT, the job on standard input), takes
// the root of the tree and the time limit from the file.

#include "R3817Program.h"

#include "common/ExitCodes.h"
#include "common/SystemConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class InstallationSettings : public R3817Program {
protected:
    InstallationSettings()
    {
        // Empty is unset; a home of its own catches a result that goes astray.
        extraEnvironment.insert(QStringLiteral("KRV_ROOT"), QString());
        extraEnvironment.insert(QStringLiteral("KRV_GS_TIME_LIMIT"), QString());
        extraEnvironment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    }
    // The file a program of the build tree reads: there only for this test.
    ~InstallationSettings() override { QFile::remove(systemConfigPath()); }

    void install(const QByteArray& text) const
    {
        QDir().mkpath(QFileInfo(systemConfigPath()).absolutePath());
        QFile file(systemConfigPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    }
    QString job(const QByteArray& postScript) const { return writeFile(QStringLiteral("job.ps"), postScript); }
};

TEST_F(InstallationSettings, APrintJobLandsUnderTheRootTheFileNamesAndAStrayLineIsOnlyTold)
{
    install("# the office's tree\r\nKRV_ROOT=" + QFile::encodeName(root.path()) + "\r\nKRV_TYPO=1\r\n");

    const Ended end = run({},
        job("%!PS\n%%Title: (Shared Root)\n/Helvetica findfont 20 scalefont setfont\n"
            "72 700 moveto (root) show showpage\n"));

    EXPECT_EQ(end.exitCode, ExitCode::Success) << end.standardError.toStdString();
    EXPECT_TRUE(QFile::exists(outputFolder + QStringLiteral("Shared_Root.PDF")));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("home/KRV"))));
    EXPECT_TRUE(end.standardError.contains(systemConfigPath() + QStringLiteral(": 3 行目: 知らないキー KRV_TYPO")))
        << end.standardError.toStdString();
}

TEST_F(InstallationSettings, TheFilesTimeLimitStopsAJobThatNeverEnds)
{
    install("KRV_ROOT=" + QFile::encodeName(root.path()) + "\nKRV_GS_TIME_LIMIT=2\n");

    const Ended end = run({}, job("%!PS\n%%Title: (Endless Job)\n{} loop\n"));

    EXPECT_NE(end.exitCode, ExitCode::Success);
    EXPECT_TRUE(end.standardError.contains(QStringLiteral("Ghostscript が 2 秒の制限時間を超えたため停止しました")))
        << end.standardError.toStdString();
}

} // namespace
