#include "convert/PsJob.h"

#include "common/DateText.h"
#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/Pickers.h"
#include "platform/CodePage932.h"
#include "platform/HeadlessUi.h"
#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"
#include "support/TrickleDevice.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

// --- titles -----------------------------------------------------------------

struct TitleCase {
    const char* what;
    QByteArray title; // as it stands after "%%Title:"
    QString name;
};

class TitleToName : public ::testing::TestWithParam<TitleCase> {
protected:
    const Services services;
};

TEST_P(TitleToName, DecodesAndCleans)
{
    EXPECT_EQ(Title_To_Name(services, GetParam().title), GetParam().name) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleToName,
    ::testing::Values(
        TitleCase { "literal string", "(Microsoft Word - report.doc)", QStringLiteral("Microsoft_Word_-_report.doc") },
        TitleCase { "doubled backslashes keep the last component", "(C:\\\\Documents\\\\plan.xls)",
            QStringLiteral("plan.xls") },
        TitleCase { "octal 110 is H", "(\\110ello)", QStringLiteral("Hello") },
        TitleCase { "octal below 16 keeps its digits", "(a\\007b)", QStringLiteral("a007b") },
        TitleCase { "escaped parentheses", "(a \\(copy\\).txt)", QStringLiteral("a_(copy).txt") },
        TitleCase { "hexadecimal Shift_JIS", "<82A082A2>", QStringLiteral("あい") },
        TitleCase { "lower-case hexadecimal stays undecoded", "<82a082a2>", QStringLiteral("82a082a2") },
        TitleCase { "UTF-16 hexadecimal stays undecoded", "<00480069>", QStringLiteral("00480069") },
        TitleCase { "octal-escaped UTF-8, as CUPS writes it", "(\\350\\246\\213\\347\\251\\215 \\346\\233\\270.pdf)",
            QStringLiteral("見積_書.pdf") },
        TitleCase { "raw UTF-8", "(日本語 メモ.txt)", QStringLiteral("日本語_メモ.txt") },
        TitleCase { "octal-escaped Shift_JIS", "(\\214\\251\\220\\317)", QStringLiteral("見積") },
        TitleCase { "raw Shift_JIS", "(" + Cp932::encode(QStringLiteral("請求書")) + ")", QStringLiteral("請求書") },
        TitleCase { "no string delimiters", "plan: draft?", QStringLiteral("plan：_draft？") },
        TitleCase { "characters a name cannot hold", "(a&b;c*d<e>f|g%h)", QStringLiteral("a＆b；c＊d＜e＞f｜g％h") },
        TitleCase { "line ends are dropped", "(memo)\r", QStringLiteral("memo") },
        TitleCase { "a NUL byte is dropped", QByteArray("(ab\0cd)", 7), QStringLiteral("abcd") },
        TitleCase { "control characters are dropped", "(a\tb\x7f\x1b)", QStringLiteral("ab") },
        TitleCase { "an octal-escaped control character is dropped", "(a\\033b\\177c)", QStringLiteral("abc") },
        TitleCase { "a leading dot is replaced", "(.hidden)", QStringLiteral("．hidden") },
        TitleCase { "inner dots stay", "(a.b.c)", QStringLiteral("a.b.c") },
        TitleCase { "leading dots of the last component", "(C:\\\\dir\\\\..profile)", QStringLiteral("．．profile") },
        TitleCase { "empty", "", QString() }));

TEST(TitleToNameLength, LongTitlesAreCutTo210Characters)
{
    const Services services;
    EXPECT_EQ(Title_To_Name(services, "(" + QByteArray(300, 'a') + ")"), QString(210, u'a'));
    // Past 128 bytes the percent signs go before the cut.
    EXPECT_EQ(Title_To_Name(services, "(50%" + QByteArray(150, 'b') + ")"), QStringLiteral("50") + QString(150, u'b'));
    EXPECT_EQ(Title_To_Name(services, "(50%)"), QStringLiteral("50％"));
}

