#include "delivery/MailCompose.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

#include <memory>

namespace {

enum Status { Composed = 0, BadArgument = 2, NoFile = 3, ComposerFailed = 4 };

const QString kComposer = QStringLiteral("xdg-email");

// Runs xdg-email; its standard error goes to a file, not a pipe, so that a
// composer left running never writes into a pipe nobody reads.
int openComposer(const QStringList& arguments, QString& failure)
{
    QTemporaryFile said;
    if (!said.open()) {
        failure = kComposer + QStringLiteral(" cannot be started: ") + said.errorString();
        return ComposerFailed;
    }
    auto composer = std::make_unique<QProcess>();
    composer->setProgram(kComposer);
    composer->setArguments(arguments);
    composer->setStandardInputFile(QProcess::nullDevice());
    composer->setStandardOutputFile(QProcess::nullDevice());
    composer->setStandardErrorFile(said.fileName());
    composer->start();
    if (!composer->waitForStarted()) {
        failure = kComposer + QStringLiteral(" cannot be started: ") + composer->errorString();
        return ComposerFailed;
    }
    if (!composer->waitForFinished(kComposerSettleSeconds * 1000)) {
        // The composer is open; destroying its QProcess would kill it.
        composer.release();
        return Composed;
    }
    if (composer->exitStatus() == QProcess::NormalExit && composer->exitCode() == 0)
        return Composed;
    QFile words(said.fileName());
    words.open(QIODevice::ReadOnly);
    const QString ending = composer->exitStatus() == QProcess::CrashExit
        ? QStringLiteral("crashed")
        : QStringLiteral("exit code ") + QString::number(composer->exitCode());
    failure = kComposer + QStringLiteral(" failed (") + ending + QStringLiteral("): ")
        + QString::fromLocal8Bit(words.readAll()).trimmed();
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
