#include "settings/ViewerFile.h"

#include "common/Paths.h"
#include "common/Runtime.h"
#include "common/WholeFile.h"
#include "settings/ConversionSettings.h"

QString View_Soft_Get(const QString& formatWord)
{
    QString viewer;
    FileLoad_Buf(View_Soft_Path(formatWord), viewer);
    return viewer;
}

QString View_Soft_Path(const QString& formatWord)
{
    const Runtime& rt = runtime();
    // Archival PDF is a PDF to its viewer (and "/" cannot stand in a name).
    const QString word = formatWord == kPdfAFormatWord ? QStringLiteral("PDF") : formatWord;
    return Path_AddSep(rt.programFolder) + rt.exeBaseName + u'_' + word + QStringLiteral(".VEW");
}
