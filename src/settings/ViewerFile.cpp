#include "settings/ViewerFile.h"

#include "common/Paths.h"
#include "common/Services.h"
#include "common/WholeFile.h"
#include "settings/ConversionSettings.h"

QString View_Soft_Get(const Services& services, const QString& formatWord)
{
    QString viewer;
    FileLoad_Buf(services, viewSoftPath(services, formatWord), viewer);
    return viewer;
}

QString viewSoftPath(const Services& services, const QString& formatWord)
{
    // Archival PDF is a PDF to its viewer (and "/" cannot stand in a name).
    const QString word = formatWord == kPdfAFormatWord ? QStringLiteral("PDF") : formatWord;
    return Path_AddSep(services.programFolder) + services.exeBaseName + u'_' + word + QStringLiteral(".VEW");
}
