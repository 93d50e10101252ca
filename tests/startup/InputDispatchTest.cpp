/*
 * Tests how a document reaches a result. A document that is not PostScript is printed to the
 * output printer. Before printing, a capture file (PRINT.WTR, code page 932, CRLF lines) and a
 * part counter (MULTI.CNT) are written to the output folder, and the default printer is switched
 * to the output printer and later restored. The fake printers' whilePrinting hook acts as the
 * job's own process: it reads those files and writes a result or numbered parts. PostScript
 * documents are converted directly under the naming rules. Numbered TIFF or PDF parts are joined
 * through joinParts. Other tests cover dispatch from argument text and the viewer lookup.
 */
#include "startup/InputDispatch.h"

#include "common/ErrorReport.h"
#include "common/Paths.h"
#include "platform/CodePage932.h"
#include "settings/ViewerFile.h"
#include "startup/PartialResults.h"
#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>

#include <tiffio.h>

#include <stdexcept>
#include <vector>

namespace {

// The output printer's queue name, also set as the chosen printer.
const QString kOutput = QStringLiteral("R3817-PDF");
// The user's default printer, which must be the default again after every dispatch.
const QString kOffice = QStringLiteral("Office-Laser");

// A TIFF of blank one-bit pages, one per width, so that the page order shows
// in the widths.
void writeTiffPages(const QString& path, const std::vector<uint32_t>& widths)
{
    // Each page is eight rows of one bit. A row takes (width + 7) / 8 bytes, so 64 gives 8 and 192
    // gives 24. Zero bits under min-is-white make the page blank. A failed assertion returns from
    // this helper only.
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(tiff, nullptr);
    for (const uint32_t width : widths) {
        // Marks each directory as a page of a multi-page document.
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 8u);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        // Eight rows per strip puts each page in a single strip.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 8u);
        std::vector<unsigned char> row((width + 7) / 8, 0);
        for (uint32_t y = 0; y < 8; ++y)
            ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1);
        // Closes this page's directory, so the next loop round starts a new page.
        ASSERT_TRUE(TIFFWriteDirectory(tiff));
    }
    TIFFClose(tiff);
}

// Returns the width of each page in order, or nothing when the file cannot be opened. A page
// without a width tag reads as 0.
std::vector<uint32_t> tiffPageWidths(const QString& path)
{
    std::vector<uint32_t> widths;
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return widths;
    do {
        uint32_t width = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        widths.push_back(width);
    } while (TIFFReadDirectory(tiff));
    TIFFClose(tiff);
    return widths;
}

// Each test starts with an empty output folder, the output printer chosen, two queues known, and
// the office printer as the default.
class InputDispatch : public TestServices {
protected:
    InputDispatch()
    {
        QDir().mkpath(out(QString()));
        context.settings.Output_Folder = out(QString());
        context.settings.Printer = kOutput;
        printers.queues = { { kOffice, QStringLiteral("Generic Laser"), QStringLiteral("ipp://office/queue") },
            { kOutput, QStringLiteral("R3817"), QStringLiteral("r3817:/usr/bin/R3817") } };
        printers.defaultName = kOffice;
        // Empty before the print; the job appears, then drains.
        printers.counts = { 0, 1, 0 };
    }

    // With an empty name, this gives the output folder itself, ending in '/'.
    QString out(const QString& name) const { return path(QStringLiteral("out/")) + name; }

    // The capture file is decoded from code page 932 and split on CRLF, the form the dispatch
    // writes it in.
    QStringList captureLines() const
    {
        return Cp932::decode(readFile(out(QStringLiteral("PRINT.WTR")))).split(QStringLiteral("\r\n"));
    }

    // True only when both the capture file and the counter have been removed.
    bool jobFilesGone() const
    {
        return !QFile::exists(out(QStringLiteral("PRINT.WTR"))) && !QFile::exists(out(QStringLiteral("MULTI.CNT")));
    }

    Context context { services };
};

