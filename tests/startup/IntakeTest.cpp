/*
 * Tests the job intake: the option words of the command line and of the print-capture file, the
 * clipboard handoff tag, reading the capture file, turning a PostScript job read from standard
 * input into a result, joining the jobs of one print, and documents named on the command line. The
 * Intake fixture points KRV_ROOT at the test's folder, creates out/ and prepares a Context whose
 * output folder and capture file lie there. Each run hands the job bytes to jobIntake through a
 * QBuffer. The fake ui, desktop and printers record what the code showed, opened and asked, and
 * the tests check those records. MultiJob sets the queue, job id and active jobs before each job
 * and gives every job a fresh Context, so each job runs on its own.
 */
#include "startup/Intake.h"

#include "common/ErrorReport.h"

#include "platform/CodePage932.h"
#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <tiffio.h>

namespace {

// --- option words -----------------------------------------------------------

struct WordsCase {
    // Words are applied in order to startingSettings(); the other fields hold the expected
    // settings afterwards.
    QStringList words;
    QString format;
    int pdfImg;
    QString compression;
    QString color;
    QString resolution;
    // Only CaptureWords compares this field; the command-line cases all leave it false.
    bool batch;
};

// Settings the cases start from; every word shows as a change.
ConversionSettings startingSettings()
{
    // Pdf_Img keeps its default here, and every case without a PDFIMG word expects 0.
    ConversionSettings settings;
    settings.Format = QStringLiteral("PDF");
    settings.Compression = QStringLiteral("G4");
    settings.Color = QStringLiteral("mono");
    settings.Resolution = QStringLiteral("200");
    return settings;
}

void expectSettings(const ConversionSettings& settings, const WordsCase& c)
{
    // The words joined with '/' label a failure, e.g. "PDF/COLOR/300", so a failing case can be
    // found among many.
    const QString words = c.words.join(u'/');
    EXPECT_EQ(settings.Format, c.format) << words.toStdString();
    EXPECT_EQ(settings.Pdf_Img, c.pdfImg) << words.toStdString();
    EXPECT_EQ(settings.Compression, c.compression) << words.toStdString();
    EXPECT_EQ(settings.Color, c.color) << words.toStdString();
    EXPECT_EQ(settings.Resolution, c.resolution) << words.toStdString();
}

TEST(CommandWords, SetFormatColourAndResolutionAndIgnoreOtherWords)
{
    // These cases show the rules: the last format wins (JPG, PNG, BMP gives BMP); "fax" means TIF
    // with G3; a colour word is kept as written ("Color"); "1200" is taken as a resolution but
    // "1201" is not; "PDFimg" then "PDF" keeps Pdf_Img at 1.
    const WordsCase cases[] = {
        { { "PDF", "COLOR", "300" }, "PDF", 0, "G4", "COLOR", "300", false },
        { { "fax" }, "TIF", 0, "G3", "mono", "200", false },
        { { " tif ", "Color", "1200" }, "TIF", 0, "G4", "Color", "1200", false },
        { { "PDFimg", "PDF" }, "PDF", 1, "G4", "mono", "200", false },
        { { "JPG", "PNG", "BMP" }, "BMP", 0, "G4", "mono", "200", false },
        // Blanks around a word never reach the settings.
        { { " 300", "mono ", "\tCOLOR\t" }, "PDF", 0, "G4", "COLOR", "300", false },
        // Not words of the command line.
        { { "BAT", "END", "PS", "G3", "PB", "1201", "A4" }, "PDF", 0, "G4", "mono", "200", false },
    };
    // Each case starts from fresh settings, so one case's words cannot leak into the next.
    for (const WordsCase& c : cases) {
        ConversionSettings settings = startingSettings();
        for (const QString& word : c.words)
            applyCommandWord(settings, word);
        expectSettings(settings, c);
    }
}

TEST(CaptureWords, SetTheJobsOptionsAndBatchInAnyCase)
{
    // Unlike the command line, this road takes G3, PS and PB as words, reads BAT and END in any
    // case as batch, and upper-cases a compression ("g3" gives G3). A colour is still kept as
    // written ("MONO"). XYZ, LZW and 55 change nothing.
    const WordsCase cases[] = {
        { { "BAT" }, "PDF", 0, "G4", "mono", "200", true },
        { { "end" }, "PDF", 0, "G4", "mono", "200", true },
        { { "ps", "pb" }, "PS", 0, "PB", "mono", "200", false },
        { { "TIF", "g3", "400", "COLOR" }, "TIF", 0, "G3", "COLOR", "400", false },
        { { "PDFIMG", "JPG" }, "JPG", 1, "G4", "mono", "200", false },
        { { "FAX", "G4" }, "TIF", 0, "G4", "mono", "200", false },
        { { "72", "MONO" }, "PDF", 0, "G4", "MONO", "72", false },
        { { " 300 ", "color ", " g4", "bat " }, "PDF", 0, "G4", "color", "300", true },
        { { "XYZ", "LZW", "55" }, "PDF", 0, "G4", "mono", "200", false },
    };
    for (const WordsCase& c : cases) {
        ConversionSettings settings = startingSettings();
        // Batch starts false for each case; only a BAT or END word turns it on.
        bool batch = false;
        for (const QString& word : c.words)
            applyCaptureWord(settings, batch, word);
        expectSettings(settings, c);
        EXPECT_EQ(batch, c.batch) << c.words.join(u'/').toStdString();
    }
}

TEST(OptionWords, PdfAChoosesArchivalPdfOnBothRoads)
{
    struct Case {
        QStringList words;
        bool pdfA;
    };
    // PDFA counts only while no later word picks another kind: TIF or PDFIMG after it clears the
    // choice, PDF after it keeps it, and PDFA after TIF still chooses it.
    const Case cases[] = {
        { { "PDFA" }, true },
        { { " pdfa " }, true },
        { { "TIF", "PDFA" }, true },
        { { "PDFA", "PDF" }, true }, // PDF keeps the kind of PDF chosen
        { { "PDFA", "TIF" }, false },
        { { "PDFA", "PDFIMG" }, false },
        { { "PDF" }, false },
    };
    for (const Case& c : cases) {
        ConversionSettings byCommand = startingSettings();
        ConversionSettings byCapture = startingSettings();
        bool batch = false;
        // The same words go to both roads at once, so each case proves both of them agree.
        for (const QString& word : c.words) {
            applyCommandWord(byCommand, word);
            applyCaptureWord(byCapture, batch, word);
        }
        EXPECT_EQ(pdfAChosen(byCommand), c.pdfA) << c.words.join(u'/').toStdString();
        EXPECT_EQ(pdfAChosen(byCapture), c.pdfA) << c.words.join(u'/').toStdString();
    }
}

TEST(ClipHandoffTarget, OnlyTheExactTagNamesATarget)
{
    const QString folder = QStringLiteral("/home/u/KRV/out/");
    // The target takes the file name of the tagged path, swaps its extension for the given format
    // and lies in the folder. A folder without a trailing slash ("/out") still gets a separator.
    EXPECT_EQ(clipHandoffTarget(QStringLiteral("J6420|/home/u/docs/plan.xls"), folder, QStringLiteral("PDF")),
        folder + QStringLiteral("plan.PDF"));
    EXPECT_EQ(clipHandoffTarget(QStringLiteral("J6420|plan"), QStringLiteral("/out"), QStringLiteral("TIF")),
        QStringLiteral("/out/plan.TIF"));
    const QString longName = QString(84, u'あ') + QStringLiteral(".xls"); // 252 bytes before the extension
    // 'あ' is 3 bytes in UTF-8, so 84 of them with ".PDF" would make 256 bytes. The result keeps
    // 83, giving 83 × 3 + 4 = 253 bytes.
    EXPECT_EQ(clipHandoffTarget(QStringLiteral("J6420|") + longName, folder, QStringLiteral("PDF")),
        folder + QString(83, u'あ') + QStringLiteral(".PDF"));
    // The tag must match exactly: a lower-case letter, a blank before the bar, a missing name or a
    // missing tag all give an empty target.
    for (const char* other : { "j6420|/home/u/docs/plan.xls", "J6420 |plan.xls", "J6420|", "plan.xls", "" })
        EXPECT_EQ(clipHandoffTarget(QString::fromUtf8(other), folder, QStringLiteral("PDF")), QString()) << other;
}

// --- the print-capture file and the job ---------------------------------------

class Intake : public TestServices {
protected:
    Intake()
    {
        // KRV_ROOT points the code's tree into the test's folder, and out/ must exist before
        // prepare() names it as the output folder.
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        QDir().mkpath(out(QString()));
        prepare(context);
    }

