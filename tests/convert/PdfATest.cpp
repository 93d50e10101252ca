/*
 * Tests conversion to archival PDF: with Pdf_A set, Ps_Job_Convert must produce files whose XMP
 * declares part 2 conformance B, that carry an sRGB output intent, are not encrypted and embed
 * every font, with the title and the user's name in the metadata. archivalFacts reads a result
 * through qpdf and the pdffonts program, and expectArchival checks those facts together with
 * isPdfAFile. Further tests call pdfAConvert directly with various titles, check when pdfAChosen
 * selects the format, and check that isPdfAFile finds its marker anywhere in a large file.
 */
#include "convert/PdfA.h"

#include "common/PendingOutput.h"
#include "convert/PsJob.h"
#include "support/Samples.h"
#include "support/ScopedEnv.h"
#include "support/TestServices.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <qpdf/QPDF.hh>

namespace {

// What an archive asks of a file, as the readers of the file find it.
struct ArchivalFacts {
    QString metadata; // the XMP packet of the catalog
    bool outputIntent = false; // an sRGB output intent with its profile embedded
    // Starts true so that an unread file cannot pass as unencrypted.
    bool encrypted = true;
    QStringList unembeddedFonts; // pdffonts' lines of fonts not embedded
    // Lines of pdffonts that look like font rows, embedded or not.
    int fonts = 0;
};

ArchivalFacts archivalFacts(const QString& path)
{
    ArchivalFacts facts;
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    facts.encrypted = pdf.isEncrypted();
    QPDFObjectHandle root = pdf.getRoot();
    if (root.getKey("/Metadata").isStream()) {
        const auto data = root.getKey("/Metadata").getStreamData();
        facts.metadata
            = QString::fromUtf8(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
    }
    QPDFObjectHandle intents = root.getKey("/OutputIntents");
    if (intents.isArray() && intents.getArrayNItems() > 0) {
        QPDFObjectHandle intent = intents.getArrayItem(0);
        // /N of 3 means a three-component profile, as an RGB profile has.
        facts.outputIntent = intent.getKey("/S").isName() && intent.getKey("/S").getName() == "/GTS_PDFA1"
            && intent.getKey("/DestOutputProfile").isStream()
            && intent.getKey("/DestOutputProfile").getDict().getKey("/N").getIntValue() == 3;
    }
    QProcess pdffonts;
    pdffonts.start(QStringLiteral("pdffonts"), { path });
    // Waits at most 60 seconds.
    pdffonts.waitForFinished(60000);
    // name, type, encoding, then emb sub uni as yes/no, then the object number.
    static const QRegularExpression fontLine(
        QStringLiteral("\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
    // pdffonts prints a header line and a rule before the fonts, so both are skipped.
    for (const QString& line : QString::fromUtf8(pdffonts.readAllStandardOutput()).split(u'\n').mid(2)) {
        const QRegularExpressionMatch match = fontLine.match(line);
        if (!match.hasMatch())
            continue;
        ++facts.fonts;
        // The first captured column is emb.
        if (match.captured(1) != QStringLiteral("yes"))
            facts.unembeddedFonts << line;
    }
    return facts;
}

void expectArchival(const QString& path, const QString& title, const QString& author)
{
    const ArchivalFacts facts = archivalFacts(path);
    // The value is accepted both as an attribute after = and a quote, and as element text after >.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("pdfaid:part(=['\"]|>)2")).match(facts.metadata).hasMatch())
        << facts.metadata.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("pdfaid:conformance(=['\"]|>)B")).match(facts.metadata).hasMatch());
    // An empty title or author always matches, which the direct-conversion test relies on.
    EXPECT_TRUE(facts.metadata.contains(title)) << facts.metadata.toStdString();
    EXPECT_TRUE(facts.metadata.contains(author)) << facts.metadata.toStdString();
    EXPECT_TRUE(facts.outputIntent);
    EXPECT_FALSE(facts.encrypted);
    EXPECT_GT(facts.fonts, 0);
    EXPECT_EQ(facts.unembeddedFonts, QStringList());
    EXPECT_TRUE(isPdfAFile(path));
}

class PdfAConvert : public TestServices {
protected:
    PdfAConvert()
    {
        // The folder ends in a slash because out() only appends the name.
        env.set("KRV_ROOT", QFile::encodeName(dir.path()));
        settings.Output_Folder = path(QStringLiteral("out")) + u'/';
        settings.Pdf_A = 1;
    }

    QString out(const QString& name) const { return settings.Output_Folder + name; }

    // Target and job path are carried into the record and back out, the way a following job would
    // see them.
    QString printJob(const QByteArray& job)
    {
        QBuffer input;
        input.setData(job);
        input.open(QIODevice::ReadOnly);
        ConversionJob record;
        record.Job_Target = target;
        record.Job_Ps_Path = psPath;
        const QString name = Ps_Job_Convert(services, input, record, settings);
        target = record.Job_Target;
        psPath = record.Job_Ps_Path;
        return name;
    }

    ScopedEnv env;
    ConversionSettings settings;
    QString target;
    QString psPath;
};

TEST_F(PdfAConvert, APostScriptJobBecomesArchivalPdfTitledAndSignedByItsUser)
{
    // Asserted first so that a missing system profile is not mistaken for a failed conversion.
    ASSERT_FALSE(pdfAProfile().isEmpty()) << "no sRGB profile of the distribution";
    EXPECT_EQ(printJob(sampleBytes("letter.ps")), QStringLiteral("Sample_Letter.PDF"));
    expectArchival(out(QStringLiteral("Sample_Letter.PDF")), QStringLiteral("Sample_Letter"), session.loginName());
    EXPECT_TRUE(pdfText(out(QStringLiteral("Sample_Letter.PDF"))).contains(QStringLiteral("Dear reader")));
}

TEST_F(PdfAConvert, APdfJobIsWrittenAnewWithItsFontsEmbedded)
{
    // Helvetica without its font program, as applications print it.
    const QByteArray job = textPdf({ "First page", "Second page" }, QByteArray("Invoice"));
    EXPECT_EQ(printJob(job), QStringLiteral("Invoice.PDF"));
    const QString result = out(QStringLiteral("Invoice.PDF"));
    // The result differs from the job bytes, so the PDF was rewritten rather than copied.
    EXPECT_NE(readFile(result), job);
    expectArchival(result, QStringLiteral("Invoice"), session.loginName());
    // Both pages keep their 595-point width.
    EXPECT_EQ(pdfPageWidths(result), (QList<int> { 595, 595 }));
    EXPECT_TRUE(pdfText(result).contains(QStringLiteral("Second page")));
}

TEST_F(PdfAConvert, TitlesReachTheMetadataUnchangedWhereGhostscriptKeepsThem)
{
    // The output is handed to pdfAConvert directly, so its folder is made here.
    QDir().mkpath(settings.Output_Folder);
    const QString title = QStringLiteral("Plan v2; draft - notes");
    PendingOutput output(out(QStringLiteral("plan.PDF")));
    // 0 means success; committedPath() is where PendingOutput put the finished file.
    ASSERT_EQ(pdfAConvert(services, samplePath(QStringLiteral("letter.ps")), output, title, QStringLiteral("taro")), 0);
    expectArchival(output.committedPath(), title, QStringLiteral("taro"));

    // Ghostscript keeps no other text: the file is archival PDF all the same.
    for (const QString& other : { QStringLiteral("見積"), QStringLiteral("Plan (v2)"), QStringLiteral("a\\b") }) {
        PendingOutput kept(out(QStringLiteral("other.PDF")));
        ASSERT_EQ(pdfAConvert(services, samplePath(QStringLiteral("letter.ps")), kept, other, other), 0);
        expectArchival(kept.committedPath(), QString(), QString());
    }
}

TEST_F(PdfAConvert, TheFormatWordsChooseIt)
{
    // With the default format and Pdf_A 1, PDF/A is chosen; TIF or Pdf_A 0 turns it off.
    EXPECT_TRUE(pdfAChosen(settings));
    settings.Format = QStringLiteral("TIF");
    EXPECT_FALSE(pdfAChosen(settings));
    settings.Format = QStringLiteral("pdf");
    settings.Pdf_A = 0;
    EXPECT_FALSE(pdfAChosen(settings));
}

class PdfAIdentification : public TestServices { };

TEST_F(PdfAIdentification, FoundWhereverItLiesInTheFile)
{
    // A 1 MiB block; the cases put the 11-byte word at the start, five bytes before the first
    // block's end so it straddles the boundary, and at 3 × block within the last 100 bytes.
    constexpr qsizetype block = qsizetype(1) << 20;
    const QByteArray word = QByteArrayLiteral("pdfaid:part");
    struct Case {
        const char* what;
        qsizetype at; // -1: absent
        bool found;
    };
    for (const Case c : { Case { "at the start", 0, true }, Case { "across the first block's end", block - 5, true },
             Case { "at the end of a long file", 3 * block, true }, Case { "absent", -1, false } }) {
        QByteArray bytes(3 * block + 100, ' ');
        if (c.at >= 0)
            bytes.replace(c.at, word.size(), word);
        EXPECT_EQ(isPdfAFile(writeFile(QStringLiteral("f.pdf"), bytes)), c.found) << c.what;
    }
    // A file that does not exist is not PDF/A.
    EXPECT_FALSE(isPdfAFile(path(QStringLiteral("missing.pdf"))));
}

} // namespace
