#pragma once

#include "settings/ConversionSettings.h"

#include <QString>

struct Services;

// Passing a result on from the main window's "Mail" button: by mail through
// the mail program M5090 (Bq_Main 0), or as a new entry of the groupware's
// board opened in the browser (Bq_Main 1); other values do nothing.

// `path` is the result's full path, `name` its file name; the file exists.
void Deliver_File(
    const Services& services, const ConversionSettings& settings, const QString& path, const QString& name);

// Runs the mail program M5090 (the one in the program's folder, else the
// first Search_path finds) with the argument built from the fields (see
// MailArg.h) and waits until it has opened the composer. A program that
// cannot be started, fails or does not answer is shown with its reason and
// written to the error log.
void Mail_Program_Run(const Services& services, const QString& recipient, const QString& name, const QString& name2,
    const QString& path, const QString& flag, const QString& reserved1, const QString& reserved2);

// The groupware page that writes a new entry of the board Bbs_Type ("BBS",
// "FAQ" or "MAL") and Bbs_Id; a Bbs_Id holding "_YYYY" (any case) has the
// current year in place of its first "YYYY". "" for any other Bbs_Type.
QString bbsEntryUrl(const ConversionSettings& settings);
