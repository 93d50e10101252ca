#include "delivery/MailCompose.h"

#include "common/Process.h"

#include <QFileInfo>

namespace {

enum Status { Composed = 0, BadArgument = 2, NoFile = 3, ComposerFailed = 4 };

const QString kComposer = QStringLiteral("xdg-email");

// Runs xdg-email; one still running after the settle time has opened the
// composer and is left running.
int openComposer(const QStringList& arguments, QString& failure)
{
    RunConditions conditions;
    conditions.timeLimitSeconds = kComposerSettleSeconds;
    conditions.leftRunningPastLimit = true;
    const ProgramRun composer = Run_Program(kComposer, arguments, conditions);
    if (!composer.started) {
        failure = kComposer + QStringLiteral(" cannot be started: ") + composer.failure;
        return ComposerFailed;
    }
    if (!composer.finished || composer.succeeded())
        return Composed;
    const QString ending = composer.crashed ? QStringLiteral("crashed")
                                            : QStringLiteral("exit code ") + QString::number(composer.exitCode);
    failure = kComposer + QStringLiteral(" failed (") + ending + QStringLiteral("): ")
        + QString::fromLocal8Bit(composer.standardError).trimmed();
    return ComposerFailed;
}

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
    return openComposer(Mail_Compose_Arguments(fields), failure);
}
