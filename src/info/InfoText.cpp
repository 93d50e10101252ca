/*
 * Builds the information window's text from the subject, the system version, and the executable's
 * path, time stamp and size. The date and the size stay empty when the path is not a regular file.
 */
#include "info/InfoText.h"

#include "common/Strings.h"
#include "common/Versions.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

constexpr int kSizeWidth = 10;

} // namespace

QString infoText(const QString& subject, const QString& executable)
{
    const QFileInfo program(executable);
    QString date;
    QString size;
    if (program.isFile()) {
        date = program.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        size = Num_Text_Right(QString::number(program.size()), kSizeWidth).trimmed();
    }
    return subject + u'\n' + QStringLiteral(" [OSvr] ") + Os_Version() + u'\n' + QStringLiteral(" [EXE ] ") + executable
        + u'\n' + QStringLiteral(" [DATE] ") + date + u'\n' + QStringLiteral(" [SIZE] ") + size
        + QStringLiteral(" BYTE\n");
}
