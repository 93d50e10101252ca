#pragma once

#include <QString>

#include <optional>

// The mail program's one argument: seven fields joined by "/", the result
// file's full path first.
struct MailArgFields {
    QString file;
    QString recipient; // "" for none
    QString name; // the file name without its folder
    QString name2; // the file name again
    QString flag; // "TRUE"
    QString reserved1;
    QString reserved2;
};

QString mailArg(const MailArgFields& fields);
// Reads the argument back; the file, whose path may hold "/", is everything
// before the last six fields. None when there are fewer than seven fields.
std::optional<MailArgFields> mailArgParse(const QString& argument);
