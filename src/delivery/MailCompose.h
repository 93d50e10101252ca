#pragma once

#include "delivery/MailArg.h"

#include <QStringList>

// What M5090 does with its argument: opens the user's mail composer
// (xdg-email) with the file attached, the file name as subject and the
// recipient filled in.

// Seconds after which a composer still running counts as opened, and the
// longest the main window waits for the mail program.
inline constexpr int kComposerSettleSeconds = 10;
inline constexpr int kMailProgramTimeLimitSeconds = 60;

// xdg-email's arguments for the fields.
QStringList Mail_Compose_Arguments(const MailArgFields& fields);
// Answers 0 once the composer has been opened; otherwise non-zero, with
// `failure` saying why (an argument of fewer than seven fields, a missing
// file, xdg-email failing). xdg-email runs some mail programs until the mail
// is written (Thunderbird when it was not running yet, any mail program of a
// desktop it does not know): one still running after kComposerSettleSeconds
// has opened, and is left running on its own.
int Mail_Compose(const QString& argument, QString& failure);
