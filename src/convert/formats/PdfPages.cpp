/*
 * Opens every path into its own QPDF, appends each later document's pages to the first in order,
 * and returns them all, because writing the first still reads from the others.
 */
#include "convert/formats/PdfPages.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

std::vector<std::unique_ptr<QPDF>> pdfJoined(const QStringList& paths, const PdfOpener& open)
{
    std::vector<std::unique_ptr<QPDF>> documents;
    for (const QString& path : paths) {
        documents.push_back(std::make_unique<QPDF>());
        open(*documents.back(), path);
    }
    QPDFPageDocumentHelper joined(*documents.front());
    for (size_t k = 1; k < documents.size(); ++k) {
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*documents[k]).getAllPages())
            joined.addPage(page, false);
    }
    return documents;
}