TEST(PsTitleBytes, TakesTheCommentUpToTheLineEnd)
{
    EXPECT_EQ(Ps_Title_Bytes("%!PS\r\n%%TITLE:  (Report) \r\n%%Pages: 1\n"), QByteArray("(Report)"));
    EXPECT_EQ(Ps_Title_Bytes("%!PS\n%%title:(a)\n"), QByteArray("(a)"));
    EXPECT_EQ(Ps_Title_Bytes("%!PS\n%%Pages: 1\n"), QByteArray());
    EXPECT_EQ(Ps_Title_Bytes("%!PS\n%%Title: (no line end)"), QByteArray());
}

TEST(StrConvFromHex, NeedsUpperCaseDigitsAndPrintableBytes)
{
    EXPECT_EQ(StrConv_FromHex("4142"), QByteArray("AB"));
    EXPECT_EQ(StrConv_FromHex("41424"), QByteArray("AB")); // 2.5 bytes round to 2
    EXPECT_EQ(StrConv_FromHex("4142434"), QByteArray("4142434")); // 3.5 round to 4: a digit is missing
    EXPECT_EQ(StrConv_FromHex("1F41"), QByteArray("1F41"));
    EXPECT_EQ(StrConv_FromHex("41G2"), QByteArray("41G2"));
}

TEST(TitleDecode, ValidUtf8WithMultiByteSequencesOnly)
{
    EXPECT_EQ(Title_Decode("\xe3\x81\x82"), QStringLiteral("あ"));
    EXPECT_EQ(Title_Decode(Cp932::encode(QStringLiteral("あ"))), QStringLiteral("あ"));
    EXPECT_EQ(Title_Decode("plain"), QStringLiteral("plain"));
    // Cut short, the UTF-8 sequence is not valid: read as code page 932.
    EXPECT_EQ(Title_Decode("\x82\xa0\xe3\x81"), Cp932::decode("\x82\xa0\xe3\x81"));
}

TEST(TitleFileName, CaseModes)
{
    EXPECT_EQ(Title_File_Name(QStringLiteral("a b.Doc"), 1), QStringLiteral("a_b.DOC"));
    EXPECT_EQ(Title_File_Name(QStringLiteral("a b.Doc"), 0), QStringLiteral("a_b.doc"));
    EXPECT_EQ(Title_File_Name(QStringLiteral("a b.Doc"), -1), QStringLiteral("a_b.Doc"));
    EXPECT_EQ(Title_File_Name(QStringLiteral("\"C:\\dir\\\""), -1), QStringLiteral("dir"));
}

TEST(TitleFileName, ALongTitleIsCutBetweenCharacters)
{
    const QString face = QStringLiteral("\U0001F600"); // two UTF-16 units
    // 210 units would end inside the 105th face: the cut keeps 104.
    const QString name = Title_File_Name(u'a' + face.repeated(130), -1);
    EXPECT_EQ(name, u'a' + face.repeated(104));
    // On an even count the cut falls between two faces.
    EXPECT_EQ(Title_File_Name(QStringLiteral("ab") + face.repeated(130), -1).size(), 210);
}

class StrConvFromOct : public TestServices { };