    void prepare(Context& c) const
    {
        // Every Context used by a run needs this; MultiJob builds a fresh Context per job and
        // calls it again.
        c.settings.Output_Folder = out(QString());
        c.job.Capture_File_Path = out(QStringLiteral("PRINT.WTR"));
    }

    // out(QString()) is the folder itself with a trailing slash, the form that Output_Folder
    // receives.
    QString out(const QString& name) const { return path(QStringLiteral("out/")) + name; }

    // The print-capture file as the printing process leaves it: code page
    // 932, one field a line.
    void writeCapture(const QStringList& fields) const
    {
        // The fields are joined by CRLF with no line end after the last one. A trailing empty
        // field, as in CaptureFileNamesTargetAndOptions, adds a final CRLF.
        writeFile(QStringLiteral("out/PRINT.WTR"), Cp932::encode(fields.join(QStringLiteral("\r\n"))));
    }

    IntakeResult run(Context& c, const QStringList& arguments, const QByteArray& job)
    {
        // The buffer stands in for standard input. An empty job gives an empty, open buffer.
        QBuffer input;
        input.setData(job);
        input.open(QIODevice::ReadOnly);
        return jobIntake(c, arguments, input);
    }
    IntakeResult run(const QStringList& arguments, const QByteArray& job) { return run(context, arguments, job); }