// The hook records the capture lines, the counter and the default printer as they were during
// printing, then writes the result as the job's process would. The defaults expected here are the
// PDF format, G3, 200 and mono, after the target and "BAT".
TEST_F(InputDispatch, PrintedDocumentIsWrittenByTheJobsProcess)
{
    const QString document = writeFile(QStringLiteral("docs/a.doc"), "x");
    const QString target = out(QStringLiteral("a.PDF"));
    QStringList linesWhilePrinting;
    QByteArray counterWhilePrinting;
    QString defaultWhilePrinting;
    printers.whilePrinting = [&](const QString&, const QString&) {
        linesWhilePrinting = captureLines();
        counterWhilePrinting = readFile(out(QStringLiteral("MULTI.CNT")));
        defaultWhilePrinting = printers.defaultName;
        writeFile(QStringLiteral("out/a.PDF"), "%PDF-1.4 the job's result");
    };

    EXPECT_EQ(Input_Dispatch(context, document).answer, 0);
    EXPECT_EQ(context.job.Job_Target, target);
    EXPECT_EQ(linesWhilePrinting, QStringList({ target, "BAT", "PDF", "G3", "200", "mono" }));
    // No part has been counted when printing starts.
    EXPECT_EQ(counterWhilePrinting, "0");
    EXPECT_EQ(defaultWhilePrinting, kOutput);
    EXPECT_EQ(printers.printed, QStringList({ kOutput + QStringLiteral(": ") + document }));
    EXPECT_EQ(context.job.Capture_File_Path, out(QStringLiteral("PRINT.WTR")));
    EXPECT_TRUE(jobFilesGone());
    EXPECT_EQ(printers.defaultName, kOffice);
    EXPECT_TRUE(ui.shown.isEmpty());
}

// The job's own process learns the options from the capture file.
TEST_F(InputDispatch, TheCaptureFileCarriesPdfAAndOcrWhenChosen)
{
    // With PDF/A and OCR chosen, their words follow the six usual lines.
    const QString document = writeFile(QStringLiteral("docs/a.doc"), "x");
    context.settings.Pdf_A = 1;
    context.settings.Ocr = 1;
    QStringList linesWhilePrinting;
    printers.whilePrinting = [&](const QString&, const QString&) {
        linesWhilePrinting = captureLines();
        writeFile(QStringLiteral("out/a.PDF"), "%PDF-1.4 the job's result");
    };

    EXPECT_EQ(Input_Dispatch(context, document).answer, 0);
    EXPECT_EQ(linesWhilePrinting,
        QStringList({ out(QStringLiteral("a.PDF")), "BAT", "PDF", "G3", "200", "mono", "PDFA", "OCR" }));
}

// A new user has no output printer set: the document goes to the output
// printer the installation added, for this run only.
TEST_F(InputDispatch, WithoutAPrinterSetTheInstalledOutputPrinterPrintsTheDocument)
{
    // With no printer chosen, the dispatch uses the output printer among the queues. The default
    // is set to it and back to the office printer, and the setting stays empty. One notice names
    // the printer in corner brackets.
    context.settings.Printer.clear();
    const QString document = writeFile(QStringLiteral("docs/note.txt"), "x");
    printers.whilePrinting = [&](const QString&, const QString&) {
        writeFile(QStringLiteral("out/note.PDF"), "%PDF-1.4 the job's result");
    };

    EXPECT_EQ(Input_Dispatch(context, document).answer, 0);
    EXPECT_EQ(printers.printed, QStringList({ kOutput + QStringLiteral(": ") + document }));
    EXPECT_EQ(printers.defaultsSet, QStringList({ kOutput, kOffice }));
    EXPECT_EQ(context.settings.Printer, QString());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("notice"));
    EXPECT_TRUE(ui.shown.at(0).text.contains(u'「' + kOutput + u'」'));
}

// A PostScript file whose name fills the file system's 255 bytes: the longer
// extension of the result costs a character of the base name.
TEST_F(InputDispatch, ResultOfADocumentWithALongNameFits)
{
    // 252 characters plus ".ps" fill 255 bytes. The result's ".PDF" is one character longer, so
    // the base is cut to 251 and the name stays at 255 bytes.
    const QString base(252, u'x');
    const QString document = writeFile(QStringLiteral("docs/") + base + QStringLiteral(".ps"), kTwoPagePs);
    EXPECT_EQ(Input_Dispatch(context, document).answer, 0);
    EXPECT_EQ(context.job.Job_Target, out(base.chopped(1) + QStringLiteral(".PDF")));
    EXPECT_EQ(pdfPageWidths(context.job.Job_Target).size(), 2);
}