TEST_F(StrConvFromOct, DecodesEscapes)
{
    EXPECT_EQ(StrConv_FromOct(services, "\\110\\151"), QByteArray("Hi"));
    EXPECT_EQ(StrConv_FromOct(services, "\\180"), QByteArray("180")); // reading the value stops at 8: 1
    EXPECT_EQ(StrConv_FromOct(services, "a\\n12"), QByteArray("an12")); // \n is not translated
    EXPECT_EQ(StrConv_FromOct(services, "\\\\x"), QByteArray("\\x"));
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(StrConvFromOct, BadGroupsAreReportedAndTheDecodedPartAnswered)
{
    struct Case {
        QByteArray text;
        QByteArray partial;
        int number;
    };
    for (const Case& c : { Case { "ab\\208cd", "ab", 13 }, Case { "ab\\777", "ab", 6 }, Case { "abc\\", "abc", 13 } }) {
        ui.shown.clear();
        EXPECT_EQ(StrConv_FromOct(services, c.text), c.partial) << c.text.constData();
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("error"));
        EXPECT_TRUE(ui.shown.at(0).text.contains(QStringLiteral("ERR_No = %1 / ").arg(c.number))) << c.text.constData();
        EXPECT_TRUE(ui.shown.at(0).text.contains(QStringLiteral("\r\nStrConv_FromOct$  - ")));
    }
}

// --- the job ----------------------------------------------------------------

// A print job of a given size that is made as it is read, so that the test
// holds no more of it than the reader does. Records the largest read asked for.
class GeneratedJob : public QIODevice {
public:
    GeneratedJob(const QByteArray& header, qint64 size)
        : header_(header)
        , size_(size)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