    QStringList outputFiles() const
    {
        // Only files are listed, so a folder such as sub/ never shows.
        QStringList names = QDir(out(QString())).entryList(QDir::Files);
        // The error log is dropped so the comparisons see only the job's own files.
        names.removeAll(QStringLiteral("R3817.ERR"));
        // Sorting makes the order fixed; a blank sorts before a dot, so "joined (2).PS" comes
        // before "joined.PS".
        names.sort();
        return names;
    }

    ScopedEnv env;
    // Built from the fixture's services before the constructor body runs prepare() on it.
    Context context { services };
};

TEST_F(Intake, CaptureFileNamesTargetAndOptions)
{
    // A relative target lands in the output folder, and the PS copy takes the target's base name
    // with .PS. The clipboard gets the tag with only the file name, and one notice titled 確認
    // reports it.
    writeCapture({ "report.TIF", "BAT", "TIF", "G4", "400", "mono", "" });
    readCaptureFile(context);
    EXPECT_EQ(context.job.Job_Target, out(QStringLiteral("report.TIF")));
    EXPECT_EQ(context.job.Job_Ps_Path, out(QStringLiteral("report.PS")));
    EXPECT_TRUE(context.job.Batch);
    EXPECT_EQ(context.settings.Format, QStringLiteral("TIF"));
    EXPECT_EQ(context.settings.Compression, QStringLiteral("G4"));
    EXPECT_EQ(context.settings.Resolution, QStringLiteral("400"));
    EXPECT_EQ(desktop.clipboard, QStringLiteral("J6420|report.TIF"));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("notice"));
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("clip J6420|report.TIF"));
    EXPECT_EQ(ui.shown.at(0).title, QStringLiteral("確認"));
}

TEST_F(Intake, CaptureFileTargetWithFoldersIsKept)
{
    // Blanks around the target are trimmed and its folders kept. The PS copy still goes to the
    // output folder, and without BAT the job is not batch.
    writeCapture({ " /srv/jobs/見積/plan v2.pdf " });
    readCaptureFile(context);
    EXPECT_EQ(context.job.Job_Target, QStringLiteral("/srv/jobs/見積/plan v2.pdf"));
    EXPECT_EQ(context.job.Job_Ps_Path, out(QStringLiteral("plan v2.PS")));
    EXPECT_FALSE(context.job.Batch);
    EXPECT_EQ(desktop.clipboard, QStringLiteral("J6420|plan v2.pdf"));
}

TEST_F(Intake, RelativeCaptureTargetLiesInTheOutputFolder)
{
    // Whatever the current folder of the process that runs the job.
    const QString before = QDir::currentPath();
    // The current folder moves to the test's root so a target resolved against it would land
    // outside out/. It is restored before the checks, which cannot return early.
    QDir::setCurrent(path(QString()));
    // The second line " 300 " is trimmed and read as a resolution.
    writeCapture({ "sub/plan.PDF", " 300 " });
    readCaptureFile(context);
    QDir::setCurrent(before);
    EXPECT_EQ(context.job.Job_Target, out(QStringLiteral("sub/plan.PDF")));
    EXPECT_EQ(context.settings.Resolution, QStringLiteral("300"));
}

TEST_F(Intake, EmptyCaptureFileLeavesTheTitleToNameTheJob)
{
    // Raw bytes with an empty first line: no target and no notice, yet the BAT on the next line is
    // still read.
    writeFile(QStringLiteral("out/PRINT.WTR"), "\r\nBAT");
    readCaptureFile(context);
    EXPECT_EQ(context.job.Job_Target, QString());
    EXPECT_EQ(context.job.Job_Ps_Path, QString());
    EXPECT_TRUE(context.job.Batch);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(Intake, PrintJobWithCaptureFile)
{
    writeCapture({ "report.TIF", "BAT", "TIF", "G4", "400", "mono" });
    // The capture file names the result and makes the job batch, so intake asks to quit.
    const IntakeResult result = run({}, sampleBytes("letter.ps"));
    EXPECT_EQ(result.fileName, QStringLiteral("report.TIF"));
    EXPECT_EQ(result.path, out(QStringLiteral("report.TIF")));
    EXPECT_TRUE(result.quit);
    EXPECT_FALSE(result.parked);
    EXPECT_EQ(outputFiles(), QStringList({ "report.PS", "report.TIF" }));

    TIFF* tiff = TIFFOpen(QFile::encodeName(result.path).constData(), "r");
    ASSERT_NE(tiff, nullptr);
    // Zero starts make a missing tag fail the comparisons below.
    uint16_t compression = 0;
    float xResolution = 0;
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xResolution);
    TIFFClose(tiff);
    // G4 and 400 from the capture file reach the TIFF as CCITT group 4 at 400 dpi.
    EXPECT_EQ(compression, COMPRESSION_CCITTFAX4);
    EXPECT_FLOAT_EQ(xResolution, 400);
}

