#pragma once

#include "delivery/MailArg.h"

#include <QStringList>

// What M5090 does with its argument: opens the user's mail composer
// (xdg-email) with the file attached, the file name as subject and the
// recipient filled in.

// xdg-email's arguments for the fields.
QStringList Mail_Compose_Arguments(const MailArgFields& fields);
// Answers 0 once the composer has been opened; otherwise non-zero, with
// `failure` saying why (an argument of fewer than seven fields, a missing
// file, xdg-email failing).
int Mail_Compose(const QString& argument, QString& failure);