    QByteArray digest() const { return hash_.result(); }
    qint64 largestRead = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        largestRead = std::max(largestRead, maxSize);
        const qint64 count = std::min(maxSize, size_ - position_);
        for (qint64 i = 0; i < count; ++i, ++position_)
            data[i] = position_ < header_.size() ? header_.at(position_) : (position_ % 64 == 63 ? '\n' : '%');
        hash_.addData(QByteArrayView(data, count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray header_;
    qint64 size_;
    qint64 position_ = 0;
    QCryptographicHash hash_ { QCryptographicHash::Sha256 };
};

class PsJobConvert : public TestServices {
protected:
    PsJobConvert()
    {
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        settings.Output_Folder = path(QStringLiteral("out")) + u'/';
    }

    QString convert(const QByteArray& job, const QString& argumentText = {})
    {
        QBuffer input;
        input.setData(job);
        input.open(QIODevice::ReadOnly);
        return Ps_Job_Convert(services, input, argumentText, target, settings, psPath, keepFlag);
    }

    QString out(const QString& name) const { return settings.Output_Folder + name; }

    static QByteArray digest(const QByteArray& bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    }

    ScopedEnv env;
    ConversionSettings settings;
    QString target;
    QString psPath;
    int keepFlag = 0;
};

TEST_F(PsJobConvert, StoresALargeJobInBlocks)
{
    settings.Format = QStringLiteral("PS");
    GeneratedJob job("%!PS\n%%Title: (Big Job)\n", 8 * 1024 * 1024 + 17);
    EXPECT_EQ(Ps_Job_Convert(services, job, {}, target, settings, psPath), QStringLiteral("Big_Job.PS"));
    // The stored job and the result are two files, each the whole job.
    EXPECT_EQ(target, out(QStringLiteral("Big_Job.PS")));
    EXPECT_EQ(psPath, out(QStringLiteral("Big_Job (2).PS")));
    EXPECT_LE(job.largestRead, kPsJobCopyBlock);
    EXPECT_EQ(digest(readFile(psPath)), job.digest());
    EXPECT_EQ(digest(readFile(target)), job.digest());
}

TEST_F(PsJobConvert, FormatPsCopiesTheJobToAGivenTarget)
{
    settings.Format = QStringLiteral("PS");
    target = path(QStringLiteral("elsewhere/copy.ps"));
    const QByteArray job = sampleBytes("letter.ps");
    EXPECT_EQ(convert(job), QStringLiteral("copy.ps"));
    EXPECT_EQ(psPath, out(QStringLiteral("Sample_Letter.PS")));
    EXPECT_EQ(readFile(target), job);
    EXPECT_EQ(readFile(psPath), job);
}

TEST_F(PsJobConvert, UntitledJobsAreNamedAfterTheProgramOrTheDate)
{
    settings.Format = QStringLiteral("PS");
    EXPECT_EQ(convert("%!PS\nshowpage\n"), QStringLiteral("R3817.PS"));

    settings.File_Date = 1;
    target.clear();
    psPath.clear();
    EXPECT_EQ(convert("%!PS\nshowpage\n"), Date_Text(QStringLiteral("yyyy_mm_dd")) + QStringLiteral("-.PS"));

    // The date makes a 210-character title 221 long: the name is cut to 220.
    target.clear();
    psPath.clear();
    const QString name = convert("%!PS\n%%Title: (" + QByteArray(300, 'a') + ")\n");
    EXPECT_EQ(name, Date_Text(QStringLiteral("yyyy_mm_dd")) + u'-' + QString(209, u'a') + QStringLiteral(".PS"));
}

// A title as CUPS writes it: UTF-8, every byte octal-escaped.
QByteArray octalTitle(const QString& text)
{
    QByteArray title = "(";
    for (const char byte : text.toUtf8())
        title += '\\' + QByteArray::number(uchar(byte), 8);
    return title + ')';
}

// A name the file system holds: at most 255 bytes of UTF-8, no character
// split.
void expectFits(const QString& name)
{
    EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
    EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
    EXPECT_FALSE(name.contains(QChar::ReplacementCharacter)) << name.toStdString();
}

TEST_F(PsJobConvert, LongTitlesAreCutToFitTheFileSystem)
{
    const QString title(100, u'あ');
    for (const int fileDate : { 0, 1 }) {
        SCOPED_TRACE(fileDate);
        settings.File_Date = fileDate;
        target.clear();
        psPath.clear();
        const QString name = convert(QByteArray(kTwoPagePs).insert(5, "%%Title: " + octalTitle(title) + '\n'));
        ASSERT_TRUE(name.endsWith(QStringLiteral(".PDF"))) << name.toStdString();
        expectFits(name);
        const QString base = name.chopped(4);
        const QString prefix = fileDate == 1 ? Date_Text(QStringLiteral("yyyy_mm_dd")) + u'-' : QString();
        EXPECT_TRUE((prefix + title).startsWith(base)) << base.toStdString();
        // Cut no further than needed: one more character would not fit
        // with a three-letter extension.
        EXPECT_GT(base.toUtf8().size() + 3 + 4, 255);
        EXPECT_EQ(pdfPageWidths(out(name)).size(), 2);
        EXPECT_EQ(psPath, out(base + QStringLiteral(".PS")));
        EXPECT_TRUE(QFile::exists(psPath));
    }
}

TEST_F(PsJobConvert, AJobArrivingAFewBytesAtATimeIsNamedAfterItsTitle)
{
    settings.Format = QStringLiteral("PS");
    const QByteArray job = sampleBytes("report.ps");
    TrickleDevice input(job, 5);
    EXPECT_EQ(Ps_Job_Convert(services, input, {}, target, settings, psPath), QStringLiteral("Quarterly_Report.PS"));
    EXPECT_EQ(readFile(out(QStringLiteral("Quarterly_Report.PS"))), job);
}

TEST_F(PsJobConvert, TakenNamesGetANumberAndKeepTheirFiles)
{
    writeFile(QStringLiteral("out/Sample_Letter.PS"), QByteArray(200000, 'x'));
    const QByteArray job = sampleBytes("letter.ps");
    EXPECT_EQ(convert(job), QStringLiteral("Sample_Letter.PDF"));
    EXPECT_EQ(psPath, out(QStringLiteral("Sample_Letter (2).PS")));
    EXPECT_EQ(readFile(psPath), job);
    EXPECT_EQ(readFile(out(QStringLiteral("Sample_Letter.PS"))), QByteArray(200000, 'x'));

    // The same job again: neither the stored job nor the result replaces the first.
    const QByteArray firstResult = readFile(out(QStringLiteral("Sample_Letter.PDF")));
    target.clear();
    psPath.clear();
    EXPECT_EQ(convert(job), QStringLiteral("Sample_Letter (2).PDF"));
    EXPECT_EQ(target, out(QStringLiteral("Sample_Letter (2).PDF")));
    EXPECT_EQ(psPath, out(QStringLiteral("Sample_Letter (3).PS")));
    EXPECT_EQ(pdfPageWidths(target).size(), 1);
    EXPECT_EQ(readFile(out(QStringLiteral("Sample_Letter.PDF"))), firstResult);
}

TEST_F(PsJobConvert, AGivenTargetIsReplacedWholeAndNeverIsTheStoredJob)
{
    const QByteArray job = sampleBytes("report.ps");
    struct Case {
        const char* format;
        QString target;
        QString storedAs;
    };
    // A print-capture target "rep.PS" names the file the job would be stored in.
    const Case cases[] = {
        { "PDF", out(QStringLiteral("rep.PS")), out(QStringLiteral("rep (2).PS")) },
        { "PS", out(QStringLiteral("rep.PS")), out(QStringLiteral("rep (2).PS")) },
        { "PDF", path(QStringLiteral("mine/older.pdf")), out(QStringLiteral("rep.PS")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QDir(settings.Output_Folder).removeRecursively();
        writeFile(QStringLiteral("mine/older.pdf"), "the user's older file");
        settings.Format = QString::fromLatin1(c.format);
        target = c.target;
        psPath = out(QStringLiteral("rep.PS"));

        EXPECT_EQ(convert(job), QFileInfo(c.target).fileName());

        EXPECT_EQ(target, c.target);
        EXPECT_EQ(psPath, c.storedAs);
        EXPECT_EQ(readFile(psPath), job);
        if (settings.Format == QStringLiteral("PS"))
            EXPECT_EQ(readFile(target), job);
        else
            EXPECT_EQ(pdfPageWidths(target).size(), 3);
    }
}

TEST_F(PsJobConvert, ManualNamingAsksUntilTheNameIsFreeOrMayBeReplaced)
{
    settings.Name_Mode = QStringLiteral("手動");
    const QString file = QStringLiteral("file dialog");
    const QString taken = QStringLiteral("同じファイルが存在します．上書きしますか");
    const QString ownJob = QStringLiteral("入力ファイルと同じファイルには出力できません");
    struct Case {
        const char* what;
        QStringList picked; // names in the output folder, front first; "" cancels
        QList<int> answers;
        QString result;
        QStringList shown; // the dialog's proposals and the questions, in order
    };
    const Case cases[] = {
        { "a taken name answered No, then a new name", { "mine.PDF", "new.PDF" }, { Ui::No }, "new.PDF",
            { "Sample_Letter.PDF", taken, "mine.PDF" } },
        { "a taken name answered Yes", { "mine.PDF" }, { Ui::Yes }, "mine.PDF", { "Sample_Letter.PDF", taken } },
        { "cancelled on a taken name: asked again", { "mine.PDF", "" }, { Ui::No, Ui::Yes }, "mine.PDF",
            { "Sample_Letter.PDF", taken, "mine.PDF", taken } },
        { "cancelled: the name proposed", { "" }, {}, "Sample_Letter.PDF", { "Sample_Letter.PDF" } },
        { "no extension: the one proposed", { "plain" }, {}, "plain.PDF", { "Sample_Letter.PDF" } },
        { "another extension: still the format's content", { "scan.TIF" }, {}, "scan.TIF", { "Sample_Letter.PDF" } },
        { "the stored job is never the target", { "Sample_Letter.PS", "new.PDF" }, {}, "new.PDF",
            { "Sample_Letter.PDF", ownJob, "Sample_Letter.PS" } },
    };
    const QByteArray job = sampleBytes("letter.ps");
    const QString folder = path(QStringLiteral("out"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        writeFile(QStringLiteral("out/mine.PDF"), "the user's file");
        target.clear();
        psPath.clear();
        ui.shown.clear();
        ui.answers = c.answers;
        ui.pickedPaths.clear();
        for (const QString& name : c.picked)
            ui.pickedPaths << (name.isEmpty() ? name : out(name));

        EXPECT_EQ(convert(job), c.result);

        EXPECT_EQ(target, out(c.result));
        EXPECT_EQ(pdfPageWidths(target).size(), 1);
        EXPECT_EQ(readFile(psPath), job);
        if (c.result != QStringLiteral("mine.PDF")) {
            EXPECT_EQ(readFile(out(QStringLiteral("mine.PDF"))), "the user's file");
        }
        QStringList shown;
        for (const ScriptedUi::Shown& dialog : ui.shown) {
            if (dialog.kind != QStringLiteral("file")) {
                if (dialog.text == taken) {
                    EXPECT_EQ(dialog.buttons, int(Ui::YesNo | Ui::DefaultNo)) << "Enter must not replace";
                }
                shown << dialog.text;
                continue;
            }
            EXPECT_EQ(dialog.title, kResultFileFilter);
            EXPECT_TRUE(dialog.text.startsWith(folder + u'|')) << dialog.text.toStdString();
            shown << dialog.text.section(u'|', 1);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(ui.answers.isEmpty() && ui.pickedPaths.isEmpty()) << "every answer was asked for";
    }
}

TEST_F(PsJobConvert, ManualNamingWithoutADisplayKeepsTheAutomaticName)
{
    settings.Name_Mode = QStringLiteral("手動");
    writeFile(QStringLiteral("out/Sample_Letter.PDF"), "the user's file");
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> standardError(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(standardError);
    HeadlessUi headless(standardError.get());
    services.ui = &headless;

    // The automatic name is taken: the result gets the next free one, and
    // nothing waits for an answer nobody can give.
    EXPECT_EQ(convert(sampleBytes("letter.ps")), QStringLiteral("Sample_Letter (2).PDF"));
    EXPECT_EQ(pdfPageWidths(target).size(), 1);
    EXPECT_EQ(readFile(out(QStringLiteral("Sample_Letter.PDF"))), "the user's file");

    std::rewind(standardError.get());
    QFile written;
    ASSERT_TRUE(written.open(standardError.get(), QIODevice::ReadOnly));
    // The notice names the file written, not the name proposed.
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
        QStringLiteral("確認: 画面がないため保存先を選べません。自動の名前で保存しました : ")
            + out(QStringLiteral("Sample_Letter (2).PDF")) + u'\n');
}

TEST_F(PsJobConvert, ConvertsToPdfAndKeepsOrDropsThePostScript)
{
    EXPECT_EQ(convert(sampleBytes("letter.ps")), QStringLiteral("Sample_Letter.PDF"));
    EXPECT_EQ(pdfPageWidths(out(QStringLiteral("Sample_Letter.PDF"))).size(), 1);
    EXPECT_TRUE(QFile::exists(out(QStringLiteral("Sample_Letter.PS"))));

    keepFlag = 1;
    target.clear();
    psPath.clear();
    EXPECT_EQ(convert(sampleBytes("report.ps")), QStringLiteral("Quarterly_Report.PDF"));
    EXPECT_EQ(pdfPageWidths(out(QStringLiteral("Quarterly_Report.PDF"))).size(), 3);
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("Quarterly_Report.PS"))));
}

TEST_F(PsJobConvert, AFailedConversionGivesNoResultAndKeepsTheJob)
{
    keepFlag = 1;
    const QByteArray job = sampleBytes("broken.ps");
    EXPECT_EQ(convert(job), QString());
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("Broken_Job.PDF"))));
    EXPECT_EQ(readFile(out(QStringLiteral("Broken_Job.PS"))), job);
    EXPECT_TRUE(readFile(Err_LogPath(services)).contains("ERR_No = "));

