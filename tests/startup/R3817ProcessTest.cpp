// The R3817 executable run as a process without a display, the way scripts
// and the printer backend run it.

#include "platform/CodePage932.h"
#include "settings/Identity.h"
#include "settings/SettingsFile.h"
#include "support/RegisteredUser.h"
#include "support/Samples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Ended {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

class R3817Process : public ::testing::Test {
protected:
    R3817Process()
        : userFolder(root.filePath(QStringLiteral("USERS/")) + Login_User_Name() + u'/')
        , outputFolder(userFolder + QStringLiteral("VedIdozad/"))
    {
        EXPECT_TRUE(Register_Test_User(userFolder, kNoSuchQueue));
    }

    // `shellSetup`: shell commands run first in the process that becomes R3817
    // (limits, signal dispositions).
    std::unique_ptr<QProcess> launch(
        const QStringList& arguments, const QString& standardInput = {}, const QString& shellSetup = {}) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QString::fromLatin1(variable));
        environment.insert(QStringLiteral("KRV_ROOT"), root.path());
        process->setProcessEnvironment(environment);
        process->setStandardInputFile(standardInput.isEmpty() ? QProcess::nullDevice() : standardInput);
        const QString program = QStringLiteral(R3817_BIN "/R3817");
        if (shellSetup.isEmpty())
            process->start(program, arguments);
        else
            process->start(QStringLiteral("/bin/bash"),
                QStringList { QStringLiteral("-c"), shellSetup + QStringLiteral("; exec \"$0\" \"$@\""), program }
                    + arguments);
        return process;
    }

    static Ended ended(QProcess& process)
    {
        EXPECT_TRUE(process.waitForFinished(120000));
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError()) };
    }

    Ended run(const QStringList& arguments, const QString& standardInput = {}, const QString& shellSetup = {}) const
    {
        return ended(*launch(arguments, standardInput, shellSetup));
    }

    QString writeJob(const QString& name, const QByteArray& ps) const
    {
        const QString path = root.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(ps) == ps.size());
        return path;
    }

    QString errorLog(const QString& folder) const
    {
        return Cp932::decode(readAll(folder + QStringLiteral("R3817.ERR")));
    }

    QTemporaryDir root;
    const QString userFolder;
    const QString outputFolder;
};

TEST_F(R3817Process, FileRoadInBatchMode)
{
    const QString target = root.filePath(QStringLiteral("results/out.pdf"));
    const Ended end = run({ samplePath(QStringLiteral("letter.ps")), target, QStringLiteral("BAT") });
    EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
    EXPECT_EQ(pdfPageWidths(target).size(), 1);
    EXPECT_EQ(end.standardOutput, QString());
}

TEST_F(R3817Process, PrintJobOnStandardInput)
{
    const Ended end = run({}, samplePath(QStringLiteral("report.ps")));
    const QString result = outputFolder + QStringLiteral("Quarterly_Report.PDF");
    EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
    EXPECT_EQ(end.standardOutput, result + u'\n');
    EXPECT_EQ(pdfPageWidths(result).size(), 3);
    EXPECT_EQ(readAll(outputFolder + QStringLiteral("Quarterly_Report.PS")),
        readAll(samplePath(QStringLiteral("report.ps"))));
}

TEST_F(R3817Process, BrokenJobFailsAndIsLogged)
{
    const Ended end = run({}, samplePath(QStringLiteral("broken.ps")));
    EXPECT_NE(end.exitCode, 0);
    EXPECT_EQ(end.standardOutput, QString());
    EXPECT_FALSE(QFile::exists(outputFolder + QStringLiteral("Broken_Job.PDF")));
    EXPECT_EQ(
        readAll(outputFolder + QStringLiteral("Broken_Job.PS")), readAll(samplePath(QStringLiteral("broken.ps"))));
    const QString log = Cp932::decode(readAll(outputFolder + QStringLiteral("R3817.ERR")));
    EXPECT_TRUE(log.contains(QStringLiteral("Gs_Run")) && log.contains(QStringLiteral("Broken_Job.PS")))
        << log.toStdString();
}

