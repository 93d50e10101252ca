#pragma once

#include "settings/Context.h"

#include <QString>

// Archival PDF forbids encryption, so that PDF security and PDF/A never meet
// in one file: a PDF/A result stays unencrypted, and the user is told so.

// The words that tell the user why the file stays unencrypted.
QString pdfAUnencryptedText(const QString& path);

// After a conversion: when archival PDF was chosen, a result was made and
// PDF security is switched on (the PDF security file read once, no window
// opened), a notice tells the user that the result stays unencrypted.
void pdfASecurityNotice(Context& context, const QString& result);
