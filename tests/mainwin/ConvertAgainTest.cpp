// The convert button renders the kept PostScript again with the real
// Ghostscript (and tiff2pdf for PDFimg).

#include "mainwin/MainActions.h"

#include "MainWindowFixture.h"
#include "common/Strings.h"
#include "convert/PdfA.h"
#include "support/Samples.h"

#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>

namespace {

class ConvertAgainTest : public MainWindowFixture {
protected:
    ConvertAgainTest()
    {
        context.job.Job_Ps_Path = result(QStringLiteral("letter.PS"), sampleBytes("letter.ps"));
        context.job.Job_Target = result(QStringLiteral("letter.PDF"), "earlier");
        actions.Main(QStringLiteral("letter.PDF"));
        QObject::connect(&actions, &MainActions::statusChanged, [this](const QString& text) { statuses << text; });
    }

    QStringList statuses;
};

TEST_F(ConvertAgainTest, IntoEachFormat)
{
    const struct {
        QString selected;
        QString file;
        QString format; // the Format setting afterwards
        QByteArray magic;
    } cases[] = {
        { "TIF", "letter.TIF", "TIF", "II*" },
        { "PDF", "letter.PDF", "PDF", "%PDF" },
        { "PDFimg", "letter.PDF", "TIF", "%PDF" },
        { "BMP", "letter.BMP", "BMP", "BM" },
        { "JPG", "letter.JPG", "JPG", "\xff\xd8\xff" },
        { "PNG", "letter.PNG", "PNG", "\x89PNG" },
        { "GIF", "letter.GIF", "GIF", "GIF8" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected.toStdString());
        statuses.clear();
        QFile::remove(output(c.file));
        actions.selectFormat(c.selected);
        actions.convert();

        const QString produced = output(c.file);
        EXPECT_EQ(actions.fileName(), c.file);
        EXPECT_EQ(context.job.Job_Target, produced);
        EXPECT_EQ(context.settings.Format, c.format);
        EXPECT_TRUE(readFile(produced).startsWith(c.magic));
        EXPECT_EQ(statuses,
            (QStringList { QStringLiteral("変換開始"),
                QStringLiteral("変換終了 ") + Num_Text(double(QFileInfo(produced).size())) }));
    }
    EXPECT_EQ(actions.format(), QStringLiteral("GIF"));
}

TEST_F(ConvertAgainTest, PdfImgLeavesNoTiffAndKeepsTheSetting)
{
    actions.selectFormat(QStringLiteral("PDFimg"));
    actions.convert();
    // The shown letter.PDF stays; the new PDF takes the next number.
    EXPECT_EQ(actions.fileName(), QStringLiteral("letter (2).PDF"));
    EXPECT_EQ(pdfPageWidths(output(QStringLiteral("letter (2).PDF"))).size(), 1);
    EXPECT_TRUE(outputFiles().filter(QStringLiteral(".TIF")).isEmpty()) << outputFiles().join(u' ').toStdString();
    EXPECT_EQ(context.settings.Format, QStringLiteral("TIF"));
    EXPECT_EQ(context.settings.Pdf_Img, 0);
}

TEST_F(ConvertAgainTest, PdfAMakesAnArchivalPdfAndPdfAPlainOneAgain)
{
    ASSERT_TRUE(MainActions::kFormats.contains(QStringLiteral("PDF/A")));
    actions.selectFormat(QStringLiteral("PDF/A"));
    actions.convert();
    EXPECT_EQ(actions.fileName(), QStringLiteral("letter (2).PDF"));
    EXPECT_TRUE(isPdfAFile(output(QStringLiteral("letter (2).PDF"))));
    EXPECT_EQ(context.settings.Format, QStringLiteral("PDF"));
    EXPECT_TRUE(pdfAChosen(context.settings));

    actions.selectFormat(QStringLiteral("PDF"));
    actions.convert();
    // Named after the PDF/A shown, the plain PDF takes the next free name.
    EXPECT_EQ(actions.fileName(), QStringLiteral("letter (2) (2).PDF"));
    EXPECT_FALSE(isPdfAFile(output(QStringLiteral("letter (2) (2).PDF"))));
    EXPECT_FALSE(pdfAChosen(context.settings));
}

TEST_F(ConvertAgainTest, EarlierResultStaysAndTheRenamedNameIsNotUsed)
{
    ui.promptAnswers = { QStringLiteral("renamed") };
    actions.File_Name_Change();
    actions.selectFormat(QStringLiteral("PNG"));
    actions.convert();
    EXPECT_EQ(actions.fileName(), QStringLiteral("letter.PNG"));
    EXPECT_EQ(outputFiles(),
        (QStringList { QStringLiteral("letter.PNG"), QStringLiteral("letter.PS"), QStringLiteral("renamed.PDF") }));
}

// A base name that fits with ".PS" is one character too long with ".PDF".
TEST_F(ConvertAgainTest, SiblingsOfALongBaseNameAreCutToFit)
{
    const QString base(84, u'あ');
    const struct {
        QString selected;
        QString extension;
    } cases[] = { { "PDF", ".PDF" }, { "PDFimg", ".PDF" }, { "PNG", ".PNG" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected.toStdString());
        context.job.Job_Target = output(base + QStringLiteral(".PS"));
        actions.selectFormat(c.selected);
        actions.convert();
        const QString expected = base.chopped(1) + c.extension;
        EXPECT_EQ(actions.fileName(), expected);
        EXPECT_TRUE(QFile::exists(output(expected)));
        QFile::remove(output(expected));
    }
}

// A job that came as PDF is converted again from the PDF: into PDF it is
// the job itself again, text included; into images Ghostscript renders it.
TEST_F(ConvertAgainTest, AStoredPdfJobIsConvertedAgain)
{
    const QByteArray job = textPdf({ "Kept as text" }, QByteArray("letter"));
    context.job.Job_Ps_Path = result(QStringLiteral("letter.job.pdf"), job);
    const struct {
        QString selected;
        QString file;
        QByteArray magic;
    } cases[] = {
        { "PNG", "letter.PNG", "\x89PNG" },
        { "PDFimg", "letter.PDF", "%PDF" },
        { "PDF", "letter.PDF", "%PDF" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected.toStdString());
        QFile::remove(output(c.file));
        actions.selectFormat(c.selected);
        actions.convert();
        EXPECT_EQ(actions.fileName(), c.file);
        EXPECT_TRUE(readFile(output(c.file)).startsWith(c.magic));
    }
    EXPECT_EQ(readFile(output(QStringLiteral("letter.PDF"))), job);
    EXPECT_EQ(readFile(context.job.Job_Ps_Path), job);
}

// The new result is named after the shown one; that name, taken by an
// earlier result or a file of the user's, is never replaced: the first free
// number is taken and shown.
TEST_F(ConvertAgainTest, ATakenNameIsNeverReplaced)
{
    const struct {
        const char* name;
        QString selected;
        QStringList taken;
        QString written;
    } cases[] = {
        { "free", "PNG", {}, "letter.PNG" },
        { "taken", "PNG", { "letter.PNG" }, "letter (2).PNG" },
        { "taken with numbers", "PNG", { "letter.PNG", "letter (2).PNG" }, "letter (3).PNG" },
        { "the shown result's own name", "PDF", {}, "letter (2).PDF" },
        { "PDFimg, the shown result's own name", "PDFimg", { "letter.TIF" }, "letter (2).PDF" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : outputFiles()) {
            if (name != QStringLiteral("letter.PS") && name != QStringLiteral("letter.PDF"))
                QFile::remove(output(name));
        }
        context.job.Job_Target = output(QStringLiteral("letter.PDF"));
        for (const QString& name : c.taken)
            result(name, "mine");
        actions.selectFormat(c.selected);
        actions.convert();

        EXPECT_EQ(actions.fileName(), c.written);
        EXPECT_EQ(context.job.Job_Target, output(c.written));
        EXPECT_EQ(
            actions.status(), QStringLiteral("変換終了 ") + Num_Text(double(QFileInfo(output(c.written)).size())));
        EXPECT_GT(QFileInfo(output(c.written)).size(), 4);
        for (const QString& name : c.taken)
            EXPECT_EQ(readFile(output(name)), "mine") << name.toStdString();
        EXPECT_EQ(readFile(output(QStringLiteral("letter.PDF"))), "earlier");
    }
}

// A PostScript document converted on the file road keeps no stored job:
// "変換" renders the document itself again, and leaves it where it is.
TEST_F(ConvertAgainTest, ADocumentOfTheFileRoadIsConvertedAgainFromWhereItIs)
{
    QFile::remove(context.job.Job_Ps_Path);
    const QString document = writeFile(QStringLiteral("docs/doc3.ps"), sampleBytes("letter.ps"));
    context.job.jobDocument = document;
    actions.selectFormat(QStringLiteral("PNG"));
    actions.convert();

    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(actions.fileName(), QStringLiteral("letter.PNG"));
    EXPECT_TRUE(readFile(output(QStringLiteral("letter.PNG"))).startsWith("\x89PNG"));
    EXPECT_EQ(readFile(document), sampleBytes("letter.ps"));

    // "削除" takes what the window made, never the document.
    ui.answers = { Ui::Yes };
    EXPECT_TRUE(actions.deleteFile());
    EXPECT_EQ(readFile(document), sampleBytes("letter.ps"));
}

TEST_F(ConvertAgainTest, WithoutThePostScriptNothingHappensAndTheUserIsTold)
{
    // A document that is gone is no source either.
    context.job.jobDocument = path(QStringLiteral("docs/gone.ps"));
    QFile::remove(context.job.Job_Ps_Path);
    actions.selectFormat(QStringLiteral("PNG"));
    actions.convert();
    EXPECT_TRUE(statuses.isEmpty());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("変換元の PostScript がありません : ") + context.job.Job_Ps_Path);
    EXPECT_EQ(actions.fileName(), QStringLiteral("letter.PDF"));
    EXPECT_EQ(context.settings.Format, QStringLiteral("PDF"));
}

