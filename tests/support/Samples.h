#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cmath>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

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
