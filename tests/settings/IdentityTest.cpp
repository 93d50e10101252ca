/*
 * Tests how the user's identity is located, read and written. Make_Root_Paths builds the root,
 * user and manage folders from KRV_ROOT or HOME and the session's login name. Krv_uid_get reads
 * the first lines of krv_uid.dat at start-up. identitySave and identityLoad write and read all
 * eleven lines, in code page 932 with CR LF line ends. The fixture writes the file into
 * USERS/taro/, which userFolder names. Most tests end by checking ui.shown to prove that no
 * message was shown.
 */
#include "settings/Identity.h"

#include "common/Scrambler.h"
#include "platform/CodePage932.h"
#include "settings/SettingsFile.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include <sys/stat.h>

namespace {

QStringList fields(const UserIdentity& u)
{
    return { u.Kanji_Name, u.Login_Name, u.User_Id, u.Phone, u.Fax, u.Mail, u.Shared_Root, u.Krv_Root, u.bq_Url,
        u.bq_Id, u.bq_Pwd };
}

class IdentityTest : public TestServices {
protected:
    // Writes the lines, each ended by CR LF, as the identity file.
    void writeIdentity(const QStringList& lines) const
    {
        // The last line also gets its CR LF, so the file ends with a line end, as identitySave
        // writes it.
        writeFile(QStringLiteral("USERS/taro/krv_uid.dat"), Cp932::encode(lines.join(QStringLiteral("\r\n")) + "\r\n"));
    }

