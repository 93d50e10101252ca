#pragma once

#include "convert/ToolFailure.h"
#include "settings/Context.h"

#include <QString>

// Encryption, decryption, joining and page ranges of PDF files with our PDF
// tools (ConcatPDF and DecryptPDF). Every run writes into a unique temporary
// beside its target and replaces the target only with a whole, checked
// output: a failed run leaves every file as it was.

// The answers of PDF2ANGO and PDF2UnANGO.
namespace PdfRun {
inline constexpr int Done = 0;
inline constexpr int NotPdf = -1; // missing file, or an extension not beginning with "PDF"
inline constexpr int ToolFailed = 88;
inline constexpr int ToolMissing = 99;
// PDF2ANGO's message when the window was left without confirming: Done, but
// nothing was encrypted.
inline const QString NotConfirmed = QStringLiteral("キャンセル");
} // namespace PdfRun

// Encrypts the PDF at `path` in place with AES-256, the passwords and the
// permissions of the PDF security values (loaded first). ask = 1 shows the
// PDF security window first, as does the stored Pdf_Ask; confirming it
// switches encryption on. Done also when encryption is off, or when the user
// left the window without confirming (the message is then NotConfirmed). An input that is encrypted already is
// decrypted with the master password and encrypted again.
int PDF2ANGO(Context& context, const QString& path, QString& message, int ask);
// Decrypts the PDF at `path` in place with the master password; loaded = 0
// loads the PDF security values first.
int PDF2UnANGO(Context& context, const QString& path, QString& message, int loaded);
// Appends the PDF `source` to the PDF `target`; a missing target becomes a
// copy of the source. Failures are reported.
void Pdf_Concat_Add(Context& context, const QString& target, const QString& source);

// The pages first to last (the texts as typed) of `source` into `output`,
// which is replaced; with `written` given, `output` is a derived name: the
// extract takes its first free name, which `written` receives. With
// `withPassword` the source is opened with the master password (a source a
// password protects). The extract keeps the source's protection.
ToolOutcome pdfPageRange(const Context& context, const QString& source, const QString& first, const QString& last,
    const QString& output, QString* written = nullptr, bool withPassword = false);
// `source` decrypted with the master password into `output`; `source` stays.
ToolOutcome pdfDecryptInto(const Context& context, const QString& source, const QString& output);
