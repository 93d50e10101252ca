/*
 * Builds the viewer file's path from the runtime's program folder and base name, then loads that
 * file's whole text.
 */
#include "mainwin/ViewerFile.h"

#include "common/Paths.h"
#include "common/Runtime.h"
#include "common/WholeFile.h"

QString View_Soft_Get(const QString& word)
{
    const Runtime& rt = runtime();
    QString command;
    FileLoad_Buf(Path_AddSep(rt.programFolder) + rt.exeBaseName + u'_' + word + QStringLiteral(".VEW"), command);
    return command;
}