TEST_F(R3817Process, ExecutableIsRefused)
{
    const QString program = root.filePath(QStringLiteral("setup.exe"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MZ");
    file.close();

    const Ended end = run({ program });
    EXPECT_NE(end.exitCode, 0);
    EXPECT_TRUE(end.standardError.contains(QStringLiteral("EXEは変換できません"))) << end.standardError.toStdString();
    EXPECT_EQ(QDir(outputFolder).entryList(QDir::Files), QStringList());
}

TEST_F(R3817Process, UnregisteredUserEnds)
{
    QFile::remove(Identity_Path(userFolder));
    const Ended end = run({}, samplePath(QStringLiteral("letter.ps")));
    EXPECT_EQ(end.exitCode, 2);
    EXPECT_TRUE(end.standardError.contains(QStringLiteral("ユーザーＩＤを登録してください。")));
    EXPECT_FALSE(QFileInfo::exists(outputFolder));
}

TEST_F(R3817Process, JobsConvertedAtTheSameTimeComeOutWhole)
{
    const QStringList titles = { "Job A", "Job B", "Job C", "Job D" };
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < titles.size(); ++i) {
        QByteArray ps = "%!PS\n%%Title: (" + titles.at(i).toLatin1() + ")\n/Helvetica findfont 20 scalefont setfont\n";
        for (int page = 0; page <= i; ++page)
            ps += "72 700 moveto (" + titles.at(i).toLatin1() + " page) show showpage\n";
        const QString job = root.filePath(QStringLiteral("job%1.ps").arg(i));
        QFile file(job);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ps);
        file.close();
        processes.push_back(launch({}, job));
    }
    for (int i = 0; i < titles.size(); ++i) {
        const Ended end = ended(*processes[i]);
        EXPECT_EQ(end.exitCode, 0) << end.standardError.toStdString();
        const QString result = outputFolder + QString(titles.at(i)).replace(u' ', u'_') + QStringLiteral(".PDF");
        EXPECT_EQ(pdfPageWidths(result).size(), i + 1) << result.toStdString();
    }
}

TEST_F(R3817Process, UnwritableOutputFolderKeepsTheJobAndSaysSo)
{
    // A file holds the output folder's path (a read-only folder would not
    // stop a test run as root).
    const QString blocked = writeJob(QStringLiteral("blocked"), "the user's own file");
    ConversionSettings settings;
    Load_Settings(settings, userFolder + QStringLiteral("R3817.ini"));
    settings.Output_Folder = blocked;
    Save_Settings(settings, userFolder + QStringLiteral("R3817.ini"));

    const Ended end = run({}, samplePath(QStringLiteral("report.ps")));
    EXPECT_NE(end.exitCode, 0);
    EXPECT_TRUE(end.standardError.contains(QStringLiteral("出力フォルダに書き込めません")))
        << end.standardError.toStdString();
    EXPECT_EQ(readAll(blocked), QByteArray("the user's own file"));
    const QStringList kept = QDir(userFolder).entryList({ QStringLiteral("R3817-*.PS") }, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readAll(userFolder + kept.at(0)), readAll(samplePath(QStringLiteral("report.ps"))));
    EXPECT_TRUE(end.standardError.contains(userFolder + kept.at(0)));
    EXPECT_TRUE(errorLog(userFolder).contains(blocked)) << errorLog(userFolder).toStdString();
}

TEST_F(R3817Process, WriteFailureIsShownAndLogged)
{
    // A file-size limit makes the job's storage fail part-way, as a full
    // disk does; the small log still fits.
    QByteArray ps = "%!PS\n%%Title: (Big Job)\n";
    while (ps.size() < 512 * 1024)
        ps += "% padding padding padding padding padding padding padding padding\n";
    ps += "showpage\n";
    const Ended end = run({}, writeJob(QStringLiteral("big.ps"), ps), QStringLiteral("trap '' XFSZ; ulimit -f 64"));
    EXPECT_NE(end.exitCode, 0);
    EXPECT_EQ(end.standardOutput, QString());
    EXPECT_TRUE(end.standardError.contains(QStringLiteral("Ps_Job_Convert"))) << end.standardError.toStdString();
    EXPECT_TRUE(errorLog(outputFolder).contains(QStringLiteral("Big_Job.PS"))) << errorLog(outputFolder).toStdString();
    EXPECT_FALSE(QFileInfo::exists(outputFolder + QStringLiteral("Big_Job.PDF")));
}

} // namespace
