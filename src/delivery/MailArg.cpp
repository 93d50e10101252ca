#include "delivery/MailArg.h"

#include <QStringList>

namespace {

constexpr qsizetype kFieldsAfterFile = 6;

} // namespace

QString Mail_Arg(const MailArgFields& fields)
{
    return QStringList { fields.file, fields.recipient, fields.name, fields.name2, fields.flag, fields.reserved1,
        fields.reserved2 }
        .join(u'/');
}

bool Mail_Arg_Parse(const QString& argument, MailArgFields& fields)
{
    const QStringList parts = argument.split(u'/');
    if (parts.size() <= kFieldsAfterFile)
        return false;
    const qsizetype first = parts.size() - kFieldsAfterFile;
    fields.file = parts.first(first).join(u'/');
    fields.recipient = parts.at(first);
    fields.name = parts.at(first + 1);
    fields.name2 = parts.at(first + 2);
    fields.flag = parts.at(first + 3);
    fields.reserved1 = parts.at(first + 4);
    fields.reserved2 = parts.at(first + 5);
    return true;
}
