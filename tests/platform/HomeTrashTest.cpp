/*
 * Tests moveToHomeTrash against a temporary home whose data folder holds the trash. A file moves
 * into Trash/files under its own name, and the Trash folder is made for its owner only. When the
 * data folder is blocked, the move fails and the file stays in place.
 */
#include "platform/HomeTrash.h"

#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A home of the test's own: $XDG_DATA_HOME is data/ inside it.
class HomeTrashTest : public ::testing::Test {
protected:
    // Pointing XDG_DATA_HOME inside the temporary folder keeps the trash out of the real user's
    // home.
    HomeTrashTest() { env.set("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data")))); }

    QString path(const QString& name) const { return home.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        // This uses EXPECT rather than ASSERT because gtest's fatal assertions need a void
        // function, and this helper returns the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return file.fileName();
    }

    QTemporaryDir home;
    ScopedEnv env;
};

TEST_F(HomeTrashTest, MakesTheTrashForItsOwnerAndMovesTheFileThere)
{
    const QString report = write(QStringLiteral("report.PDF"), "report");
    ASSERT_TRUE(moveToHomeTrash(report));
    EXPECT_FALSE(QFile::exists(report));
    QFile trashed(path(QStringLiteral("data/Trash/files/report.PDF")));
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll(), QByteArray("report"));
    // The owner needs read, write and search on Trash, and no group or other bit may be set.
    const QFile::Permissions trash = QFileInfo(path(QStringLiteral("data/Trash"))).permissions();
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(trash & owner, owner);
    EXPECT_EQ(trash & others, QFile::Permissions());
}

TEST_F(HomeTrashTest, WithoutAPlaceForTheTrashTheFileStays)
{
    // A plain file named data makes data/Trash impossible to create.
    write(QStringLiteral("data"), "a file where the data folder belongs");
    const QString report = write(QStringLiteral("report.PDF"), "report");
    EXPECT_FALSE(moveToHomeTrash(report));
    EXPECT_TRUE(QFile::exists(report));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("files/report.PDF"))))
        << "nothing lands in the current folder";
}

} // namespace
