/*
 * Turns error numbers and failures into a beep, a box or timed notice, and a time-stamped log
 * line. report() is the common path for ErrorReport and ErrorReport2, which differ only in the log
 * step: the first appends to the error log, the second replaces the last-report file. Both
 * reportFailure overloads log before they show their box. Error-log lines go to the first of the
 * output, user and program folders whose file accepts the append, written in code page 932 with CR
 * LF.
 */
#include "common/ErrorReport.h"

#include "common/DateText.h"
#include "common/ErrorNumbers.h"
#include "common/MsgBox.h"
#include "common/NewFiles.h"
#include "common/Paths.h"
#include "common/Services.h"
#include "common/Wait.h"
#include "common/WholeFile.h"
#include "platform/CodePage932.h"
#include "platform/HeadlessUi.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace {

const QString kReadOnlyNote = QStringLiteral("読込み専用（書込み禁止）");
const QString kLockNote = QStringLiteral("FILE LOCK（書込み禁止）");
const QString kErrorTitle = QStringLiteral("ＱＸｴﾗｰ ");
constexpr int kNoticeSeconds = 10;

QString noteFor(int number)
{
    if (number == Err::PathFileAccess)
        return kReadOnlyNote;
    if (number == Err::PermissionDenied)
        return kLockNote;
    return {};
}

enum class Sink { ErrorLog, LastLog };

int report(const Services& services, int number, const QString& description, const QString& given, bool ask, Sink sink,
    const QString& details)
{
    // Number 0 means nothing failed, so there is no beep, box or log line.
    if (number == 0)
        return 0;
    Wait_Ms(100);
    QString procedure = given;
    // NUL characters are dropped from the procedure name before it goes into the box and the log.
    procedure.remove(QChar(u'\0'));

    QString box = services.title + QStringLiteral(" / ") + services.exeBaseName + QStringLiteral(" / ERR_No = ")
        + QString::number(number) + QStringLiteral(" / ") + description + QStringLiteral("\r\n") + procedure
        + noteFor(number);
    if (services.ui)
        services.ui->beep();

    int answer = 0;
    // A locked file (70) gets no box or notice and answers 0, but is still logged below. With ask
    // set but no Ui, the answer is also 0.
    if (number != Err::PermissionDenied) {
        answer = 1;
        // A failure that is not asked about is still shown: the log may be
        // out of reach (a full disk, a read-only folder).
        if (ask)
            answer = services.ui ? services.ui->errorBox(box, kErrorTitle, details) : 0;
        else if (services.ui)
            services.ui->notice(box, kErrorTitle, kNoticeSeconds, false);
    }
    const QString message = errMessageDetails(services, number, description, procedure, details);
    if (sink == Sink::ErrorLog)
        Err_Log(services, message);
    else
        Err_LastLog(services, message);
    return answer;
}

} // namespace

int ErrorReport(const Services& services, int number, const QString& description, const QString& procedure, bool ask,
    const QString& details)
{
    return report(services, number, description, procedure, ask, Sink::ErrorLog, details);
}

int ErrorReport2(const Services& services, int number, const QString& description, const QString& procedure, bool ask)
{
    return report(services, number, description, procedure, ask, Sink::LastLog, {});
}

void reportFailure(const Services& services, const Failure& failure, const QString& procedure)
{
    Err_Log(services, errMessageDetails(services, failure.number, failure.sentence, procedure, failure.details));
    const QString title = QStringLiteral("確認");
    if (Ui* ui = services.ui) {
        ui->failureBox(failure.sentence, failure.details, title);
        return;
    }
    // Without a Ui the failure still reaches the headless one, which is kept static so it is built
    // once per process.
    static HeadlessUi headless;
    headless.failureBox(failure.sentence, failure.details, title);
}

void reportFailure(const Services& services, int number, const QString& text, const QString& procedure)
{
    reportFailure(services, Failure { number, text, {} }, procedure);
}

QString errMessageDetails(
    const Services& services, int number, const QString& description, const QString& procedure, const QString& details)
{
    // One line in the log, whatever lines the box shows.
    QString message = errMessage(services, number, QString(description).replace(u'\n', u' '), procedure);
    // Blank detail lines are dropped and each kept line has its spacing collapsed. For example,
    // details "gs: error\n\n  bad   file" add " : gs: error | bad file".
    QStringList lines;
    for (const QString& line : details.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    }
    if (!lines.isEmpty())
        message += QStringLiteral(" : ") + lines.join(QStringLiteral(" | "));
    return message;
}

QString errMessage(const Services& services, int number, const QString& description, const QString& procedure)
{
    QString message = services.exeBaseName.toUpper() + QStringLiteral(".EXE , ") + procedure
        + QStringLiteral(" , ERR_No = ") + QString::number(number) + QStringLiteral(" , ") + description;
    // The read-only and locked numbers get their note appended after a blank.
    const QString note = noteFor(number);
    if (!note.isEmpty())
        message += u' ' + note;
    return message;
}

QString errLogPath(const Services& services)
{
    return errLogPaths(services).constFirst();
}

QStringList errLogPaths(const Services& services)
{
    QStringList paths;
    for (const QString& folder : { services.outputFolder(), services.userFolder(), services.programFolder }) {
        const QString path = Path_AddSep(folder) + services.exeBaseName + QStringLiteral(".ERR");
        // Empty folders are skipped, and a folder listed twice yields one path. If all three are
        // empty, the bare file name is used relative to the working directory, so the list is
        // never empty.
        if (!folder.isEmpty() && !paths.contains(path))
            paths << path;
    }
    if (paths.isEmpty())
        paths << services.exeBaseName + QStringLiteral(".ERR");
    return paths;
}

QString errLastLogPath(const Services& services)
{
    return Path_AddSep(services.programFolder) + services.exeBaseName + QStringLiteral(".LOG");
}

QString Err_Log(const Services& services, const QString& message, const QString& logPath)
{
    const QString line = Date_Text(QStringLiteral("yyyy/mm/dd")) + u'-' + Time_Text(QStringLiteral("HH:MM:SS"))
        + QStringLiteral(" - ") + message;
    // An explicit path is tried once and returned whether or not the line was written.
    if (!logPath.isEmpty()) {
        Log_Line_Add(logPath, line);
        return logPath;
    }
    const QStringList paths = errLogPaths(services);
    for (const QString& path : paths) {
        if (Log_Line_Add(path, line))
            return path;
    }
    // When no fallback takes the line, the first path is answered anyway.
    return paths.constFirst();
}

void Err_LastLog(const Services& services, const QString& message, const QString& filePath)
{
    FileSave_BUF(services, message, filePath.isEmpty() ? errLastLogPath(services) : filePath);
}

bool Log_Line_Add(const QString& path, const QString& line)
{
    // The line is encoded once, and every try writes the same bytes.
    const QByteArray bytes = Cp932::encode(line) + "\r\n";
    // Another process appending to the same log may hold it for a moment.
    for (int tries = waitMsSlices(5000); tries > 0; --tries) {
        QFile file;
        if (openFileForWriting(file, path, O_APPEND))
            return file.write(bytes) == bytes.size() && file.flush();
        // Only errors that map to 70 (refused, busy, would block) are waited out; any other
        // failure to open gives up at once.
        if (errFromErrno(errno) != Err::PermissionDenied)
            return false;
        waitSlice();
    }
    return false;
}
