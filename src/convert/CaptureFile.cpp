/*
 * Writes, reads and removes the capture file through the program's file services. Writing joins
 * the target and the words with CR LF, and reading splits at LF and drops a trailing CR from each
 * field.
 */
#include "convert/CaptureFile.h"

#include "common/FileSystem.h"
#include "common/Paths.h"
#include "common/WholeFile.h"

QString Capture_File_Path(const QString& outputFolder)
{
    return Path_AddSep(outputFolder) + QStringLiteral("PRINT.WTR");
}

int captureFileWrite(const Services& services, const QString& path, const QString& target, const QStringList& words)
{
    return FileSave_BUF(services, (QStringList { target } + words).join(QStringLiteral("\r\n")), path);
}

CaptureRequest captureFileRead(const Services& services, const QString& path)
{
    QString text;
    FileLoad_Buf(services, path, text);
    QStringList fields = text.split(u'\n');
    for (QString& field : fields) {
        if (field.endsWith(u'\r'))
            field.chop(1);
    }
    // An empty text still splits into one empty field, so takeFirst always has an element. A final
    // line break would add an empty word, but captureFileWrite writes none.
    return { fields.takeFirst().trimmed(), fields };
}

void captureFileRemove(const Services& services, const QString& path)
{
    File_del(services, path);
}
