#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class PendingOutput;
struct Services;

// Archival PDF (PDF/A-2b), written by Ghostscript's PDF/A mode: colours in
// sRGB with the distribution's sRGB profile as output intent, every font
// embedded, the title and author in the document information and its XMP
// metadata, and no encryption (the format forbids it).

// The sRGB profiles the distribution ships, in the order they are looked for.
QStringList pdfAProfileCandidates();
// The first of the candidates that exists, "" when none does.
QString pdfAProfile();

// The PostScript that Ghostscript runs before the document: the output
// intent embedding `profile`.
QByteArray pdfAPrologue(const QString& profile);
// The PostScript run after the document: the title and author over any the
// document set, each only when it is printable ASCII without parentheses
// and backslashes (Ghostscript's PDF/A mode keeps no other text in the
// document information).
QByteArray pdfAEpilogue(const QString& title, const QString& author);

// Converts a PostScript or PDF file into an archival PDF, committed as the
// pending output says. Answers 0, or the error number after reporting the
// failure as Gs_Run does; a result that Ghostscript wrote without the PDF/A
// identification is such a failure. Without an sRGB profile nothing runs: it
// is reported, and the answer is 53.
int pdfAConvert(
    const Services& services, const QString& input, PendingOutput& output, const QString& title, const QString& author);

// Whether the file's metadata identifies it as PDF/A ("pdfaid:part").
bool isPdfAFile(const QString& path);
