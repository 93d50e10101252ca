#pragma once

#include "common/ExitCodes.h"
#include "delivery/MailArg.h"

#include <QStringList>

struct Services;

// What M5090 does with its argument: opens the user's mail composer
// (xdg-email) with the file attached, the file name as subject and the
// recipient filled in.

// Seconds after which a composer still running counts as opened, and the
// longest the main window waits for the mail program. Without a desktop
// environment it knows, xdg-email tries browser after browser before it says
// there is no mail program, which takes about ten seconds on a busy machine.
inline constexpr int kComposerSettleSeconds = 30;
inline constexpr int kMailProgramTimeLimitSeconds = 60;

// xdg-email's arguments for the fields.
QStringList mailComposeArguments(const MailArgFields& fields);

struct MailComposeOutcome {
    int status = MailExitCode::Composed; // M5090's exit status
    QString failure; // why the composer was not opened
};
// Opens the composer for the argument. It fails on an argument of fewer than
// seven fields, a missing file or a failing xdg-email. xdg-email runs some
// mail programs until the mail is written (Thunderbird when it was not running
// yet, any mail program of a desktop it does not know): one still running
// after kComposerSettleSeconds has opened, and is left running on its own.
MailComposeOutcome mailCompose(const Services& services, const QString& argument);
// Opens the composer with nothing filled in: the user's mail program.
MailComposeOutcome mailComposeEmpty(const Services& services);
