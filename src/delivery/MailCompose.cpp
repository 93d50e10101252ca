/*
 * Checks a mail argument and starts xdg-email with the file attached, the name as subject and the
 * recipient, or starts it with nothing filled in. mailCompose parses the argument, requires the
 * file to exist, builds the arguments with mailComposeArguments and passes them to openComposer.
 * openComposer runs xdg-email with a settle time and turns how the run ended into an outcome; the
 * default outcome means the composer opened.
 */
#include "delivery/MailCompose.h"

#include "common/Process.h"

#include <QFileInfo>

namespace {

const QString kComposer = QStringLiteral("xdg-email");

// Runs xdg-email; one still running after the settle time has opened the
// composer and is left running.
MailComposeOutcome openComposer(const Services& services, const QStringList& arguments)
{
    RunConditions conditions;
    conditions.timeLimitSeconds = kComposerSettleSeconds;
    conditions.leftRunningPastLimit = true;
    const ProgramRun composer = Run_Program(services, kComposer, arguments, conditions);
    if (!composer.started)
        return { MailExitCode::ComposerFailed, kComposer + QStringLiteral(" cannot be started: ") + composer.failure };
    // A run still going at the time limit, or one that ended successfully, gives the default
    // outcome: status Composed and no failure.
    if (!composer.finished || composer.succeeded())
        return {};
    const QString ending = composer.crashed ? QStringLiteral("crashed")
                                            : QStringLiteral("exit code ") + QString::number(composer.exitCode);
    return { MailExitCode::ComposerFailed,
        kComposer + QStringLiteral(" failed (") + ending + QStringLiteral("): ")
            + QString::fromLocal8Bit(composer.standardError).trimmed() };
}

} // namespace

QStringList mailComposeArguments(const MailArgFields& fields)
{
    // The attachment always comes first, as an absolute path. An empty name or recipient adds no
    // argument, so a field set with only a file gives just "--attach" and the file's absolute
    // path.
    QStringList arguments = { QStringLiteral("--attach"), QFileInfo(fields.file).absoluteFilePath() };
    if (!fields.name.isEmpty())
        arguments << QStringLiteral("--subject") << fields.name;
    if (!fields.recipient.isEmpty())
        arguments << fields.recipient;
    return arguments;
}

MailComposeOutcome mailCompose(const Services& services, const QString& argument)
{
    const std::optional<MailArgFields> fields = mailArgParse(argument);
    if (!fields)
        return { MailExitCode::BadArgument,
            QStringLiteral("the argument is not FILE/RECIPIENT/NAME/NAME/FLAG//: ") + argument };
    if (!QFileInfo(fields->file).isFile())
        return { MailExitCode::NoFile, fields->file + QStringLiteral(": no such file") };
    return openComposer(services, mailComposeArguments(*fields));
}

MailComposeOutcome mailComposeEmpty(const Services& services)
{
    return openComposer(services, {});
}