    // A given target keeps its older content.
    target = writeFile(QStringLiteral("mine/report.pdf"), "the user's older file");
    psPath.clear();
    EXPECT_EQ(convert(job), QString());
    EXPECT_EQ(readFile(target), "the user's older file");
    EXPECT_EQ(QDir(path(QStringLiteral("mine"))).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("report.pdf") })
        << "no temporary remains";
}

TEST_F(PsJobConvert, WithoutAJobTheNamedDocumentIsTaken)
{
    const QString letter = writeFile(QStringLiteral("docs/my letter.ps"), sampleBytes("letter.ps"));
    EXPECT_EQ(convert({}, letter), QStringLiteral("my letter.PDF"));
    EXPECT_EQ(target, path(QStringLiteral("docs/my letter.PDF")));
    EXPECT_EQ(psPath, letter);
    EXPECT_EQ(pdfPageWidths(target).size(), 1);
    EXPECT_TRUE(ui.shown.isEmpty());

    // Neither a job nor a document: said, not passed over.
    EXPECT_EQ(convert({}, path(QStringLiteral("docs/missing.ps"))), QString());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(
        ui.shown.at(0).text, QStringLiteral("ファイルが見つかりません : ") + path(QStringLiteral("docs/missing.ps")));
    ui.shown.clear();
    EXPECT_EQ(convert({}, QString()), QString());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("notice"));
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("変換するジョブがありません"));
    ui.shown.clear();

    // A document that would be its own target stays as it is.
    settings.Format = QStringLiteral("PS");
    const QString own = writeFile(QStringLiteral("docs/own letter.PS"), sampleBytes("letter.ps"));
    EXPECT_EQ(convert({}, own), QString());
    EXPECT_EQ(readFile(own), sampleBytes("letter.ps"));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("入力ファイルと同じファイルには出力できません"));
    EXPECT_TRUE(Cp932::decode(readFile(Err_LogPath(services))).contains(QStringLiteral("ERR_No = 52")));
}

