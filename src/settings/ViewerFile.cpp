#include "settings/ViewerFile.h"

#include "common/Paths.h"
#include "common/Runtime.h"
#include "common/WholeFile.h"

QString View_Soft_Get(const QString& formatWord)
{
    const Runtime& rt = runtime();
    QString viewer;
    FileLoad_Buf(Path_AddSep(rt.programFolder) + rt.exeBaseName + u'_' + formatWord + QStringLiteral(".VEW"), viewer);
    return viewer;
}