// One naming rule: a name derived from the document's never replaces a file,
// it takes the first free number; a target that was given is replaced by the
// complete result.
TEST_F(InputDispatch, ADerivedNameTakesTheFirstFreeNumberAGivenTargetIsReplaced)
{
    // Cases traced: with doc3.TIF, doc3 (2).TIF and doc3 (3).TIF present, a derived name takes
    // doc3 (4).TIF. A given doc3.TIF is replaced in place.
    const struct {
        const char* name;
        QStringList before; // files of the output folder, each holding "mine"
        QString given; // the target given, "" to derive it
        QString written;
    } cases[] = {
        { "derived, free", {}, {}, "doc3.TIF" },
        { "derived, taken", { "doc3.TIF" }, {}, "doc3 (2).TIF" },
        { "derived, taken with numbers", { "doc3.TIF", "doc3 (2).TIF", "doc3 (3).TIF" }, {}, "doc3 (4).TIF" },
        { "given, taken", { "doc3.TIF" }, "doc3.TIF", "doc3.TIF" },
        { "given, free", { "doc3.TIF" }, "mine.TIF", "mine.TIF" },
    };
    const QString document = writeFile(QStringLiteral("docs/doc3.ps"), kTwoPagePs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh output folder for each case, so names from one case do not push the numbering of
        // the next.
        QDir(out(QString())).removeRecursively();
        QDir().mkpath(out(QString()));
        for (const QString& name : c.before)
            writeFile(QStringLiteral("out/") + name, "mine");
        context.settings.Format = QStringLiteral("TIF");
        // An empty target asks the dispatch to derive one.
        context.job.Job_Target = c.given.isEmpty() ? QString() : out(c.given);

        EXPECT_EQ(Input_Dispatch(context, document).answer, 0);
        EXPECT_EQ(context.job.Job_Target, out(c.written));
        // "II*" begins a little-endian TIFF, so the file was written as a real result rather than
        // left holding "mine".
        EXPECT_TRUE(readFile(out(c.written)).startsWith("II*"));
        for (const QString& name : c.before) {
            if (name != c.written) {
                EXPECT_EQ(readFile(out(name)), "mine") << name.toStdString();
            }
        }
        // The folder must hold exactly the earlier files plus the result: no temporary and no
        // extra numbered copy.
        QStringList expected = c.before;
        if (!expected.contains(c.written))
            expected << c.written;
        expected.sort();
        EXPECT_EQ(QDir(out(QString())).entryList(QDir::Files, QDir::Name), expected);
    }
}

// A document handed to the printer: its job's process replaces the target
// the capture file names, so a derived one is a free name.
TEST_F(InputDispatch, APrintedDocumentsDerivedTargetIsAFreeName)
{
    // An existing a.PDF makes the derived target a (2).PDF. That name goes into the first capture
    // line, and a.PDF is left untouched.
    writeFile(QStringLiteral("out/a.PDF"), "mine");
    const QString document = writeFile(QStringLiteral("docs/a.doc"), "x");
    QStringList linesWhilePrinting;
    printers.whilePrinting = [&](const QString&, const QString&) {
        linesWhilePrinting = captureLines();
        writeFile(QStringLiteral("out/a (2).PDF"), "%PDF-1.4 the job's result");
    };
    EXPECT_EQ(Input_Dispatch(context, document).answer, 0);
    EXPECT_EQ(linesWhilePrinting.value(0), out(QStringLiteral("a (2).PDF")));
    EXPECT_EQ(context.job.Job_Target, out(QStringLiteral("a (2).PDF")));
    EXPECT_EQ(readFile(out(QStringLiteral("a.PDF"))), "mine");
}

// A document type with no print command gives answer 31. The capture file and counter are still
// removed and the default printer restored. The message is the document path, " : ", then the
// reason.
TEST_F(InputDispatch, FailedPrintCleansUpAndRestoresTheDefault)
{
    const QString document = writeFile(QStringLiteral("docs/a.odt"), "x");
    printers.printResult = Printers::NoPrintCommand;
    EXPECT_EQ(Input_Dispatch(context, document).answer, 31);
    EXPECT_TRUE(jobFilesGone());
    EXPECT_EQ(printers.defaultsSet, QStringList({ kOutput, kOffice }));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).text, document + QStringLiteral(" : 関連づけが設定されていません"));
}

