/*
 * Tests Deliver_File and bbsEntryUrl. Depending on the settings, a finished PDF either goes to the
 * mail program M5090 as one slash-joined argument, or a board entry page opens in the browser.
 * Bq_Main 1 with a known board type opens the board page; otherwise mail is used. When the mail
 * program fails, one failure box with an OK button names the file and gives a sentence. The
 * programs' output appears only in the box's details and in the error log. bbsEntryUrl chooses an
 * edit page by type and puts the current year in place of a year placeholder in the id.
 */
#include "delivery/Delivery.h"

#include "common/ErrorReport.h"
#include "platform/CodePage932.h"
#include "platform/Ui.h"
#include "support/RecordingProgram.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace {

class DeliveryTest : public TestServices {
protected:
    DeliveryTest()
    {
        settings.Bq_Url = QStringLiteral("http://bq/cgi-bin/bq_main.cgi");
        // The result's name holds a space, so the test shows that the path still reaches M5090
        // inside its single argument.
        result = writeFile(QStringLiteral("out/a b.PDF"), "%PDF-1.4\n");
    }

    // What the mail program was started with, once it has run.
    QStringList mailArguments() const
    {
        // Waits for the recorded run first, so the arguments read are those of the call just made.
        mail.waitForRun();
        return mail.arguments();
    }
    QString errorLog() const { return Cp932::decode(readFile(errLogPath(services))); }

    // The mail program beside the running program.
    RecordingProgram mail { path(QStringLiteral("M5090")) };
    ConversionSettings settings;
    QString result;
};

TEST_F(DeliveryTest, MailProgramGetsTheOneArgument)
{
    settings.Mail_To = QStringLiteral("hanako@example.jp");
    // The recipient field is filled only when Mail_To_Check is 1; with 0 it stays empty, though
    // Mail_To is set.
    for (const int check : { 0, 1 }) {
        // A fresh recorder for each round, so the second round's arguments are not mixed with the
        // first's.
        mail = RecordingProgram(path(QStringLiteral("M5090")));
        settings.Mail_To_Check = check;
        Deliver_File(services, settings, result, QStringLiteral("a b.PDF"));
        const QString recipient = check == 1 ? settings.Mail_To : QString();
        EXPECT_EQ(
            mailArguments(), QStringList { result + u'/' + recipient + QStringLiteral("/a b.PDF/a b.PDF/TRUE//") });
    }
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// Without a mail client the mail program fails: the user is told why and
// what to do in Japanese; what the programs said is behind the box's details
// and in the error log, never in the sentence.
TEST_F(DeliveryTest, AFailedMailProgramIsShownAndLogged)
{
    ScopedEnv env;
    env.set("KRV_ROOT", QFile::encodeName(path(QStringLiteral("root"))));
    // The test's bin comes first on PATH, so its failing xdg-email is the one found by the real
    // M5090.
    env.set("PATH", QFile::encodeName(path(QStringLiteral("bin"))) + ":/usr/bin:/bin");
    Write_Script(path(QStringLiteral("bin/xdg-email")), "echo 'no method available for opening mailto:' >&2\nexit 3\n");
    QFile::remove(path(QStringLiteral("M5090")));
    const struct {
        QString program; // "" for none at all
        QString sentence;
        QString details;
    } cases[] = {
        { QStringLiteral(R3817_BIN "/M5090"), QStringLiteral("メールソフトが見つかりません。"),
            QStringLiteral("no method available for opening mailto:") },
        { QStringLiteral("fake"), QStringLiteral("詳細を確かめてください。"), QStringLiteral("終了コード 5") },
        { QString(), QStringLiteral("メールプログラム (M5090) を起動できません。"), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence.toStdString());
        // Each case starts without M5090, so a link or script from the case before cannot be
        // reused.
        QFile::remove(path(QStringLiteral("M5090")));
        // Three cases: the real M5090 linked in, which fails through xdg-email; a script ending
        // with exit 5; and no program at all, which cannot start and leaves the details without an
        // expected text.
        if (c.program == QStringLiteral("fake"))
            Write_Script(path(QStringLiteral("M5090")), "exit 5\n");
        else if (!c.program.isEmpty())
            QFile::link(c.program, path(QStringLiteral("M5090")));
        ui.shown.clear();
        Deliver_File(services, settings, result, QStringLiteral("a b.PDF"));
        ASSERT_EQ(ui.shown.size(), 1);
        const ScriptedUi::Shown& box = ui.shown[0];
        EXPECT_EQ(box.kind, QStringLiteral("failure"));
        EXPECT_EQ(box.buttons, int(Ui::OkOnly));
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("メールに渡せませんでした : ") + result));
        EXPECT_TRUE(box.text.contains(c.sentence)) << box.text.toStdString();
        EXPECT_FALSE(box.details.isEmpty());
        EXPECT_TRUE(box.details.contains(c.details)) << box.details.toStdString();
        if (!c.details.isEmpty()) {
            // The programs' own words belong only in the details, never in the sentence the user
            // reads.
            EXPECT_FALSE(box.text.contains(c.details)) << box.text.toStdString();
        }
        EXPECT_FALSE(box.text.contains(QStringLiteral("xdg-"))) << box.text.toStdString();
        // The log is compared with the details after whitespace is collapsed.
        EXPECT_TRUE(errorLog().contains(box.details.simplified()));
        EXPECT_TRUE(errorLog().contains(QStringLiteral("Mail_Program_Run : ") + path(QStringLiteral("M5090"))));
    }
}

