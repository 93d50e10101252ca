/*
 * Drives ErrorReport, ErrorReport2, Err_Log, reportFailure, Steps and the Wait helpers against the
 * scripted ui and the log files in the test folder. Each test reads back what the ui recorded
 * (boxes, kinds, titles, beeps, answers used) and the log text decoded from code page 932. This
 * keeps what the user sees apart from what is logged. Scripted answers are used up in order, which
 * is how retry, ignore and abort paths are steered.
 */
#include "common/ErrorReport.h"

#include "common/Steps.h"
#include "common/Wait.h"
#include "platform/CodePage932.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <functional>

namespace {

class ErrorReportTest : public TestServices {
protected:
    // The program-folder log holds code page 932 bytes, so it is decoded before it is compared
    // with Unicode text.
    QString errorLog() const { return Cp932::decode(readFile(path("R3817.ERR"))); }
};

} // namespace

TEST_F(ErrorReportTest, NumberZeroDoesNothing)
{
    // Number 0 means no error: the answer is 0, with no beep, no box and no log file.
    EXPECT_EQ(ErrorReport(services, 0, QString(), QStringLiteral("File_del : x"), true), 0);
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(path("R3817.ERR")));
}

TEST_F(ErrorReportTest, AskedReportShowsTheBoxAndLogsATimeStampedLine)
{
    // ErrorReport hands back the answer the box got, here the one scripted Retry.
    ui.answers = { Ui::Retry };
    EXPECT_EQ(ErrorReport(services, 53, QStringLiteral("ファイルが見つかりません。"),
                  QStringLiteral("File_del : /tmp/a"), true),
        Ui::Retry);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("error"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("ＱＸｴﾗｰ "));
    EXPECT_EQ(ui.shown[0].text,
        QStringLiteral("R3817 / R3817 / ERR_No = 53 / ファイルが見つかりません。\r\nFile_del : /tmp/a"));
    EXPECT_EQ(ui.beeps, 1);

    // The anchored pattern shows the file holds exactly one line: a time stamp like
    // 2024/03/07-09:05:04, then the program, the procedure, the number and the description, ended
    // by CRLF.
    const QRegularExpression line(
        QStringLiteral("^\\d{4}/\\d{2}/\\d{2}-\\d{2}:\\d{2}:\\d{2} - R3817\\.EXE , File_del : /tmp/a , ERR_No = 53 , "
                       "ファイルが見つかりません。\r\n$"));
    EXPECT_TRUE(line.match(errorLog()).hasMatch()) << errorLog().toStdString();
}

TEST_F(ErrorReportTest, SpecialNumbersAndTheAskFlag)
{
    struct Case {
        int number;
        bool ask;
        int answer;
        bool box;
        QString boxEnd;
        QString logEnd;
    };
    // Number 70 is never boxed and answers 0, but it still logs extra text. Number 75 shows its
    // extra text in the box and returns the scripted Abort. A report that isn't asked still shows
    // a notice and answers 1.
    const Case cases[] = {
        { 70, true, 0, false, {}, QStringLiteral(" , d FILE LOCK（書込み禁止）\r\n") },
        { 75, true, Ui::Abort, true, QStringLiteral("p読込み専用（書込み禁止）"),
            QStringLiteral(" , d 読込み専用（書込み禁止）\r\n") },
        // Not asked about, but still shown: the log may be out of reach.
        { 53, false, 1, true, QStringLiteral("p"), QStringLiteral(" , d\r\n") },
        { 70, false, 0, false, {}, QStringLiteral(" FILE LOCK（書込み禁止）\r\n") },
    };
    for (const Case& c : cases) {
        ui.shown.clear();
        ui.answers = { Ui::Abort };
        // Each case starts with no log, so a case that writes nothing can't pass on the line of
        // the case before it.
        QFile::remove(path("R3817.ERR"));
        EXPECT_EQ(ErrorReport(services, c.number, QStringLiteral("d"), QStringLiteral("p"), c.ask), c.answer)
            << c.number;
        EXPECT_EQ(ui.shown.size(), c.box ? 1 : 0) << c.number;
        if (c.box) {
            EXPECT_TRUE(ui.shown[0].text.endsWith(c.boxEnd));
            // The ask flag picks the kind of box: "error" when asked, "notice" when not.
            EXPECT_EQ(ui.shown[0].kind, c.ask ? QStringLiteral("error") : QStringLiteral("notice"));
        }
        EXPECT_TRUE(errorLog().endsWith(c.logEnd)) << errorLog().toStdString();
    }
}

