/*
 * Checks that systemConfigParse keeps only the values that pass their checks and returns one
 * problem text per rejected line. It also checks that systemConfigRead treats a missing file as
 * empty with no problem, but reports a folder or an oversized file. Finally it checks that
 * Krv_Root prefers a non-empty KRV_ROOT environment variable over the file's root, and falls back
 * to KRV under the home folder. Each test stands alone; the last one changes the variable through
 * ScopedEnv.
 */
#include "common/SystemConfig.h"

#include "common/KrvRoot.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each row gives raw file bytes with the root, time limit and problem count the parse must give; a
// null root and 0 seconds mean unset. Bad values cost only their own line, but invalid bytes or a
// NUL reject the whole file with one problem, even its valid lines.
TEST(SystemConfig, FilesGiveTheValuesThatPassTheirChecks)
{
    const struct {
        const char* name;
        QByteArray text;
        QString root;
        int seconds;
        // A count of problem texts, not the texts themselves; they are printed only when a count
        // differs.
        int problems;
    } cases[] = {
        { "empty", "", QString(), 0, 0 },
        { "as shipped", "# comment\n\n#KRV_ROOT=\n#KRV_GS_TIME_LIMIT=600\n", QString(), 0, 0 },
        { "both set", "KRV_ROOT=/srv/krv\nKRV_GS_TIME_LIMIT=120\n", QStringLiteral("/srv/krv"), 120, 0 },
        { "CR LF, blanks, no final line end", "  KRV_ROOT = /srv/k rv \r\n\r\n\tKRV_GS_TIME_LIMIT=30",
            QStringLiteral("/srv/k rv"), 30, 0 },
        { "the last line of a key counts", "KRV_ROOT=/a\nKRV_ROOT=/b\n", QStringLiteral("/b"), 0, 0 },
        { "an empty value sets nothing", "KRV_ROOT=\nKRV_GS_TIME_LIMIT=\n", QString(), 0, 0 },
        { "unknown keys and stray lines are told and skipped", "KRV_R00T=/x\nnonsense\nKRV_GS_TIME_LIMIT=45\n",
            QString(), 45, 2 },
        { "a relative root", "KRV_ROOT=krv\n", QString(), 0, 1 },
        { "a root with a control character", "KRV_ROOT=/srv/\x1b[31m\n", QString(), 0, 1 },
        { "time limits that are no positive whole number",
            "KRV_GS_TIME_LIMIT=0\nKRV_GS_TIME_LIMIT=-5\n"
            "KRV_GS_TIME_LIMIT=2.5\nKRV_GS_TIME_LIMIT=9999999999\n",
            QString(), 0, 4 },
        { "a damaged file sets nothing", QByteArray("KRV_ROOT=/srv/krv\n\xff\xfe\nKRV_GS_TIME_LIMIT=5\n"), QString(), 0,
            1 },
        { "a file with NULs sets nothing", QByteArray("KRV_ROOT=/srv/krv\n\0\n", 20), QString(), 0, 1 },
    };
    for (const auto& c : cases) {
        // Puts the row's name into any failure message from this iteration.
        SCOPED_TRACE(c.name);
        const SystemConfig config = systemConfigParse(c.text);
        EXPECT_EQ(config.krvRoot, c.root);
        EXPECT_EQ(config.gsTimeLimit, c.seconds);
        EXPECT_EQ(config.problems.size(), c.problems) << config.problems.join(u'\n').toStdString();
    }
    const QStringList told = systemConfigParse("\nKRV_ROOT=krv\n").problems;
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.at(0).startsWith(QStringLiteral("2 行目: KRV_ROOT "))) << told.at(0).toStdString();
}

// The new temporary folder holds no r3817.conf yet, so the first read finds nothing and reports
// nothing; reading the folder itself reports exactly one problem.
TEST(SystemConfig, AMissingFileIsNoProblemAndAnUnreadableOneIsTold)
{
    QTemporaryDir dir;
    const SystemConfig missing = systemConfigRead(dir.filePath(QStringLiteral("r3817.conf")));
    EXPECT_EQ(missing.krvRoot, QString());
    EXPECT_TRUE(missing.problems.isEmpty());

    const SystemConfig folder = systemConfigRead(dir.path());
    EXPECT_EQ(folder.krvRoot, QString());
    EXPECT_EQ(folder.problems.size(), 1);

    QFile file(dir.filePath(QStringLiteral("r3817.conf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("KRV_ROOT=/srv/krv\r\n");
    file.close();
    EXPECT_EQ(systemConfigRead(file.fileName()).krvRoot, QStringLiteral("/srv/krv"));
    // Appending 70 KiB of comment characters after a valid root makes the reader reject the file
    // as a whole: the root it held is dropped and one problem is reported.
    const SystemConfig huge = [&] {
        file.open(QIODevice::Append);
        file.write(QByteArray(70 * 1024, '#'));
        file.close();
        return systemConfigRead(file.fileName());
    }();
    EXPECT_EQ(huge.krvRoot, QString());
    EXPECT_EQ(huge.problems.size(), 1);
}

// Krv_Root always ends in a slash. An empty KRV_ROOT counts as unset, so the file's root wins;
// with neither set, the root is KRV under the home folder.
TEST(SystemConfig, TheEnvironmentOverridesTheFileForTheRoot)
{
    SystemConfig config;
    config.krvRoot = QStringLiteral("/srv/krv");
    ScopedEnv env;
    env.unset("KRV_ROOT");
    EXPECT_EQ(Krv_Root(config), QStringLiteral("/srv/krv/"));
    env.set("KRV_ROOT", "");
    EXPECT_EQ(Krv_Root(config), QStringLiteral("/srv/krv/"));
    env.set("KRV_ROOT", "/home/shared/krv");
    EXPECT_EQ(Krv_Root(config), QStringLiteral("/home/shared/krv/"));
    env.unset("KRV_ROOT");
    EXPECT_EQ(Krv_Root(SystemConfig()), QDir::homePath() + QStringLiteral("/KRV/"));
}

} // namespace
