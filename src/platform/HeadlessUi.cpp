/*
 * Writes every message as one line to the stream and flushes it, and answers every question with
 * the choice that stops: No, Cancel, Abort, false or an empty path.
 */
#include "platform/HeadlessUi.h"

HeadlessUi::HeadlessUi(std::FILE* out)
    : out_(out)
{
}

void HeadlessUi::write(const QString& title, const QString& text)
{
    // A blank title leaves the text alone; otherwise the trimmed title leads, so title " Print "
    // and text "Done" give "Print: Done".
    QString line = title.trimmed().isEmpty() ? text : title.trimmed() + QStringLiteral(": ") + text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Each message is written as UTF-8, whatever the stream's locale.
    std::fputs(line.toUtf8().constData(), out_);
    std::fputc('\n', out_);
    // Flushed at once so the line shows up even when the stream is buffered.
    std::fflush(out_);
}

int HeadlessUi::messageBox(const QString& text, int buttons, const QString& title)
{
    write(title, text);
    switch (buttonSet(buttons)) {
    case YesNo:
        return No;
    case YesNoCancel:
        return Cancel;
    // Any other set of buttons is answered with Ok.
    default:
        return Ok;
    }
}

int HeadlessUi::errorBox(const QString& text, const QString& title, const QString& details)
{
    // Details, when given, follow on a line of their own.
    write(title, details.isEmpty() ? text : text + u'\n' + details);
    return Abort;
}

void HeadlessUi::failureBox(const QString& text, const QString& details, const QString& title)
{
    write(title, details.isEmpty() ? text : text + u'\n' + details);
}

void HeadlessUi::notice(const QString& text, const QString& title, int, bool)
{
    write(title, text);
}

void HeadlessUi::beep()
{
}

bool HeadlessUi::prompt(const QString& label, const QString& title, QString&, bool, bool)
{
    // The text argument is left as it came in; false reports that nothing was entered.
    write(title, label);
    return false;
}

QString HeadlessUi::pickFile(const QString&, const QString&, const QString&)
{
    return {};
}

QString HeadlessUi::browseFolder(const QString&)
{
    return {};
}