TEST_F(ErrorReportTest, NulCharactersAreRemovedFromTheProcedure)
{
    ui.defaultAnswer = Ui::Abort;
    // The NUL inside "a\0b" is dropped from both the box and the log line, leaving "ab".
    ErrorReport(services, 53, QStringLiteral("d"), QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), true);
    EXPECT_TRUE(ui.shown[0].text.endsWith(QStringLiteral("\r\nab")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral(" , ab , ")));
}

TEST_F(ErrorReportTest, TheErrorLogGoesToTheOutputFolderWhenSet)
{
    // A trailing slash on the output folder makes no difference to the log path. Once that folder
    // is set, the program folder gets no log.
    folders.output = path("out");
    QDir().mkpath(folders.output);
    EXPECT_EQ(errLogPath(services), path("out/R3817.ERR"));
    folders.output = path("out/");
    EXPECT_EQ(errLogPath(services), path("out/R3817.ERR"));
    ErrorReport(services, 53, QStringLiteral("d"), QStringLiteral("p"), false);
    EXPECT_TRUE(QFile::exists(path("out/R3817.ERR")));
    EXPECT_FALSE(QFile::exists(path("R3817.ERR")));
}

TEST_F(ErrorReportTest, ErrLogAppendsToAGivenLogAndAnswersItsPath)
{
    const QString log = path("logs/print.log");
    QDir().mkpath(path("logs"));
    // Err_Log answers the path it wrote to and appends to it. Splitting on CRLF gives three parts,
    // the last empty, because every line ends in CRLF.
    EXPECT_EQ(Err_Log(services, QStringLiteral("一行目"), log), log);
    Err_Log(services, QStringLiteral("二行目"), log);
    const QStringList lines = Cp932::decode(readFile(log)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" - 一行目")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" - 二行目")));
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST_F(ErrorReportTest, ErrorReport2KeepsOnlyTheLastReportWithoutStampOrLineEnd)
{
    // The second report replaces the first in R3817.LOG, and R3817.ERR is not touched.
    ErrorReport2(services, 53, QStringLiteral("d1"), QStringLiteral("first"), false);
    ErrorReport2(services, 76, QStringLiteral("d2"), QStringLiteral("second"), false);
    EXPECT_EQ(Cp932::decode(readFile(path("R3817.LOG"))), QStringLiteral("R3817.EXE , second , ERR_No = 76 , d2"));
    EXPECT_FALSE(QFile::exists(path("R3817.ERR")));
}

TEST_F(ErrorReportTest, StepsRetrySkipAndLeave)
{
    // Answer 4 runs the failing step again, 5 goes on with the next step,
    // anything else leaves.
    int tries = 0;
    // First run: 53, then Retry runs the step again, and the second try gives 0, so run is true
    // and error is 0. Second run: 76 and Ignore, so run is true and error stays 76. Third run: 57
    // and Abort, so run is false. That makes three boxes.
    ui.answers = { Ui::Retry, Ui::Ignore, Ui::Abort };
    Steps steps(services, QStringLiteral("Test : x"));
    EXPECT_TRUE(steps.run([&] { return ++tries < 2 ? 53 : 0; }));
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(steps.error(), 0);
    EXPECT_TRUE(steps.run([] { return 76; }));
    EXPECT_EQ(steps.error(), 76);
    EXPECT_FALSE(steps.run([] { return 57; }));
    EXPECT_EQ(steps.error(), 57);
    EXPECT_EQ(steps.answer(), Ui::Abort);
    ASSERT_EQ(ui.shown.size(), 3);
    EXPECT_TRUE(ui.shown[2].text.endsWith(QStringLiteral("\r\nTest : x")));
}

TEST_F(ErrorReportTest, StepsLeaveUnreportedOnNumbersHandledByTheRoutine)
{
    Steps steps(services, QStringLiteral("x"));
    // For a number the predicate claims, run returns false without any box or log line, and error
    // still holds 70.
    steps.handleItself([](int number) { return number == 70; });
    EXPECT_FALSE(steps.run([] { return 70; }));
    EXPECT_EQ(steps.error(), 70);
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(path("R3817.ERR")));
}

