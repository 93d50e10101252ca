/*
 * Builds and parses the mail program's single argument, with fields joined by "/".
 */
#include "delivery/MailArg.h"

#include <QStringList>

namespace {

constexpr qsizetype kFieldsAfterFile = 6;

} // namespace

QString mailArg(const MailArgFields& fields)
{
    return QStringList { fields.file, fields.recipient, fields.name, fields.name2, fields.flag, fields.reserved1,
        fields.reserved2 }
        .join(u'/');
}

std::optional<MailArgFields> mailArgParse(const QString& argument)
{
    // Fields are counted from the end so that a path holding "/" survives. For example,
    // "/a/b.pdf/x/n/n/TRUE//" splits into nine parts, so first is 3 and the file is "/a/b.pdf".
    // The other six fields must hold no "/".
    const QStringList parts = argument.split(u'/');
    if (parts.size() <= kFieldsAfterFile)
        return std::nullopt;
    const qsizetype first = parts.size() - kFieldsAfterFile;
    return MailArgFields { parts.first(first).join(u'/'), parts.at(first), parts.at(first + 1), parts.at(first + 2),
        parts.at(first + 3), parts.at(first + 4), parts.at(first + 5) };
}
