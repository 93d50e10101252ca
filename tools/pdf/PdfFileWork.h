#pragma once

#include "pdf/PdfToolCommands.h"

#include <QString>

// The work of the PDF tools on qpdf. Each writes its output through a unique
// temporary beside the target, reads it back, and only then moves it into
// place; a failure leaves the target as it was.

struct PdfToolOutcome {
    int exitCode = 0; // PdfToolExitCode
    QString reason; // why nothing was written, one line without any password
};

// Encrypts the input with AES (R4 with AESV2 for 128 bits, R6 for 256),
// granting exactly the permissions asked for.
PdfToolOutcome encryptPdf(const EncryptRequest& request);
// The first input's pages, then the second's; the first input's document
// (and its protection) carries them.
PdfToolOutcome joinPdfs(const JoinRequest& request);
// The pages of the range in a new document, protected as the input was (the
// same passwords and permissions); a protected input opens with the
// request's password.
PdfToolOutcome Extract_Pages(const PageRangeRequest& request);
// The input opened with the password (master or user), written unprotected.
PdfToolOutcome Decrypt_Pdf(const DecryptRequest& request);