TEST_F(PsJobConvert, WithoutAJobADocumentWithALongNameGivesAResultThatFits)
{
    const QString base(84, u'あ'); // 252 bytes, 255 with ".ps"
    const QString document = writeFile(QStringLiteral("docs/") + base + QStringLiteral(".ps"), kTwoPagePs);
    EXPECT_EQ(convert({}, document), base.chopped(1) + QStringLiteral(".PDF"));
    EXPECT_EQ(pdfPageWidths(target).size(), 2);
}

TEST_F(PsJobConvert, WithoutAJobOtherDocumentsArePrinted)
{
    settings.Printer = QStringLiteral("R3817-PDF");
    settings.Auto_Conv = 1;
    printers.queues = { { settings.Printer, QStringLiteral("R3817"), QStringLiteral("r3817:/") } };
    printers.defaultName = settings.Printer;
    printers.counts = { 0, 1, 0 };
    QByteArray captureWhilePrinting;
    printers.whilePrinting
        = [&](const QString&, const QString&) { captureWhilePrinting = readFile(out(QStringLiteral("PRINT.WTR"))); };
    const QString memo = writeFile(QStringLiteral("docs/memo.txt"), "x");
    QBuffer input;
    input.open(QIODevice::ReadOnly);
    PsJobEnd end;
    EXPECT_EQ(Ps_Job_Convert(services, input, memo, target, settings, psPath, 0, &end), QString());
    EXPECT_TRUE(end.handedOff);
    EXPECT_EQ(psPath, memo);
    EXPECT_EQ(printers.printed, QStringList({ QStringLiteral("R3817-PDF: ") + memo }));
    // The single field: the output folder, the document's base name, the format.
    EXPECT_EQ(captureWhilePrinting, QFile::encodeName(out(QStringLiteral("memo.PDF"))));
    // Printed here, the job has been taken once the queue has drained.
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("PRINT.WTR"))));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

} // namespace