TEST_F(InputDispatch, PrintWithoutAResultConvertsNothing)
{
    // The hook writes nothing, so no result appears and the answer is -1 after exactly one print.
    EXPECT_EQ(Input_Dispatch(context, writeFile(QStringLiteral("docs/plan.xls"), "x")).answer, -1);
    EXPECT_EQ(printers.printed.size(), 1);
    EXPECT_TRUE(jobFilesGone());
}

TEST_F(InputDispatch, DispatchEndedByAnErrorStillCleansUp)
{
    // The hook's exception passes out of Input_Dispatch, yet the job files must be gone and the
    // default restored.
    printers.whilePrinting = [](const QString&, const QString&) { throw std::runtime_error("print failed"); };
    EXPECT_THROW(Input_Dispatch(context, writeFile(QStringLiteral("docs/a.doc"), "x")).answer, std::runtime_error);
    EXPECT_TRUE(jobFilesGone());
    EXPECT_EQ(printers.defaultName, kOffice);
}

// The counter names two parts, holding one and two pages. The fax.TIF written by the hook is
// replaced by the joined 64, 128 and 192 pages, and the parts are removed. The format follows the
// target's extension.
TEST_F(InputDispatch, NumberedTiffPartsRebuildTheTarget)
{
    context.job.Job_Target = out(QStringLiteral("fax.TIF"));
    printers.whilePrinting = [&](const QString&, const QString&) {
        writeFile(QStringLiteral("out/MULTI.CNT"), "2");
        writeTiffPages(out(QStringLiteral("1.TIF")), { 64 });
        writeTiffPages(out(QStringLiteral("2.TIF")), { 128, 192 });
        writeTiffPages(out(QStringLiteral("fax.TIF")), { 512 });
    };
    EXPECT_EQ(Input_Dispatch(context, writeFile(QStringLiteral("docs/a.doc"), "x")).answer, 0);
    EXPECT_EQ(context.settings.Format, QStringLiteral("TIF"));
    EXPECT_EQ(tiffPageWidths(out(QStringLiteral("fax.TIF"))), std::vector<uint32_t>({ 64, 128, 192 }));
    EXPECT_EQ(QDir(out(QString())).entryList(QDir::Files), QStringList({ "fax.TIF" }));
}

TEST_F(InputDispatch, NumberedPdfPartsRebuildTheTarget)
{
    // A lower-case target extension still joins the upper-case .PDF parts.
    context.job.Job_Target = out(QStringLiteral("joined.pdf"));
    printers.whilePrinting = [&](const QString&, const QString&) {
        writeFile(QStringLiteral("out/MULTI.CNT"), "2");
        writeEmptyPagesPdf(out(QStringLiteral("1.PDF")), { 300 });
        writeEmptyPagesPdf(out(QStringLiteral("2.PDF")), { 350, 400 });
    };
    EXPECT_EQ(Input_Dispatch(context, writeFile(QStringLiteral("docs/a.doc"), "x")).answer, 0);
    EXPECT_EQ(pdfPageWidths(out(QStringLiteral("joined.pdf"))), QList<int>({ 300, 350, 400 }));
    EXPECT_EQ(QDir(out(QString())).entryList(QDir::Files), QStringList({ "joined.pdf" }));
}

TEST_F(InputDispatch, OtherFormatsAreNotJoined)
{
    // PNG parts are not joined: the answer is -1, the part stays and no target is made.
    context.job.Job_Target = out(QStringLiteral("scan.png"));
    printers.whilePrinting = [&](const QString&, const QString&) {
        writeFile(QStringLiteral("out/MULTI.CNT"), "1");
        writeFile(QStringLiteral("out/1.PNG"), "part");
    };
    EXPECT_EQ(Input_Dispatch(context, writeFile(QStringLiteral("docs/a.doc"), "x")).answer, -1);
    EXPECT_EQ(QDir(out(QString())).entryList(QDir::Files), QStringList({ "1.PNG" }));
}

