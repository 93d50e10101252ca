#include "delivery/MailCompose.h"

#include "common/Process.h"

#include <QFileInfo>

namespace {

enum Status { Composed = 0, BadArgument = 2, NoFile = 3, ComposerFailed = 4 };

} // namespace

QStringList Mail_Compose_Arguments(const MailArgFields& fields)
{
    QStringList arguments = { QStringLiteral("--attach"), QFileInfo(fields.file).absoluteFilePath() };
    if (!fields.name.isEmpty())
        arguments << QStringLiteral("--subject") << fields.name;
    if (!fields.recipient.isEmpty())
        arguments << fields.recipient;
    return arguments;
}

int Mail_Compose(const QString& argument, QString& failure)
{
    MailArgFields fields;
    if (!Mail_Arg_Parse(argument, fields)) {
        failure = QStringLiteral("the argument is not FILE/RECIPIENT/NAME/NAME/FLAG//: ") + argument;
        return BadArgument;
    }
    if (!QFileInfo(fields.file).isFile()) {
        failure = fields.file + QStringLiteral(": no such file");
        return NoFile;
    }
    const ProgramRun run = Run_Program(QStringLiteral("xdg-email"), Mail_Compose_Arguments(fields));
    if (!run.started) {
        failure = QStringLiteral("xdg-email cannot be started: ") + run.failure;
        return ComposerFailed;
    }
    if (!run.succeeded()) {
        failure = QStringLiteral("xdg-email failed: ") + QString::fromLocal8Bit(run.standardError).trimmed();
        return ComposerFailed;
    }
    return Composed;
}
