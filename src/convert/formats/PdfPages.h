#pragma once

#include <QString>
#include <QStringList>

#include <qpdf/QPDF.hh>

#include <functional>
#include <memory>
#include <vector>

// The one join of PDFs on qpdf, shared by R3817's PDF module and the PDF
// tools: each opens its inputs its own way, and the pages are joined alike.

// Opens one input of a join (with a password, refusing a repaired file, …
// as its user needs); throws when it cannot.
using PdfOpener = std::function<void(QPDF& document, const QString& path)>;

// The documents of `paths` (at least one), opened in order by `open`, the
// first carrying the pages of all: its own, then those of the others in
// order. Every document stays open until the first is written, as the pages
// added to it are read from the others only then.
std::vector<std::unique_ptr<QPDF>> pdfJoined(const QStringList& paths, const PdfOpener& open);
