#pragma once

#include <QByteArray>
#include <QIODevice>

// The start of a print job: the bytes read before the job is named. A pipe
// may deliver the first bytes of a job alone, so the reading goes on until
// the header comments are in hand; the title is searched in them.

struct PsJobStart {
    QByteArray bytes; // everything read, stored ahead of the rest of the job
    qsizetype headerSize = 0; // the leading part of `bytes` that is the header

    QByteArray header() const { return bytes.left(headerSize); }
};

// Reads `input` until the header comments have ended ("%%EndComments", or
// the first line that is not a "%" comment after the "%!" line opening
// them), a block (kPsJobBlock) is in hand, or the input has ended. Lines
// before the "%!" line (a printer-language prefix) are read past. Without an
// end of the comments, all that was read counts as the header.
PsJobStart psJobStart(QIODevice& input);
