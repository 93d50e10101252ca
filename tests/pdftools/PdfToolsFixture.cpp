/*
 * Drives the built PDF tools as child processes, and makes and reads the PDFs they work on through
 * qpdf. A test writes its inputs with writePdf or writeInheritedBoxPdf into the fixture's folder,
 * calls run with the tool's arguments and any standard input, then checks the output through
 * pageWidths, open and permissions. open and pageWidths share one rule: a file that qpdf cannot
 * open, for any reason, gives null or an empty list rather than an exception.
 */
#include "pdftools/PdfToolsFixture.h"

#include "support/Samples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cmath>

#include <qpdf/QPDFPageDocumentHelper.hh>

// Standard input is written whole and then closed, so a tool reading a password line sees the end
// of input; a process that does not end normally keeps exitCode at -1.
PdfTools::Ran PdfTools::run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(QStringLiteral(R3817_BIN "/") + program, arguments);
    process.write(input);
    process.closeWriteChannel();
    // A run past 60 seconds fails the test but still returns what was read.
    EXPECT_TRUE(process.waitForFinished(60000));
    Ran ran;
    ran.error = QString::fromLocal8Bit(process.readAllStandardError());
    if (process.exitStatus() == QProcess::NormalExit)
        ran.exitCode = process.exitCode();
    return ran;
}

QString PdfTools::writePdf(
    const QString& name, const std::vector<int>& widths, const std::function<void(QPDFWriter&)>& finish) const
{
    const QString path = this->path(name);
    // mkpath lets a name hold subfolders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeEmptyPagesPdf(path, widths, 400, finish);
    return path;
}

// Each page is a bare /Type /Page with no box, appended at the end, and the box goes on the root
// /Pages node, so a width of 444 gives [0 0 444 400], which every page inherits.
QString PdfTools::writeInheritedBoxPdf(const QString& name, int pages, int width) const
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper helper(pdf);
    for (int k = 0; k < pages; ++k)
        helper.addPage(
            QPDFPageObjectHelper(pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page >>"))), false);
    pdf.getRoot().getKey("/Pages").replaceKey(
        "/MediaBox", QPDFObjectHandle::parse("[0 0 " + std::to_string(width) + " 400]"));
    const QString path = this->path(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The writer keeps the name's pointer, not its bytes: they must outlive it.
    const QByteArray fileName = QFile::encodeName(path);
    QPDFWriter writer(pdf, fileName.constData());
    writer.write();
    return path;
}

std::unique_ptr<QPDF> PdfTools::open(const QString& path, const std::string& password)
{
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    try {
        pdf->processFile(QFile::encodeName(path).constData(), password.c_str());
        return pdf;
    } catch (const std::exception&) {
        return nullptr;
    }
}

QList<int> PdfTools::pageWidths(const QString& path, const std::string& password)
{
    const std::unique_ptr<QPDF> pdf = open(path, password);
    QList<int> widths;
    if (!pdf)
        return widths;
    // getMediaBox follows inheritance from the page tree, which is how inherited boxes read back
    // as 444.
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*pdf).getAllPages()) {
        QPDFObjectHandle box = page.getMediaBox();
        // Item 2 is the right edge; with boxes starting at 0 it is the width, rounded so that
        // 300.0 reads as 300; a page with no box array reads as 0.
        widths << (box.isArray() ? int(std::lround(box.getArrayItem(2).getNumericValue())) : 0);
    }
    return widths;
}

QStringList PdfTools::permissions(QPDF& pdf)
{
    // The fixed order makes two lists equal only when the same permissions are granted.
    const std::pair<const char*, bool> allowed[] = {
        { "print-high", pdf.allowPrintHighRes() },
        { "print-low", pdf.allowPrintLowRes() },
        { "modify-other", pdf.allowModifyOther() },
        { "assemble", pdf.allowModifyAssembly() },
        { "extract", pdf.allowExtractAll() },
        { "accessibility", pdf.allowAccessibility() },
        { "annotate", pdf.allowModifyAnnotation() },
        { "forms", pdf.allowModifyForm() },
    };
    QStringList names;
    for (const auto& [name, granted] : allowed) {
        if (granted)
            names << QString::fromLatin1(name);
    }
    return names;
}

QStringList PdfTools::filesIn(const QString& folder) const
{
    // Files only, hidden ones included, sorted by name so that two listings compare in a stable
    // order.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
