/*
 * Tests the OCR text-layer step. textLayerResult adds recognized words only to PDF pages that
 * carry no text of their own. It leaves the file byte for byte as it was when OCR is off, when
 * every page already has text, on a failure and on a cancel. The fixture joins a typed-text page
 * with a faxed page made through Ghostscript and Tif_To_Pdf, and pdftotext reads each page back. A
 * further test checks how the resolution and language helpers fall back to defaults.
 */
#include "convert/TextLayer.h"

#include "common/ErrorNumbers.h"
#include "common/PendingOutput.h"
#include "convert/Ghostscript.h"
#include "convert/TiffPdf.h"
#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QProcess>

namespace {

// The text pdftotext finds on one page.
QString pageText(const QString& pdf, int page)
{
    // Passing -f and -l the same number limits pdftotext to that one page, and "-" sends the text
    // to standard output; if the tool is missing or too slow, the answer is whatever output
    // arrived, possibly empty.
    QProcess pdftotext;
    const QString number = QString::number(page);
    pdftotext.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-q"), QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf, QStringLiteral("-") });
    pdftotext.waitForFinished(60000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

class TextLayer : public TestServices {
protected:
    TextLayer()
    {
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        // OCR is on for every test; a test that needs it off copies these settings and clears Ocr.
        settings.Ocr = 1;
    }

    // A PDF of a page of text as applications print it, then a page that is
    // only the picture of a page of words (a fax).
    QString mixedPdf()
    {
        const QString text = writeFile(QStringLiteral("text.pdf"), textPdf({ "Typed page" }));
        const QString fax = path(QStringLiteral("fax.TIF"));
        const QString ps = writeFile(QStringLiteral("fax.ps"),
            "%!PS\n/Helvetica findfont 40 scalefont setfont 72 600 moveto (Quarterly Invoice) show showpage\n");
        // The words exist only as pixels of a mono G4 TIFF at 200, so the fax page has no text
        // layer; the first test asserts this before running OCR.
        EXPECT_EQ(Gs_Convert(services, ps, fax, QStringLiteral("TIF"), QStringLiteral("G4"), QStringLiteral("200"),
                      QStringLiteral("mono")),
            0);
        const QString faxPdf = path(QStringLiteral("fax.pdf"));
        EXPECT_EQ(Tif_To_Pdf(services, fax, faxPdf), 0);
        // The helper uses EXPECT rather than ASSERT because gtest's ASSERT only returns from void
        // functions.
        PendingOutput joined(path(QStringLiteral("result.PDF")));
        EXPECT_EQ(pdfJoin(services, { text, faxPdf }, joined), 0);
        return joined.committedPath();
    }

    ScopedEnv env;
    ConversionSettings settings;
};

TEST_F(TextLayer, OnlyPagesWithoutTextGetTheWordsTheirPictureShows)
{
    const QString result = mixedPdf();
    const QByteArray before = readFile(result);
    const QList<int> widths = pdfPageWidths(result);
    ASSERT_EQ(widths.size(), 2);
    // Precondition: page 2 must start without text, or the OCR checks below would prove nothing.
    ASSERT_EQ(pageText(result, 2).trimmed(), QString());

    ConversionSettings off = settings;
    off.Ocr = 0;
    // With Ocr at 0 the call still succeeds, but the file must stay unchanged.
    EXPECT_EQ(textLayerResult(services, result, off), 0);
    EXPECT_EQ(readFile(result), before);

    EXPECT_EQ(textLayerResult(services, result, settings), 0);
    // Adding the text layer must keep the page count and page sizes.
    EXPECT_EQ(pdfPageWidths(result), widths);
    EXPECT_EQ(pageText(result, 1).trimmed(), QStringLiteral("Typed page"));
    const QString read = pageText(result, 2);
    EXPECT_TRUE(read.contains(QStringLiteral("Quarterly")) && read.contains(QStringLiteral("Invoice")))
        << read.toStdString();
    // Exactly one progress text, for page 2 of 2, because the typed page already had text and is
    // skipped.
    EXPECT_EQ(ui.progressTexts, QStringList { QStringLiteral("文字認識中… 2 / 2 ページ") });
    EXPECT_FALSE(ui.progressOpen);

    // Read again, every page shows text: nothing changes.
    const QByteArray layered = readFile(result);
    // A second run finds text on every page and so writes nothing.
    EXPECT_EQ(textLayerResult(services, result, settings), 0);
    EXPECT_EQ(readFile(result), layered);
}

TEST_F(TextLayer, AFailureOrACancelLeavesTheResultAsItWas)
{
    const QString result = mixedPdf();
    const QByteArray before = readFile(result);

    ConversionSettings unknown = settings;
    unknown.Ocr_Languages = QStringLiteral("xxx");
    // An unknown language code ends in Err::FileNotFound, and the box names missing language data.
    EXPECT_EQ(textLayerResult(services, result, unknown), Err::FileNotFound);
    EXPECT_EQ(readFile(result), before);
    ASSERT_FALSE(ui.shown.isEmpty());
    EXPECT_TRUE(ui.shown.back().text.contains(QStringLiteral("言語データ"))) << ui.shown.back().text.toStdString();

    // The scripted UI cancels after the first progress step, which must give Err::UserInterrupt
    // and still no change.
    ui.cancelAfterProgress = 1;
    EXPECT_EQ(textLayerResult(services, result, settings), Err::UserInterrupt);
    EXPECT_EQ(readFile(result), before);
}

TEST_F(TextLayer, ResolutionAndLanguagesFallBackToTheirDefaults)
{
    const struct {
        const char* asked;
        int used;
    } cases[] = { { "200", 200 }, { "600", 600 }, { "99", 300 }, { "601", 300 }, { "300dpi", 300 }, { "", 300 } };
    for (const auto& c : cases) {
        env.set("KRV_OCR_RESOLUTION", c.asked);
        EXPECT_EQ(textLayerResolution(), c.used) << c.asked;
    }
    // Blank languages fall back to "jpn+eng"; surrounding spaces are trimmed.
    settings.Ocr_Languages = QStringLiteral("  ");
    EXPECT_EQ(textLayerLanguages(settings), QStringLiteral("jpn+eng"));
    settings.Ocr_Languages = QStringLiteral(" eng ");
    EXPECT_EQ(textLayerLanguages(settings), QStringLiteral("eng"));
}

} // namespace