TEST_F(ConvertAgainTest, FailedConversionStillShowsTheNewName)
{
    result(QStringLiteral("letter.PS"), sampleBytes("broken.ps"));
    actions.selectFormat(QStringLiteral("JPG"));
    actions.convert();
    EXPECT_EQ(actions.fileName(), QStringLiteral("letter.JPG"));
    EXPECT_EQ(actions.status(), QStringLiteral("変換終了 0"));
    EXPECT_FALSE(QFile::exists(output(QStringLiteral("letter.JPG"))));
}

// キャンセル in the progress window: the older file of the new name is no
// result, so the window stays on the file it showed.
TEST_F(ConvertAgainTest, CancelledConversionStaysOnTheFileShown)
{
    result(QStringLiteral("letter.PS"), "%!PS\n1 1 10000000 { pop showpage } for\n");
    result(QStringLiteral("letter.TIF"), "mine");
    ui.cancelAfterProgress = 1;
    actions.selectFormat(QStringLiteral("TIF"));
    actions.convert();
    EXPECT_FALSE(ui.progressTexts.isEmpty());
    EXPECT_EQ(readFile(output(QStringLiteral("letter.TIF"))), QByteArray("mine"));
    EXPECT_EQ(actions.fileName(), QStringLiteral("letter.PDF"));
    EXPECT_EQ(context.job.Job_Target, output(QStringLiteral("letter.PDF")));
    EXPECT_EQ(context.settings.Format, QStringLiteral("PDF"));
    EXPECT_EQ(statuses, (QStringList { QStringLiteral("変換開始"), QStringLiteral("変換を取り消しました") }));
    EXPECT_EQ(
        QDir(output(QString())).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")), QStringList());
}

TEST_F(ConvertAgainTest, FailedPdfImgLeavesAFileOfTheTiffsNameAsItWas)
{
    result(QStringLiteral("letter.PS"), sampleBytes("broken.ps"));
    result(QStringLiteral("letter.TIF"), "mine");
    actions.selectFormat(QStringLiteral("PDFimg"));
    actions.convert();
    EXPECT_EQ(readFile(output(QStringLiteral("letter.TIF"))), QByteArray("mine"));
}

// "削除" takes the siblings made here with the result and the stored job,
// and leaves the user's files of the same base name.
TEST_F(ConvertAgainTest, DeleteTrashesWhatThisWindowMade)
{
    actions.selectFormat(QStringLiteral("PNG"));
    actions.convert();
    actions.selectFormat(QStringLiteral("JPG"));
    actions.convert();
    result(QStringLiteral("letter.TIF"), "mine");
    result(QStringLiteral("letter.txt"), "mine");
    ui.answers = { Ui::Yes };
    EXPECT_TRUE(actions.deleteFile());
    EXPECT_EQ(outputFiles(), (QStringList { QStringLiteral("letter.TIF"), QStringLiteral("letter.txt") }));
    const QDir trash(path(QStringLiteral("data/Trash/files")));
    EXPECT_EQ(trash.entryList(QDir::Files, QDir::Name),
        (QStringList { QStringLiteral("letter.JPG"), QStringLiteral("letter.PDF"), QStringLiteral("letter.PNG"),
            QStringLiteral("letter.PS") }));
}

} // namespace