TEST_F(Intake, PrintJobNamedByItsTitleWithCommandLineWords)
{
    // A lower-case tag is not the handoff tag, so the title names the result and the clipboard
    // stays as it was.
    desktop.clipboard = QStringLiteral("j6420|/docs/plan.xls");
    const IntakeResult result = run({ "PDF", "COLOR", "300" }, sampleBytes("letter.ps"));
    EXPECT_EQ(result.fileName, QStringLiteral("Sample_Letter.PDF"));
    EXPECT_EQ(result.path, out(QStringLiteral("Sample_Letter.PDF")));
    // Without BAT the process does not quit, and the command-line words set colour and resolution.
    EXPECT_FALSE(result.quit);
    EXPECT_EQ(context.settings.Color, QStringLiteral("COLOR"));
    EXPECT_EQ(context.settings.Resolution, QStringLiteral("300"));
    EXPECT_EQ(pdfPageWidths(result.path).size(), 1);
    EXPECT_EQ(desktop.clipboard, QStringLiteral("j6420|/docs/plan.xls"));
}

TEST_F(Intake, PrintJobNamedByTheClipboard)
{
    desktop.clipboard = QStringLiteral("J6420|/docs/plan.xls");
    const IntakeResult result = run({}, sampleBytes("letter.ps"));
    // The exact tag names the result, while the PS copy still follows the job's title.
    EXPECT_EQ(result.path, out(QStringLiteral("plan.PDF")));
    EXPECT_EQ(context.job.Job_Ps_Path, out(QStringLiteral("Sample_Letter.PS")));
    EXPECT_EQ(desktop.clipboard, QStringLiteral("J6420|/docs/plan.xls"));
}

TEST_F(Intake, PdfImgTurnsTheTiffIntoAPdf)
{
    const IntakeResult result = run({ "PDFIMG" }, sampleBytes("report.ps"));
    EXPECT_EQ(result.fileName, QStringLiteral("Quarterly_Report.PDF"));
    EXPECT_EQ(result.path, out(QStringLiteral("Quarterly_Report.PDF")));
    EXPECT_EQ(pdfPageWidths(result.path).size(), 3);
    // No TIFF stays beside the PDF; the PS copy is kept.
    EXPECT_EQ(outputFiles(), QStringList({ "Quarterly_Report.PDF", "Quarterly_Report.PS" }));

    // Printed again: the first result stays, the second gets a number.
    const IntakeResult again = run({ "PDFIMG" }, sampleBytes("report.ps"));
    // Printed again, the name gets " (2)" rather than replacing the first result, which still has
    // its three pages.
    EXPECT_EQ(again.path, out(QStringLiteral("Quarterly_Report (2).PDF")));
    EXPECT_EQ(pdfPageWidths(again.path).size(), 3);
    EXPECT_EQ(pdfPageWidths(result.path).size(), 3);
}

// A job of two pages of known lines, Japanese and English, large enough to
// be read from a fax image. Answers the words to look for.
QByteArray wordsPs(QStringList& words)
{
    // Two pages of two lines each; every line starts with the kind of characters it holds
    // throughout.
    const QList<QStringList> pages
        = { { QStringLiteral("東京で会議の請求書を送ります"), QStringLiteral("Invoice for the Tokyo meeting") },
              { QStringLiteral("日本語の文書を保存します"), QStringLiteral("Archive of the documents") } };
    words = QStringList { QStringLiteral("東京"), QStringLiteral("会議"), QStringLiteral("請求書"),
        QStringLiteral("Invoice"), QStringLiteral("Tokyo"), QStringLiteral("meeting"), QStringLiteral("日本語"),
        QStringLiteral("文書"), QStringLiteral("保存"), QStringLiteral("Archive"), QStringLiteral("documents") };
    // The title "scan" names the results of these jobs.
    QByteArray ps = "%!PS\n%%Title: (scan)\n";
    for (const QStringList& page : pages) {
        int y = 700;
        for (const QString& line : page) {
            const QByteArray at = "72 " + QByteArray::number(y) + " moveto ";
            // The first character decides the font: ASCII lines go through Helvetica as a literal
            // string, others as hex UTF-16 through a CID font.
            if (line.at(0).unicode() < 0x80) {
                ps += "/Helvetica findfont 28 scalefont setfont " + at + '(' + line.toLatin1() + ") show\n";
            } else {
                QByteArray utf16;
                for (const QChar c : line)
                    utf16 += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
                ps += "/GothicBBB-Medium-UniJIS-UTF16-H findfont 28 scalefont setfont " + at + '<' + utf16 + "> show\n";
            }
            // Lines start at y 700 and step down 120 points, leaving room between the 28-point
            // lines.
            y -= 120;
        }
        ps += "showpage\n";
    }
    return ps;
}

