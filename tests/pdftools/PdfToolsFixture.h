#pragma once

#include "support/TestServices.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

// Runs the built ConcatPDF and DecryptPDF on PDFs made by qpdf in a
// temporary folder, and reads their outputs back with qpdf.
class PdfTools : public TestServices {
protected:
    struct Ran {
        int exitCode = -1;
        QString error; // standard error
    };
    // `program` is "ConcatPDF" or "DecryptPDF"; `input` goes to its standard input.
    static Ran run(const QString& program, const QStringList& arguments, const QByteArray& input = {});

    // A PDF of empty pages, one per width (points, the height is 400), so
    // that the order of pages shows in their widths. `finish` sets up the
    // writer, e.g. to protect the file.
    QString writePdf(
        const QString& name, const std::vector<int>& widths, const std::function<void(QPDFWriter&)>& finish = {}) const;
    // A PDF whose pages inherit their media box (`width` wide) from the page tree.
    QString writeInheritedBoxPdf(const QString& name, int pages, int width) const;

    // The file opened with the password; null when it does not open.
    static std::unique_ptr<QPDF> open(const QString& path, const std::string& password = {});
    // The widths of the file's pages, in order; empty when it does not open.
    static QList<int> pageWidths(const QString& path, const std::string& password = {});
    // The names of what the file allows: "print-high", "print-low",
    // "modify-other", "assemble", "extract", "accessibility", "annotate", "forms".
    static QStringList permissions(QPDF& pdf);
    // Names of the folder's files, hidden ones included.
    QStringList filesIn(const QString& folder) const;
};
