// Print jobs that arrive as PDF: stored under their own kind, named from
// their document title or the job's, and, for the format PDF, the result is
// the job itself with its text and links.

#include "convert/PdfJob.h"

#include "common/DateText.h"
#include "common/ErrorReport.h"
#include "common/Paths.h"
#include "convert/PsJob.h"
#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <optional>

namespace {

// UTF-16BE with its byte order mark, as PDF writes text strings outside
// PDFDocEncoding.
QByteArray utf16Title(const QString& text)
{
    QByteArray bytes = "\xfe\xff";
    for (const QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xff);
    }
    return bytes;
}

class PdfJob : public TestServices {
protected:
    PdfJob()
    {
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        env.unset("R3817_JOB_TITLE");
        settings.Output_Folder = path(QStringLiteral("out")) + u'/';
    }

    QString convert(const QByteArray& job)
    {
        QBuffer input;
        input.setData(job);
        input.open(QIODevice::ReadOnly);
        ConversionJob record;
        record.Job_Target = target;
        record.Job_Ps_Path = jobPath;
        const QString name = Ps_Job_Convert(services, input, record, settings);
        target = record.Job_Target;
        jobPath = record.Job_Ps_Path;
        return name;
    }

    QString out(const QString& name) const { return settings.Output_Folder + name; }