// A damaged part fails the whole join: the target stays as it was, no
// temporary remains, and every part is kept.
TEST_F(InputDispatch, PartsAreJoinedInOrderOrNotAtAll)
{
    // The damaged TIFF case is 11 bytes with its NUL kept: a TIFF header start without valid
    // pages.
    const struct {
        const char* name;
        bool pdf;
        QByteArray damage; // what the second part holds instead of pages
    } cases[] = {
        { "PDF parts", true, {} },
        { "TIFF parts", false, {} },
        { "a damaged PDF part", true, "%PDF-1.4\nnothing but damage\n" },
        { "a damaged TIFF part", false, QByteArray("II*\0garbage", 11) },
    };
    // Three parts, the second holding two pages, so a correct join gives widths 100, 200, 210 and
    // 300.
    const std::vector<std::vector<int>> pages = { { 100 }, { 200, 210 }, { 300 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(out(QString())).removeRecursively();
        QDir().mkpath(out(QString()));
        // The error log and shown messages are cleared for each case, so the checks see this case
        // alone.
        QFile::remove(errLogPath(services));
        ui.shown.clear();
        const QString extension = c.pdf ? QStringLiteral(".PDF") : QStringLiteral(".TIF");
        QStringList parts;
        for (size_t k = 0; k < pages.size(); ++k) {
            parts << out(QString::number(k + 1) + extension);
            // The second part holds the damage when the case has any. Otherwise every part gets
            // its pages.
            if (k == 1 && !c.damage.isEmpty())
                writeFile(QStringLiteral("out/2") + extension, c.damage);
            else if (c.pdf)
                writeEmptyPagesPdf(parts.back(), pages[k]);
            else
                writeTiffPages(parts.back(), std::vector<uint32_t>(pages[k].begin(), pages[k].end()));
        }
        // The target already holds an older result, which a failed join must leave as it is.
        const QString target = writeFile(QStringLiteral("out/joined") + extension, "older result");
        // Hidden files are listed too, so a leftover temporary beginning with a dot would show in
        // the comparison.
        QStringList files = QDir(out(QString())).entryList(QDir::Files | QDir::Hidden);

        // Called directly rather than through Input_Dispatch, which removes the parts after a
        // join. Here the parts must all remain.
        const int answer = joinParts(services, parts, target, c.pdf);

        EXPECT_EQ(QDir(out(QString())).entryList(QDir::Files | QDir::Hidden), files) << "the parts stay";
        if (c.damage.isEmpty()) {
            EXPECT_EQ(answer, 0);
            const std::vector<uint32_t> widths = { 100, 200, 210, 300 };
            if (c.pdf)
                EXPECT_EQ(pdfPageWidths(target), QList<int>(widths.begin(), widths.end()));
            else
                EXPECT_EQ(tiffPageWidths(target), widths);
            EXPECT_TRUE(ui.shown.isEmpty());
        } else {
            EXPECT_NE(answer, 0);
            EXPECT_EQ(readFile(target), "older result");
            EXPECT_EQ(ui.shown.size(), 1);
            // The error log must name the damaged part, parts[1].
            EXPECT_TRUE(Cp932::decode(readFile(errLogPath(services))).contains(parts[1]));
        }
    }
}

TEST_F(InputDispatch, ADamagedPartLeavesNoTargetAndKeepsEveryPart)
{
    // Through the dispatch, a damaged part gives -1. No joined.pdf is made, both parts stay, and
    // one message is shown.
    context.job.Job_Target = out(QStringLiteral("joined.pdf"));
    printers.whilePrinting = [&](const QString&, const QString&) {
        writeFile(QStringLiteral("out/MULTI.CNT"), "2");
        writeEmptyPagesPdf(out(QStringLiteral("1.PDF")), { 300 });
        writeFile(QStringLiteral("out/2.PDF"), "%PDF-1.4\nnothing but damage\n");
    };
    EXPECT_EQ(Input_Dispatch(context, writeFile(QStringLiteral("docs/a.doc"), "x")).answer, -1);
    EXPECT_EQ(QDir(out(QString())).entryList(QDir::Files), QStringList({ "1.PDF", "2.PDF" }));
    EXPECT_EQ(ui.shown.size(), 1);
}

// A document named by the argument text, no print job having arrived.
class DispatchByArgumentText : public TestServices {
protected:
    DispatchByArgumentText()
    {
        // KRV_ROOT points at the fixture folder for as long as env lives.
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        // The output folder ends in '/', so out() only appends names.
        settings.Output_Folder = path(QStringLiteral("out")) + u'/';
    }

    // The result's file name, "" when there is none, as the intake answers it.
    QString convert(const QString& argumentText)
    {
        // The answer must be 0 for a name to be returned. Any other answer, including a handed-off
        // print, gives "".
        end = Input_Dispatch(context, argumentText, NamedBy::ArgumentText);
        return end.answer == 0 ? Path_FileName(target) : QString();
    }

    QString out(const QString& name) const { return settings.Output_Folder + name; }

    ScopedEnv env;
    Context context { services };
    // These references alias the context, so tests can change settings and read the job's fields
    // directly.
    ConversionSettings& settings = context.settings;
    QString& target = context.job.Job_Target;
    QString& psPath = context.job.Job_Ps_Path;
    DispatchEnd end;
};

// A PostScript document named by argument text is converted beside itself in docs/, not into the
// output folder. A missing document and an empty argument each show a single message. A PS
// document whose result would be itself is refused and logged with error number 52, and it is left
// unchanged.
TEST_F(DispatchByArgumentText, WithoutAJobTheNamedDocumentIsTaken)
{
    const QString letter = writeFile(QStringLiteral("docs/my letter.ps"), sampleBytes("letter.ps"));
    EXPECT_EQ(convert(letter), QStringLiteral("my letter.PDF"));
    EXPECT_EQ(target, path(QStringLiteral("docs/my letter.PDF")));
    EXPECT_EQ(psPath, letter);
    EXPECT_EQ(pdfPageWidths(target).size(), 1);
    EXPECT_TRUE(ui.shown.isEmpty());

    // Neither a job nor a document: said, not passed over.
    EXPECT_EQ(convert(path(QStringLiteral("docs/missing.ps"))), QString());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(
        ui.shown.at(0).text, QStringLiteral("ファイルが見つかりません : ") + path(QStringLiteral("docs/missing.ps")));
    ui.shown.clear();
    EXPECT_EQ(convert(QString()), QString());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).kind, QStringLiteral("notice"));
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("変換するジョブがありません"));
    ui.shown.clear();

    // A document that would be its own target stays as it is.
    settings.Format = QStringLiteral("PS");
    const QString own = writeFile(QStringLiteral("docs/own letter.PS"), sampleBytes("letter.ps"));
    EXPECT_EQ(convert(own), QString());
    EXPECT_EQ(readFile(own), sampleBytes("letter.ps"));
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown.at(0).text, QStringLiteral("入力ファイルと同じファイルには出力できません"));
    EXPECT_TRUE(Cp932::decode(readFile(errLogPath(services))).contains(QStringLiteral("ERR_No = 52")));
}

