#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A file of the repository's samples/ folder.
inline QString samplePath(const QString& name)
{
    return QStringLiteral(R3817_SAMPLES "/") + name;
}

inline QByteArray sampleBytes(const char* name)
{
    QFile file(samplePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two pages of text: an A4 page, then a 300 x 400 point page, so that the
// order of pages shows in their widths.
inline const QByteArray kTwoPagePs = "%!PS\n"
                                     "/Helvetica findfont 24 scalefont setfont\n"
                                     "72 720 moveto (Page one) show showpage\n"
                                     "<< /PageSize [300 400] >> setpagedevice\n"
                                     "/Helvetica findfont 24 scalefont setfont\n"
                                     "72 200 moveto (Page two) show showpage\n";

// A PostScript job as an application prints it: `pages` pages of `width` x
// `height` points, page n showing "<label> <n>" (so that the pages of two
// jobs tell apart by their size and text), and `title` as its %%Title:
// comment, none when it is empty.
inline QByteArray pagesPs(
    int width, int height, int pages, const QByteArray& title = {}, const QByteArray& label = "Page")
{
    QByteArray ps = "%!PS\n";
    if (!title.isEmpty())
        ps += "%%Title: (" + title + ")\n";
    ps += "<< /PageSize [" + QByteArray::number(width) + ' ' + QByteArray::number(height) + "] >> setpagedevice\n";
    for (int page = 1; page <= pages; ++page)
        ps += "/Helvetica findfont 20 scalefont setfont 36 36 moveto (" + label + ' ' + QByteArray::number(page)
            + ") show showpage\n";
    return ps;
}

// The widths of a PDF's pages in points, rounded, in page order.
inline QList<int> pdfPageWidths(const QString& path)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    QList<int> widths;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle box = page.getMediaBox();
        widths << int(std::lround(box.getArrayItem(2).getNumericValue() - box.getArrayItem(0).getNumericValue()));
    }
    return widths;
}

// Writes a PDF of empty pages `height` points high, one per width, so that
// the order of pages shows in their widths. `finish` sets up the writer
// first, e.g. to protect the file.
inline void writeEmptyPagesPdf(const QString& path, const std::vector<int>& widths, int height = 400,
    const std::function<void(QPDFWriter&)>& finish = {})
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper pages(pdf);
    for (const int width : widths) {
        const std::string page = "<< /Type /Page /MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height)
            + "] /Resources << >> >>";
        pages.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(QPDFObjectHandle::parse(page))), false);
    }
    // The writer keeps the name's pointer, not its bytes: they must outlive it.
    const QByteArray name = QFile::encodeName(path);
    QPDFWriter writer(pdf, name.constData());
    if (finish)
        finish(writer);
    writer.write();
}

// A PDF as an application prints it: A4 pages of text (Helvetica, one line
// each, the text in the content stream as is), a link on the first page to
// `link`, and `title` as the bytes of its /Info /Title string (no document
// information when none).
inline QByteArray textPdf(const QList<QByteArray>& pages, const std::optional<QByteArray>& title = std::nullopt,
    const QByteArray& link = "https://example.org/r3817")
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle font = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    QPDFPageDocumentHelper document(pdf);
    for (const QByteArray& text : pages) {
        QPDFObjectHandle page = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] /Resources << /Font << >> >> >>"));
        page.getKey("/Resources").getKey("/Font").replaceKey("/F1", font);
        page.replaceKey("/Contents",
            QPDFObjectHandle::newStream(&pdf, "BT /F1 24 Tf 72 720 Td (" + text.toStdString() + ") Tj ET"));
        if (document.getAllPages().empty()) {
            QPDFObjectHandle annotation
                = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Rect [72 700 300 750] /A << /S /URI >> >>");
            annotation.getKey("/A").replaceKey("/URI", QPDFObjectHandle::newString(link.toStdString()));
            page.replaceKey("/Annots", QPDFObjectHandle::newArray({ pdf.makeIndirectObject(annotation) }));
        }
        document.addPage(QPDFPageObjectHelper(page), false);
    }
    if (title) {
        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        info.replaceKey("/Title", QPDFObjectHandle::newString(title->toStdString()));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
    }
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setStaticID(true);
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// The text of a PDF as pdftotext reads it; "" when it cannot.
inline QString pdfText(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-q"), path, QStringLiteral("-") });
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The link targets (URIs) of a PDF's pages, in page order.
inline QStringList pdfLinks(const QString& path)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    QStringList links;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        for (QPDFAnnotationObjectHelper& annotation : page.getAnnotations("/Link"))
            links << QString::fromStdString(annotation.getObjectHandle().getKey("/A").getKey("/URI").getUTF8Value());
    }
    return links;
}