TEST_F(Intake, PdfImgWithOcrFindsTheWordsOfThePageImages)
{
    QStringList words;
    const QByteArray job = wordsPs(words);
    // Without it, the result is pictures only.
    const IntakeResult plain = run({ "PDFIMG" }, job);
    // Without OCR the two page images carry no text at all.
    ASSERT_EQ(pdfPageWidths(plain.path).size(), 2);
    EXPECT_EQ(pdfText(plain.path).trimmed(), QString());

    const IntakeResult read = run({ "PDFIMG", "OCR" }, job);
    EXPECT_EQ(pdfPageWidths(read.path).size(), 2);
    QString text = pdfText(read.path);
    // Tesseract may set blanks between Japanese characters.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    QStringList missing;
    for (const QString& word : words) {
        if (!text.contains(word))
            missing << word;
    }
    // A sensible share, not every character: three words in four.
    EXPECT_LE(missing.size() * 4, words.size()) << missing.join(u' ').toStdString() << " not in " << text.toStdString();
    // Progress is reported per page; the last step reads page 2 of 2.
    EXPECT_TRUE(ui.progressTexts.contains(QStringLiteral("文字認識中… 2 / 2 ページ")))
        << ui.progressTexts.join(u'|').toStdString();
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(Intake, PdfImgLeavesAResultOfAnotherFormatAlone)
{
    // A later word chose PDF: the result is no TIFF and stays the result.
    const IntakeResult result = run({ "PDFIMG", "PDF" }, sampleBytes("report.ps"));
    // PDF after PDFIMG gives a direct PDF of three pages, and no message is shown.
    EXPECT_EQ(result.path, out(QStringLiteral("Quarterly_Report.PDF")));
    EXPECT_EQ(pdfPageWidths(result.path).size(), 3);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(Intake, FailedJobHasNoResult)
{
    writeCapture({ "broken.pdf", "BAT" });
    // The broken job leaves no result and does not quit even with BAT; only its PS copy stays.
    const IntakeResult result = run({}, sampleBytes("broken.ps"));
    EXPECT_EQ(result.path, QString());
    EXPECT_FALSE(result.quit);
    EXPECT_EQ(outputFiles(), QStringList({ "broken.PS" }));
}

TEST_F(Intake, NoJobAndNoDocument)
{
    // No arguments and an empty job give an empty result and no quit.
    const IntakeResult result = run({}, {});
    EXPECT_EQ(result.fileName, QString());
    EXPECT_EQ(result.path, QString());
    EXPECT_FALSE(result.quit);
}

// --- several print jobs of one document ---------------------------------------

// A job of the output printer: the backend names its queue and id.
class MultiJob : public Intake {
protected:
    void comeThrough(const QByteArray& queue, int jobId)
    {
        // These mimic the backend naming the queue and job id through the environment.
        env.set("R3817_QUEUE", queue);
        env.set("R3817_JOB_ID", QByteArray::number(jobId));
    }

    // One job of queue "R3817" with the user's jobs still active in it,
    // its own among them, as the scheduler lists them.
    IntakeResult runJob(int jobId, const QList<int>& active, const QByteArray& ps, const QStringList& words = {})
    {
        comeThrough("R3817", jobId);
        // The fake printer lists these active job ids for the user in the queue.
        printers.ownJobs = { active };
        // A fresh Context per job, as separate processes would have.
        Context c { services };
        prepare(c);
        return run(c, words, ps);
    }

    // The error log is written in code page 932.
    QString errorLog() const { return Cp932::decode(readFile(errLogPath(services))); }
};

TEST_F(MultiJob, ThreeJobsOfOnePrintAreJoinedInOrder)
{
    writeCapture({ "joined.pdf", "BAT", "PDF" });
    const int widths[] = { 300, 350, 400 };
    // Each job sees itself and the later jobs still active, so job 13 finds itself last.
    const QList<int> active[] = { { 11, 12, 13 }, { 12, 13 }, { 13 } };
    for (int job = 1; job <= 3; ++job) {
        // Job n brings n pages of width widths[n - 1], so the joined file has 1 + 2 + 3 pages.
        const IntakeResult result = runJob(10 + job, active[job - 1], pagesPs(widths[job - 1], 400, job, "part"));
        if (job < 3) {
            EXPECT_TRUE(result.parked);
            EXPECT_TRUE(result.quit);
            EXPECT_TRUE(QFile::exists(out(QString::number(job) + QStringLiteral(".PDF"))));
            // The number of parts first, as before; then whose print they are.
            QStringList counter = { QString::number(job), "R3817", QString::number(11 + job), "PDF" };
            for (int part = 1; part <= job; ++part)
                counter << "joined.pdf";
            EXPECT_EQ(readFile(out(QStringLiteral("mp.cnt"))), counter.join(QStringLiteral("\r\n")).toUtf8());
            // The capture file stays while parts are parked, so the next job reads the same
            // target.
            EXPECT_TRUE(QFile::exists(out(QStringLiteral("PRINT.WTR"))));
        } else {
            EXPECT_FALSE(result.parked);
            EXPECT_TRUE(result.quit);
            EXPECT_EQ(result.path, out(QStringLiteral("joined.pdf")));
        }
    }
    EXPECT_EQ(printers.asked, QStringList({ "R3817", "R3817", "R3817" }));
    // Part pages come first in job order, then the last job's pages.
    EXPECT_EQ(pdfPageWidths(out(QStringLiteral("joined.pdf"))), QList<int>({ 300, 350, 350, 400, 400, 400 }));
    // Each job's PostScript is stored, none replaces another's.
    EXPECT_EQ(outputFiles(), QStringList({ "joined (2).PS", "joined (3).PS", "joined.PS", "joined.pdf" }));
}

// Jobs that come as PDF are stored each under their own kind and joined
// with their text as it came.
TEST_F(MultiJob, PdfJobsOfOnePrintAreJoinedWithTheirText)
{
    writeCapture({ "joined.pdf", "BAT", "PDF" });
    for (int job = 1; job <= 2; ++job) {
        // Each job is a PDF with one line of text, "Job 1" or "Job 2".
        const IntakeResult result = runJob(20 + job, job == 1 ? QList<int> { 21, 22 } : QList<int> { 22 },
            textPdf({ "Job " + QByteArray::number(job) }));
        EXPECT_EQ(result.parked, job == 1);
    }
    const QString joined = out(QStringLiteral("joined.pdf"));
    EXPECT_EQ(pdfText(joined).simplified(), QStringLiteral("Job 1 Job 2"));
    // PDF jobs are stored as "joined.job" PDFs, numbered like any repeated name.
    EXPECT_EQ(outputFiles(), QStringList({ "joined.job (2).pdf", "joined.job.pdf", "joined.pdf" }));
}

TEST_F(MultiJob, PdfImgJobsOfOnePrintAreJoinedAsPdf)
{
    for (int job = 1; job <= 2; ++job) {
        const IntakeResult result = runJob(
            job, job == 1 ? QList<int> { 1, 2 } : QList<int> { 2 }, pagesPs(300, 400, job, "scan"), { "PDFIMG" });
        EXPECT_EQ(result.parked, job == 1);
        // The parked part 1.PDF exists only between the two jobs; the join consumes it.
        EXPECT_EQ(QFile::exists(out(QStringLiteral("1.PDF"))), job == 1);
    }
    // No capture file, so the title "scan" names the join of 1 + 2 pages.
    EXPECT_EQ(pdfPageWidths(out(QStringLiteral("scan.PDF"))).size(), 3);
    EXPECT_EQ(outputFiles(), QStringList({ "scan (2).PS", "scan.PDF", "scan.PS" }));
}

// A job that did not come through the output printer (or whose queue and
// id are not valid) has nothing to count: it neither parks nor joins, and
// parts of a print still going on stay parked.
TEST_F(MultiJob, WithoutAQueueNothingIsCountedOrParked)
{
    // A counter waiting for job 8 of R3817, with one parked part, must survive every case.
    const QByteArray parked = "1\r\nR3817\r\n8\r\nPDF\r\nFirst.PDF";
    writeFile(QStringLiteral("out/mp.cnt"), parked);
    writeFile(QStringLiteral("out/1.PDF"), "a part of a print going on");
    printers.defaultName = QStringLiteral("R3817");
    const struct {
        const char* queue;
        const char* jobId;
    } cases[] = { { nullptr, nullptr }, { "R3817", nullptr }, { nullptr, "7" }, { "", "7" }, { "R3817", "07" },
        { "R3817", "7x" }, { "R3 817", "7" }, { "R3817/x", "7" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.queue ? c.queue : "(none)") + " " + (c.jobId ? c.jobId : "(none)"));
        c.queue ? env.set("R3817_QUEUE", c.queue) : env.unset("R3817_QUEUE");
        c.jobId ? env.set("R3817_JOB_ID", c.jobId) : env.unset("R3817_JOB_ID");
        printers.ownJobs = { { 7, 8 } };
        Context c2 { services };
        prepare(c2);
        const IntakeResult result = run(c2, {}, sampleBytes("letter.ps"));
        EXPECT_FALSE(result.parked);
        EXPECT_EQ(result.path, out(QStringLiteral("Sample_Letter.PDF")));
        EXPECT_EQ(pdfPageWidths(result.path).size(), 1);
        // Removing the result lets every round produce the same name instead of a numbered one.
        QFile::remove(result.path);
    }
    // With no valid queue the printer service is never asked for jobs.
    EXPECT_TRUE(printers.asked.isEmpty());
    EXPECT_EQ(readFile(out(QStringLiteral("mp.cnt"))), parked);
    EXPECT_EQ(readFile(out(QStringLiteral("1.PDF"))), "a part of a print going on");
}

TEST_F(MultiJob, ASingleJobMovesNothing)
{
    const QByteArray stale = "not a part of this print";
    writeFile(QStringLiteral("out/1.PDF"), stale);
    // Job 5 finds only itself active: it stands alone, parks nothing, and leaves the unrelated
    // 1.PDF alone.
    const IntakeResult result = runJob(5, { 5 }, sampleBytes("letter.ps"));
    EXPECT_FALSE(result.parked);
    EXPECT_EQ(result.path, out(QStringLiteral("Sample_Letter.PDF")));
    EXPECT_EQ(pdfPageWidths(result.path).size(), 1);
    EXPECT_EQ(readFile(out(QStringLiteral("1.PDF"))), stale);
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("mp.cnt"))));
    EXPECT_EQ(printers.asked, QStringList({ "R3817" }));
}