TEST(Wait, SlicesOfTenMilliseconds)
{
    // One slice per started 10 ms plus one: 0 and 5 give 1, 10 gives 2, 100 gives 11. Five seconds
    // are 5000 ms, which gives 501.
    const int cases[][2] = { { 0, 1 }, { 5, 1 }, { 10, 2 }, { 100, 11 }, { 1000, 101 } };
    for (const auto& c : cases)
        EXPECT_EQ(waitMsSlices(c[0]), c[1]) << c[0];
    EXPECT_EQ(waitSecSlices(5), 501);
}

TEST(Wait, PendingEventsRunDuringAWait)
{
    bool ran = false;
    // A zero-delay timer fires only when events are processed, so `ran` proves Wait_Ms runs the
    // event loop while it waits.
    QTimer::singleShot(0, [&] { ran = true; });
    Wait_Ms(20);
    EXPECT_TRUE(ran);
}

TEST_F(ErrorReportTest, LogFallsBackToAFolderThatTakesTheLine)
{
    // The output folder's path is taken by a file; the user folder takes the line.
    folders.output = writeFile("blocked", "x") + u'/';
    folders.user = path("user/");
    QDir().mkpath(folders.user);
    // Err_Log answers the folder that took the line, not the one first tried.
    EXPECT_EQ(Err_Log(services, QStringLiteral("line one")), folders.user + QStringLiteral("R3817.ERR"));
    EXPECT_TRUE(Cp932::decode(readFile(folders.user + "R3817.ERR")).contains(QStringLiteral("line one")));

    // Neither: the program folder's log.
    folders.user = path("blocked/user/");
    EXPECT_EQ(Err_Log(services, QStringLiteral("line two")), path("R3817.ERR"));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("line two")));
}

// A failure is told in its sentence; what lies behind it (a tool's lines) is
// behind the box's details and on the one log line, never in the sentence.
TEST_F(ErrorReportTest, AFailureShowsItsSentenceWithTheDetailsApart)
{
    // In the log, the sentence's line break becomes a space. The details' lines are joined by " |
    // ", and the blank line and the final newline are dropped.
    const QString details = QStringLiteral("xdg-open: firefox: not found\n\nxdg-open: no method available\n");
    const struct {
        const char* how;
        std::function<void()> report;
        QString shownText;
        QString logEnd;
    } cases[] = {
        { "failure",
            [&] {
                reportFailure(services,
                    { 88, QStringLiteral("メールソフトが見つかりません。\nインストールしてください。"), details },
                    QStringLiteral("Mail"));
            },
            QStringLiteral("メールソフトが見つかりません。\nインストールしてください。"),
            QStringLiteral(
                "R3817.EXE , Mail , ERR_No = 88 , メールソフトが見つかりません。 インストールしてください。 : "
                "xdg-open: firefox: not found | xdg-open: no method available\r\n") },
        { "report not asked",
            [&] {
                ErrorReport(services, 88, QStringLiteral("解除エラー a.pdf : 壊れています。"),
                    QStringLiteral("PDF2UnANGO"), false, details);
            },
            QStringLiteral("R3817 / R3817 / ERR_No = 88 / 解除エラー a.pdf : 壊れています。\r\nPDF2UnANGO"),
            QStringLiteral("R3817.EXE , PDF2UnANGO , ERR_No = 88 , 解除エラー a.pdf : 壊れています。 : "
                           "xdg-open: firefox: not found | xdg-open: no method available\r\n") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ui.shown.clear();
        QFile::remove(path("R3817.ERR"));
        c.report();
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].text, c.shownText);
        EXPECT_FALSE(ui.shown[0].text.contains(QStringLiteral("xdg-open")));
        // Only reportFailure's box, of kind "failure", carries the details and its own title.
        // ErrorReport's box has neither.
        if (ui.shown[0].kind == QStringLiteral("failure")) {
            EXPECT_EQ(ui.shown[0].details, details);
            EXPECT_EQ(ui.shown[0].title, QStringLiteral("確認"));
        }
        EXPECT_TRUE(errorLog().endsWith(c.logEnd)) << errorLog().toStdString();
        // However many lines the details have, the report is a single CRLF-ended log line.
        EXPECT_EQ(errorLog().count(QStringLiteral("\r\n")), 1);
    }
}
