#pragma once

#include <QString>

class Processes;

// Printing a document the way a desktop's print command does, chosen by the
// document's type: PDF, PostScript, images and text go to the queue as they
// are (lp); office documents and spreadsheets are rendered to PDF by
// LibreOffice first, in a private temporary folder, and that PDF goes to the
// queue under the document's file name.
namespace DocumentPrinter {

enum class Route {
    AsItIs, // lp prints the file itself
    ThroughOffice, // LibreOffice renders it to PDF, lp prints the PDF
    None, // no print command for the type
};

// The route by the type the MIME database gives the file (name and content).
Route routeFor(const QString& path);

// Prints the document on the printer ("" the user's default), running lp and
// LibreOffice through the process runner. Answers a Printers::PrintResult.
int print(Processes& processes, const QString& path, const QString& printer);

} // namespace DocumentPrinter
