#include "delivery/MailCompose.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

#include <memory>

namespace {

const QString kComposer = QStringLiteral("xdg-email");

// Runs xdg-email; its standard error goes to a file, not a pipe, so that a
// composer left running never writes into a pipe nobody reads.
MailComposeOutcome openComposer(const QStringList& arguments)
{
    QTemporaryFile said;
    if (!said.open())
        return { MailExitCode::ComposerFailed,
            kComposer + QStringLiteral(" cannot be started: ") + said.errorString() };
    auto composer = std::make_unique<QProcess>();
    composer->setProgram(kComposer);
    composer->setArguments(arguments);
    composer->setStandardInputFile(QProcess::nullDevice());
    composer->setStandardOutputFile(QProcess::nullDevice());
    composer->setStandardErrorFile(said.fileName());
    composer->start();
    if (!composer->waitForStarted())
        return { MailExitCode::ComposerFailed,
            kComposer + QStringLiteral(" cannot be started: ") + composer->errorString() };
    if (!composer->waitForFinished(kComposerSettleSeconds * 1000)) {
        // The composer is open; destroying its QProcess would kill it.
        composer.release();
        return {};
    }
    if (composer->exitStatus() == QProcess::NormalExit && composer->exitCode() == 0)
        return {};
    QFile words(said.fileName());
    words.open(QIODevice::ReadOnly);
    const QString ending = composer->exitStatus() == QProcess::CrashExit
        ? QStringLiteral("crashed")
        : QStringLiteral("exit code ") + QString::number(composer->exitCode());
    return { MailExitCode::ComposerFailed,
        kComposer + QStringLiteral(" failed (") + ending + QStringLiteral("): ")
            + QString::fromLocal8Bit(words.readAll()).trimmed() };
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

MailComposeOutcome Mail_Compose(const QString& argument)
{
    const std::optional<MailArgFields> fields = Mail_Arg_Parse(argument);
    if (!fields)
        return { MailExitCode::BadArgument,
            QStringLiteral("the argument is not FILE/RECIPIENT/NAME/NAME/FLAG//: ") + argument };
    if (!QFileInfo(fields->file).isFile())
        return { MailExitCode::NoFile, fields->file + QStringLiteral(": no such file") };
    return openComposer(Mail_Compose_Arguments(*fields));
}