TEST_F(DispatchByArgumentText, WithoutAJobADocumentWithALongNameGivesAResultThatFits)
{
    // Each character takes three bytes in UTF-8, so 84 of them make 252. Cutting one character
    // gives 249 bytes plus ".PDF", 253 in all.
    const QString base(84, u'あ'); // 252 bytes, 255 with ".ps"
    const QString document = writeFile(QStringLiteral("docs/") + base + QStringLiteral(".ps"), kTwoPagePs);
    EXPECT_EQ(convert(document), base.chopped(1) + QStringLiteral(".PDF"));
    EXPECT_EQ(pdfPageWidths(target).size(), 2);
}

// With automatic conversion on, a text document is printed and handed off. The capture file then
// holds one field: out/memo.PDF, with no CRLF lines after it. It is gone once the queue drains,
// and no viewer is opened.
TEST_F(DispatchByArgumentText, WithoutAJobOtherDocumentsArePrinted)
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
    EXPECT_EQ(convert(memo), QString());
    EXPECT_TRUE(end.handedOff);
    EXPECT_EQ(psPath, memo);
    EXPECT_EQ(printers.printed, QStringList({ QStringLiteral("R3817-PDF: ") + memo }));
    // The single field: the output folder, the document's base name, the format.
    EXPECT_EQ(captureWhilePrinting, QFile::encodeName(out(QStringLiteral("memo.PDF"))));
    // Printed here, the job has been taken once the queue has drained.
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("PRINT.WTR"))));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

class ViewSoftGet : public TestServices { };

TEST_F(ViewSoftGet, ReadsTheViewerFileOfTheFormat)
{
    // The viewer file for PDF is stored in code page 932 and read back as the command line. A
    // format with no viewer file gives "".
    writeFile(QStringLiteral("R3817_PDF.VEW"), Cp932::encode(QStringLiteral("/opt/表示/viewer --page 1")));
    EXPECT_EQ(View_Soft_Get(services, QStringLiteral("PDF")), QStringLiteral("/opt/表示/viewer --page 1"));
    EXPECT_EQ(View_Soft_Get(services, QStringLiteral("TIF")), QString());
}

} // namespace