    ScopedEnv env;
    // The folder ends with a slash, because Identity_Path appends "krv_uid.dat" directly, as the
    // first test checks.
    const QString userFolder = path(QStringLiteral("USERS/taro/"));
};

TEST_F(IdentityTest, FoldersLieUnderTheRoot)
{
    const QString home = path(QStringLiteral("home"));
    // Without KRV_ROOT the root is HOME followed by "/KRV/", and the user and manage folders lie
    // under it.
    env.set("HOME", home.toLocal8Bit());
    env.unset("KRV_ROOT");
    const QString login = Login_User_Name(services);
    ASSERT_FALSE(login.isEmpty());

    RootPaths paths = Make_Root_Paths(services);
    EXPECT_EQ(paths.root, home + QStringLiteral("/KRV/"));
    EXPECT_EQ(paths.User_Folder, home + QStringLiteral("/KRV/USERS/") + login + u'/');
    EXPECT_EQ(paths.manageFolder, home + QStringLiteral("/KRV/MANAGE/"));
    EXPECT_EQ(Identity_Path(paths.User_Folder), paths.User_Folder + QStringLiteral("krv_uid.dat"));

    // A root given with or without its final slash ends up with exactly one slash.
    for (const char* root : { "/srv/krv", "/srv/krv/" }) {
        env.set("KRV_ROOT", root);
        paths = Make_Root_Paths(services);
        EXPECT_EQ(paths.root, QStringLiteral("/srv/krv/"));
        EXPECT_EQ(paths.User_Folder, QStringLiteral("/srv/krv/USERS/") + login + u'/');
    }
}

// The login name is the session's: the user's folder is named after it, or
// "ZZZ" when the session knows no name.
TEST_F(IdentityTest, TheLoginNameComesFromTheSession)
{
    env.set("KRV_ROOT", "/srv/krv");
    ScriptedSession scripted;
    services.session = &scripted;
    // A session without a login name still gives an empty Login_Name; only the folder falls back
    // to ZZZ.
    const struct {
        QString login;
        QString userFolder;
    } cases[] = {
        { QStringLiteral("hanako"), QStringLiteral("/srv/krv/USERS/hanako/") },
        { QString(), QStringLiteral("/srv/krv/USERS/ZZZ/") },
    };
    for (const auto& c : cases) {
        scripted.login = c.login;
        EXPECT_EQ(Login_User_Name(services), c.login);
        EXPECT_EQ(Make_Root_Paths(services).User_Folder, c.userFolder);
        UserIdentity identity;
        Krv_uid_get(services, identity, userFolder);
        EXPECT_EQ(identity.Login_Name, c.login);
    }
    // scripted is local to this test and is destroyed when the test ends, so services must point
    // back at the fixture's own session first.
    services.session = &session;
}

TEST_F(IdentityTest, StartupReadsTheFirstSevenLines)
{
    writeIdentity({ QStringLiteral("山田太郎"), QStringLiteral("taro"), QStringLiteral("0123"), QStringLiteral("03-1"),
        QStringLiteral("03-2"), QStringLiteral("t@x.jp"), QStringLiteral("/share"), QStringLiteral("/krv"),
        QStringLiteral("http://h/"), QStringLiteral("id"), QString() });
    UserIdentity identity;
    identity.Krv_Root = QStringLiteral("kept");
    identity.bq_Id = QStringLiteral("kept");

    EXPECT_TRUE(Krv_uid_get(services, identity, userFolder));
    EXPECT_EQ(fields(identity),
        (QStringList { QStringLiteral("山田太郎"), QStringLiteral("taro"), QStringLiteral("012"),
            QStringLiteral("03-1"), QStringLiteral("03-2"), QStringLiteral("t@x.jp"), QStringLiteral("/share/"),
            QStringLiteral("kept"), QString(), QStringLiteral("kept"), QString() }));
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(IdentityTest, RegistrationNeedsAnIdUnlessRunAsTheRegistrationProgram)
{
    UserIdentity identity;
    identity.User_Id = QStringLiteral("999");
    // Without a file the call fails, User_Id is cleared instead of keeping "999", and Login_Name
    // is taken from the session.
    EXPECT_FALSE(Krv_uid_get(services, identity, userFolder)); // no file
    EXPECT_TRUE(identity.User_Id.isEmpty());
    EXPECT_EQ(identity.Login_Name, Login_User_Name(services));

    writeIdentity(
        { QStringLiteral("山田"), QString(), QString(), QString(), QString(), QString(), QStringLiteral("/s") });
    EXPECT_FALSE(Krv_uid_get(services, identity, userFolder));
    EXPECT_EQ(identity.Kanji_Name, QStringLiteral("山田"));
    EXPECT_EQ(identity.Login_Name, QString());

    // Under the program name u3310, the same file without an id is accepted, and so is no file at
    // all; with no file, Shared_Root is cleared.
    services.exeBaseName = QStringLiteral("u3310");
    EXPECT_TRUE(Krv_uid_get(services, identity, userFolder));
    EXPECT_EQ(identity.Shared_Root, QStringLiteral("/s/"));
    QFile::remove(Identity_Path(userFolder));
    EXPECT_TRUE(Krv_uid_get(services, identity, userFolder));
    EXPECT_EQ(identity.Shared_Root, QString());
}

// Kanji_Name has 25 characters and is cut to 20; User_Id "0123" is cut to "012". The cut is
// applied to the saved object itself, so the values loaded back compare equal to it.
TEST_F(IdentityTest, SavedIdentityReadsBackCut)
{
    UserIdentity saved;
    saved.Kanji_Name = QStringLiteral("壱弐参四五六七八九十壱弐参四五六七八九十壱弐参四五");
    saved.Login_Name = QStringLiteral("taro");
    saved.User_Id = QStringLiteral("0123");
    saved.Phone = QStringLiteral("03-1111");
    saved.Fax = QStringLiteral("03-2222");
    saved.Mail = QStringLiteral("taro@example.jp");
    saved.Shared_Root = QStringLiteral("/share/");
    saved.Krv_Root = QStringLiteral("/krv/");
    saved.bq_Url = QStringLiteral("http://bq.example.jp/cgi-bin/bq_main.cgi");
    saved.bq_Id = QStringLiteral("taro");
    saved.bq_Pwd = QStringLiteral("ひみつ");

    EXPECT_EQ(identitySave(services, saved, userFolder), 0);
    EXPECT_EQ(saved.Kanji_Name, QStringLiteral("壱弐参四五六七八九十壱弐参四五六七八九十"));
    EXPECT_EQ(saved.User_Id, QStringLiteral("012"));

    const QByteArray bytes = readFile(Identity_Path(userFolder));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Eleven line feeds, with the file ending in CR LF: one line per field and no empty line after
    // the last.
    EXPECT_EQ(bytes.count('\n'), 11);
    EXPECT_TRUE(bytes.startsWith("\x88\xeb\x93\xf3")); // 壱弐 in code page 932
    const QStringList lines = Cp932::decode(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.at(0), saved.Kanji_Name);
    EXPECT_EQ(lines.at(2), QStringLiteral("012"));
    // The password line holds pairs of letters from a to p, at least seven pairs.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([a-p][a-p]){7,}$")).match(lines.at(10)).hasMatch());

    struct stat info { };
    ASSERT_EQ(stat(Identity_Path(userFolder).toLocal8Bit().constData(), &info), 0);
    // Only the owner may read or write the file, since it holds the scrambled password.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    UserIdentity loaded;
    identityLoad(services, loaded, userFolder);
    EXPECT_EQ(fields(loaded), fields(saved));
    EXPECT_TRUE(ui.shown.isEmpty());
}

// With no file, Login_Name is kept and Shared_Root becomes the KRV_ROOT folder. bq_Url becomes
// identityDefaultBqUrl(), and bq_Id and bq_Pwd are cleared. The default address has the usual CGI
// path but a different host from the settings file's default.
TEST_F(IdentityTest, LoadGivesTheWindowsDefaults)
{
    env.set("KRV_ROOT", "/srv/krv");
    UserIdentity identity;
    identity.Login_Name = QStringLiteral("hanako");
    identity.bq_Id = QStringLiteral("old");
    identity.bq_Pwd = QStringLiteral("old");

    identityLoad(services, identity, userFolder); // no file
    EXPECT_EQ(identity.Login_Name, QStringLiteral("hanako"));
    EXPECT_EQ(identity.Shared_Root, QStringLiteral("/srv/krv/"));
    EXPECT_EQ(identity.bq_Url, identityDefaultBqUrl());
    EXPECT_TRUE(identity.bq_Id.isEmpty());
    EXPECT_TRUE(identity.bq_Pwd.isEmpty());
    EXPECT_EQ(QUrl(identity.bq_Url).path(), QStringLiteral("/cgi-bin/bq_main.cgi"));
    EXPECT_NE(QUrl(identity.bq_Url).host(), QUrl(settingsDefaultBqUrl()).host());

    writeIdentity(
        { QStringLiteral("山田"), QString(), QStringLiteral("4567"), QString(), QString(), QString(), QString() });
    identityLoad(services, identity, userFolder);
    EXPECT_EQ(identity.Login_Name, Login_User_Name(services));
    EXPECT_EQ(identity.User_Id, QStringLiteral("456"));
    EXPECT_EQ(identity.Shared_Root, QStringLiteral("/srv/krv/"));
    EXPECT_EQ(identity.bq_Url, identityDefaultBqUrl()); // line 9 is not there
}

} // namespace