// The mail program beside this program comes before one in the current
// folder, also when the files kept beside the program live elsewhere (an
// installed program's folder cannot be written).
TEST_F(DeliveryTest, MailProgramBesideTheProgramFirst)
{
    const RecordingProgram current(path(QStringLiteral("cwd/M5090")));
    services.programFolder = path(QStringLiteral("root/R3817"));
    const QString before = QDir::currentPath();
    // With the current folder holding its own M5090, the one beside the running program must still
    // be chosen.
    QDir::setCurrent(path(QStringLiteral("cwd")));
    Deliver_File(services, settings, result, QStringLiteral("a b.PDF"));
    // The old current folder is restored before the checks, so later tests do not run inside cwd.
    QDir::setCurrent(before);
    EXPECT_EQ(mailArguments(), QStringList { result + QStringLiteral("//a b.PDF/a b.PDF/TRUE//") });
    EXPECT_FALSE(current.ran());
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(DeliveryTest, BoardEntryOpensInTheBrowser)
{
    settings.Bq_Main = 1;
    settings.Bbs_Type = QStringLiteral("BBS");
    settings.Bbs_Id = QStringLiteral("01");
    Deliver_File(services, settings, result, QStringLiteral("a b.PDF"));
    EXPECT_EQ(desktop.opened,
        QStringList {
            QStringLiteral("http://bq/cgi-bin/bq_main.cgi/BBS_EDIT?0+01+-1+TOP+NEW+PUP+aaa+++&yyyy_chk=0&yyyy=") });

    desktop.opened.clear();
    // An empty type, lower-case "bbs" and an unknown "WIKI" open nothing, and neither does Bq_Main
    // 2; none of these runs the mail program either.
    for (const QString& type : { QString(), QStringLiteral("bbs"), QStringLiteral("WIKI") }) {
        settings.Bbs_Type = type;
        Deliver_File(services, settings, result, QStringLiteral("a b.PDF"));
    }
    settings.Bbs_Type = QStringLiteral("BBS");
    settings.Bq_Main = 2;
    Deliver_File(services, settings, result, QStringLiteral("a b.PDF"));
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_FALSE(mail.ran());
}

TEST(BbsEntryUrl, PagesTailsAndTheYear)
{
    const QString year = QString::number(QDate::currentDate().year());
    struct Case {
        QString type;
        QString id;
        QString expected; // after Bq_Url
    };
    // "YYYY" and "yyyy" in an id become the current year, setting yyyy_chk=1 and yyyy to the year;
    // for BBS, "YYYY" stays as it is. MAL uses MAL_SMTP_EDIT with an empty third field instead of
    // -1.
    const Case cases[] = {
        { QStringLiteral("BBS"), QStringLiteral("01"),
            QStringLiteral("/BBS_EDIT?0+01+-1+TOP+NEW+PUP+aaa+++&yyyy_chk=0&yyyy=") },
        { QStringLiteral("FAQ"), QStringLiteral("FAX_YYYY"),
            QStringLiteral("/FAQ_EDIT?0+FAX_") + year + QStringLiteral("+-1+TOP+NEW+PUP+aaa+++&yyyy_chk=1&yyyy=")
                + year },
        { QStringLiteral("MAL"), QStringLiteral("01_yyyy"),
            QStringLiteral("/MAL_SMTP_EDIT?0+01_") + year + QStringLiteral("++TOP+NEW+PUP+aaa+++&yyyy_chk=1&yyyy=")
                + year },
        { QStringLiteral("MAL"), QStringLiteral("02"),
            QStringLiteral("/MAL_SMTP_EDIT?0+02++TOP+NEW+PUP+aaa+++&yyyy_chk=0&yyyy=") },
        { QStringLiteral("BBS"), QStringLiteral("YYYY"),
            QStringLiteral("/BBS_EDIT?0+YYYY+-1+TOP+NEW+PUP+aaa+++&yyyy_chk=0&yyyy=") },
    };
    // With an empty Bq_Url, only the tail is answered.
    for (const QString& bqUrl : { QStringLiteral("http://bq/cgi-bin/bq_main.cgi"), QString() }) {
        for (const Case& c : cases) {
            ConversionSettings settings;
            settings.Bq_Url = bqUrl;
            settings.Bbs_Type = c.type;
            settings.Bbs_Id = c.id;
            EXPECT_EQ(bbsEntryUrl(settings), bqUrl + c.expected) << c.id.toStdString();
        }
    }
    ConversionSettings other;
    other.Bbs_Type = QStringLiteral("faq");
    // A lower-case type is not recognized and gives an empty URL.
    EXPECT_EQ(bbsEntryUrl(other), QString());
}

} // namespace