    QStringList outputFiles() const
    {
        QStringList names = QDir(settings.Output_Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        names.removeAll(QStringLiteral("R3817.ERR"));
        return names;
    }

    ScopedEnv env;
    ConversionSettings settings;
    QString target;
    QString jobPath;
};

TEST(PdfJobKind, ToldApartByTheFirstBytes)
{
    EXPECT_TRUE(isPdfJob("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"));
    for (const QByteArray& other : { QByteArray("%!PS-Adobe-3.0\n"), QByteArray("%!PS\n%PDF-1.4\n"),
             QByteArray(" %PDF-1.4\n"), QByteArray("%PDF"), QByteArray() })
        EXPECT_FALSE(isPdfJob(other)) << other.constData();
}

// The job's own title names it whatever its encoding; without one, the title
// CUPS gave the job; without both, the program. The naming rules of the
// PostScript road apply.
TEST_F(PdfJob, NamedFromItsOwnTitleElseTheJobTitle)
{
    const struct {
        const char* what;
        std::optional<QByteArray> ownTitle;
        QByteArray jobTitle; // as the backend passes it; "" for none
        QString name;
    } cases[] = {
        { "PDFDocEncoding", QByteArray("Caf\xe9 Menu"), "menu.pdf", QStringLiteral("Café_Menu") },
        { "UTF-16", utf16Title(QStringLiteral("請求書 2026/12")), "", QStringLiteral("請求書_2026／12") },
        { "Windows path", QByteArray("C:\\Users\\kei\\Plan: A*B.doc"), "", QStringLiteral("Plan：_A＊B.doc") },
        { "blank own title", QByteArray("  "), "Job From CUPS", QStringLiteral("Job_From_CUPS") },
        { "no own title", std::nullopt, "road.pdf", QStringLiteral("road.pdf") },
        { "job title in UTF-8", std::nullopt, "見積 <案>", QStringLiteral("見積_＜案＞") },
        { "no title at all", std::nullopt, "", QStringLiteral("R3817") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.jobTitle.isEmpty() ? env.unset("R3817_JOB_TITLE") : env.set("R3817_JOB_TITLE", c.jobTitle);
        target.clear();
        jobPath.clear();
        const QByteArray job = textPdf({ "First page words", "Second page words" }, c.ownTitle);

        EXPECT_EQ(convert(job), c.name + QStringLiteral(".PDF"));
        EXPECT_EQ(target, out(c.name + QStringLiteral(".PDF")));
        EXPECT_EQ(jobPath, out(c.name + QStringLiteral(".job.pdf")));
        EXPECT_EQ(readFile(jobPath), job);
        const QString text = pdfText(target);
        EXPECT_TRUE(
            text.contains(QStringLiteral("First page words")) && text.contains(QStringLiteral("Second page words")))
            << text.toStdString();
        EXPECT_EQ(pdfLinks(target), QStringList { QStringLiteral("https://example.org/r3817") });
    }
}

// A job with a title of its own is its own result, byte for byte; one
// without takes the job title into its document information and nothing
// else changes.
TEST_F(PdfJob, PdfResultIsTheJobRetitledOnlyWhenItHasNoTitle)
{
    env.set("R3817_JOB_TITLE", "Quarterly Report");
    const QByteArray titled = textPdf({ "Revenue table" }, QByteArray("Own Title"));
    EXPECT_EQ(convert(titled), QStringLiteral("Own_Title.PDF"));
    EXPECT_EQ(readFile(target), titled);

    target.clear();
    jobPath.clear();
    const QByteArray untitled = textPdf({ "Revenue table" });
    EXPECT_EQ(convert(untitled), QStringLiteral("Quarterly_Report.PDF"));
    EXPECT_EQ(readFile(jobPath), untitled);
    EXPECT_EQ(pdfTitle(target), QStringLiteral("Quarterly Report"));
    EXPECT_EQ(pdfPageWidths(target), QList<int> { 595 });
    EXPECT_TRUE(pdfText(target).contains(QStringLiteral("Revenue table")));
    EXPECT_EQ(pdfLinks(target), QStringList { QStringLiteral("https://example.org/r3817") });
}

// Image formats are rendered from the PDF by Ghostscript; the job stays.
TEST_F(PdfJob, ImageFormatsAreRenderedFromTheJob)
{
    settings.Format = QStringLiteral("PNG");
    const QByteArray job = textPdf({ "Picture this" }, QByteArray("Drawing"));
    EXPECT_EQ(convert(job), QStringLiteral("Drawing.PNG"));
    EXPECT_TRUE(readFile(target).startsWith("\x89PNG"));
    EXPECT_EQ(readFile(out(QStringLiteral("Drawing.job.pdf"))), job);
}

// The print-capture file names the target and the stored job; a PDF job is
// stored beside it under its own kind, and replaces the target only whole.
TEST_F(PdfJob, CaptureNamesTakeTheJobsKind)
{
    target = writeFile(QStringLiteral("out/Captured.PDF"), "the older result");
    jobPath = out(QStringLiteral("Captured.PS"));
    const QByteArray job = textPdf({ "Captured words" }, QByteArray("Ignored Title"));
    EXPECT_EQ(convert(job), QStringLiteral("Captured.PDF"));
    EXPECT_EQ(jobPath, out(QStringLiteral("Captured.job.pdf")));
    EXPECT_EQ(readFile(target), job);
    EXPECT_EQ(outputFiles(), QStringList({ "Captured.PDF", "Captured.job.pdf" }));
}

// A name that is taken is never replaced, neither the job's nor the result's.
TEST_F(PdfJob, TakenNamesKeepTheirFiles)
{
    writeFile(QStringLiteral("out/Memo.PDF"), "an earlier memo");
    writeFile(QStringLiteral("out/Memo.job.pdf"), "an earlier job");
    const QByteArray job = textPdf({ "New memo" }, QByteArray("Memo"));
    EXPECT_EQ(convert(job), QStringLiteral("Memo (2).PDF"));
    EXPECT_EQ(readFile(out(QStringLiteral("Memo.PDF"))), "an earlier memo");
    EXPECT_EQ(readFile(out(QStringLiteral("Memo.job.pdf"))), "an earlier job");
    EXPECT_EQ(readFile(jobPath), job);
    EXPECT_EQ(readFile(target), job);
}

// A PDF that qpdf cannot read gives no result; the job is kept for another
// try, and the failure is reported.
TEST_F(PdfJob, AnUnreadablePdfFailsAndKeepsTheJob)
{
    env.set("R3817_JOB_TITLE", "Torn");
    const QByteArray job = "%PDF-1.4\nthis is no PDF at all\n";
    EXPECT_EQ(convert(job), QString());
    EXPECT_TRUE(readFile(errLogPath(services)).contains("ERR_No = "));
    EXPECT_EQ(outputFiles(), QStringList { QStringLiteral("Torn.job.pdf") });
    EXPECT_EQ(readFile(out(QStringLiteral("Torn.job.pdf"))), job);
}

// Dated names and long titles are cut as on the PostScript road, with room
// for the stored job's longer ending.
TEST_F(PdfJob, DatedAndLongNamesFit)
{
    settings.File_Date = 1;
    const QString title(100, u'あ');
    const QString name = convert(textPdf({ "Long" }, utf16Title(title)));
    ASSERT_TRUE(name.endsWith(QStringLiteral(".PDF"))) << name.toStdString();
    const QString base = name.chopped(4);
    EXPECT_TRUE((Date_Text(QStringLiteral("yyyy_mm_dd")) + u'-' + title).startsWith(base)) << base.toStdString();
    EXPECT_EQ(jobPath, out(base + QStringLiteral(".job.pdf")));
    EXPECT_LE(Path_FileName(jobPath).toUtf8().size(), 255);
    EXPECT_TRUE(QFile::exists(jobPath));
}

} // namespace