// Parts parked by a print whose next job never came (cancelled, or the
// queue's jobs went elsewhere), or failed, are never joined into another
// print: each is kept under its own name and logged, and this job stands alone.
TEST_F(MultiJob, PartsOfAPrintThatDidNotGoOnAreKeptUnderTheirOwnNames)
{
    // The counter expects job 20 of R3817. Either a different job came, another queue's job came,
    // or the expected job failed to convert.
    const struct {
        const char* why;
        QByteArray queue;
        int jobId;
        QByteArray ps;
    } cases[] = {
        { "another job came", "R3817", 21, pagesPs(300, 400, 1, "Next") },
        { "another queue", "R3817-B", 20, pagesPs(300, 400, 1, "Next") },
        { "the expected job failed", "R3817", 20, sampleBytes("broken.ps") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The output folder is rebuilt so each case starts from the same files.
        QDir(out(QString())).removeRecursively();
        QDir().mkpath(out(QString()));
        writeFile(QStringLiteral("out/mp.cnt"),
            Cp932::encode(QStringLiteral("2\r\nR3817\r\n20\r\nPDF\r\nReport.PDF\r\n見積.PDF")));
        writeFile(QStringLiteral("out/1.PDF"), "part one");
        writeFile(QStringLiteral("out/2.PDF"), "part two");
        // An existing file of the first part's name forces that part to "Report (2).PDF".
        writeFile(QStringLiteral("out/Report.PDF"), "the user's own file");

        comeThrough(c.queue, c.jobId);
        printers.ownJobs = { { c.jobId } };
        Context job { services };
        prepare(job);
        const IntakeResult result = run(job, {}, c.ps);

        EXPECT_FALSE(result.parked);
        EXPECT_FALSE(QFile::exists(out(QStringLiteral("mp.cnt"))));
        EXPECT_EQ(readFile(out(QStringLiteral("Report.PDF"))), "the user's own file");
        EXPECT_EQ(readFile(out(QStringLiteral("Report (2).PDF"))), "part one");
        EXPECT_EQ(readFile(out(QStringLiteral("見積.PDF"))), "part two");
        // The failed-job case has no result; the others give a one-page result of width 300.
        if (!result.path.isEmpty()) {
            EXPECT_EQ(pdfPageWidths(result.path), QList<int>({ 300 }));
        }
        const QString log = errorLog();
        EXPECT_TRUE(log.contains(out(QStringLiteral("Report (2).PDF")) + QStringLiteral(" : "))) << log.toStdString();
        EXPECT_TRUE(log.contains(out(QStringLiteral("見積.PDF")) + QStringLiteral(" : "))) << log.toStdString();
        // The log names the print by queue and expected job id, "R3817-20".
        EXPECT_TRUE(log.contains(QStringLiteral("R3817-20"))) << log.toStdString();
        // The log is removed so the next case's checks see only its own entries.
        QFile::remove(errLogPath(services));
    }
}

// A join that fails presents no result; this job's result and the parked
// parts are all kept, each under its own name.
TEST_F(MultiJob, AFailedJoinKeepsEveryPart)
{
    writeFile(QStringLiteral("out/mp.cnt"), Cp932::encode(QStringLiteral("1\r\nR3817\r\n20\r\nPDF\r\n見積.PDF")));
    // The expected job comes and finds itself alone, so the join runs against this damaged part.
    writeFile(QStringLiteral("out/1.PDF"), "%PDF-1.4\nnothing but damage\n");

    const IntakeResult result = runJob(20, { 20 }, pagesPs(300, 400, 1, "Next"));

    EXPECT_FALSE(result.parked);
    EXPECT_EQ(result.path, QString());
    EXPECT_EQ(readFile(out(QStringLiteral("見積.PDF"))), "%PDF-1.4\nnothing but damage\n");
    EXPECT_EQ(outputFiles(), QStringList({ "Next.PDF", "Next.PS", "見積.PDF" }));
    EXPECT_EQ(pdfPageWidths(out(QStringLiteral("Next.PDF"))), QList<int>({ 300 }));
    // The failed join shows a single message, and the log marks the part's new path as not joined.
    EXPECT_EQ(ui.shown.size(), 1);
    const QString log = errorLog();
    EXPECT_TRUE(log.contains(out(QStringLiteral("見積.PDF")) + QStringLiteral(" : 結合できなかった")))
        << log.toStdString();
}

// --- a document named on the command line -------------------------------------

TEST_F(Intake, FileRoadConvertsPostScriptIntoTheGivenTarget)
{
    const QString letter = writeFile(QStringLiteral("docs/letter.ps"), sampleBytes("letter.ps"));
    const QString target = path(QStringLiteral("results/out.pdf"));
    // Arguments are document, target, then words: "x" is ignored and "end" makes the job batch.
    const IntakeResult result = run({ letter, target, "x", "end" }, {});
    EXPECT_EQ(result.path, target);
    EXPECT_EQ(result.fileName, QStringLiteral("out.pdf"));
    EXPECT_TRUE(result.quit);
    // The format comes from the target's extension as written, lower case.
    EXPECT_EQ(context.settings.Format, QStringLiteral("pdf"));
    EXPECT_EQ(context.job.Job_Ps_Path, out(QStringLiteral("out.PS")));
    EXPECT_EQ(context.job.jobDocument, letter);
    EXPECT_EQ(pdfPageWidths(target).size(), 1);
}

TEST_F(Intake, FileRoadWithAnEmptyTargetDerivesIt)
{
    const QString letter = writeFile(QStringLiteral("docs/letter.ps"), sampleBytes("letter.ps"));
    // An empty target is derived from the document's name into the output folder.
    const IntakeResult result = run({ letter, "", "BAT" }, {});
    EXPECT_EQ(result.path, out(QStringLiteral("letter.PDF")));
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(pdfPageWidths(result.path).size(), 1);
}

TEST_F(Intake, FileRoadPrintsOtherDocuments)
{
    // The fake printer's whilePrinting hook writes the result as the real print job would.
    printers.queues = { { QStringLiteral("R3817-PDF"), QStringLiteral("R3817"), QStringLiteral("r3817:/") } };
    printers.defaultName = QStringLiteral("R3817-PDF");
    printers.counts = { 0, 1, 0 };
    context.settings.Printer = QStringLiteral("R3817-PDF");
    printers.whilePrinting = [this](const QString&, const QString&) {
        writeFile(QStringLiteral("out/memo.PDF"), "%PDF-1.4 the job's result");
    };
    const IntakeResult result = run({ writeFile(QStringLiteral("docs/memo.txt"), "x"), "", "BAT" }, {});
    EXPECT_EQ(result.path, out(QStringLiteral("memo.PDF")));
    EXPECT_TRUE(result.quit);
    // Only the printed result appears, with no PS copy for a document that was printed.
    EXPECT_EQ(outputFiles(), QStringList({ "memo.PDF" }));
}

// Without a job, a document named by the arguments together (a path with
// a blank, unquoted) goes to the output printer: opened for the user to
// print it, its job comes back to a new process, which the capture file
// tells what to write, so this process ends and leaves the file.
TEST_F(Intake, DocumentWithoutAJobIsHandedToTheUsersPrint)
{
    context.settings.Printer = QStringLiteral("R3817-PDF");
    const QString memo = writeFile(QStringLiteral("docs/my memo.r3817"), "x");
    // The path with a blank comes as two arguments, joined back into one document.
    const IntakeResult result = run({ path(QStringLiteral("docs/my")), QStringLiteral("memo.r3817") }, {});
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.fileName, QString());
    EXPECT_EQ(desktop.opened, QStringList({ memo }));
    // The capture file holds just the target path, encoded as a file name, for the process that
    // gets the job.
    EXPECT_EQ(readFile(out(QStringLiteral("PRINT.WTR"))), QFile::encodeName(out(QStringLiteral("my memo.PDF"))));
}

// A refused document leaves no result, and the window still opens for the
// user to carry on.
TEST_F(Intake, ARefusedDocumentKeepsTheWindow)
{
    // A .exe document is refused with a message and no result, and intake does not quit.
    const IntakeResult result = run({ writeFile(QStringLiteral("setup.exe"), "x") }, {});
    EXPECT_EQ(result.path, QString());
    EXPECT_FALSE(result.quit);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("EXEは変換できません"));
}

} // namespace
