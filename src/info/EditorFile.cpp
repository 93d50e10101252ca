#include "info/EditorFile.h"

#include "common/MsgBox.h"
#include "common/Runtime.h"
#include "common/WholeFile.h"
#include "platform/Ui.h"

#include <QFile>

QString Editor_Opening_Text(const QString& text, const QString& file)
{
    if (file.isEmpty())
        return text;
    if (text.isEmpty()) {
        QString loaded;
        FileLoad_TBox(loaded, file);
        return loaded;
    }
    if (!QFile::exists(file))
        FileSave_BUF(text, file);
    return text;
}

int Editor_Save(const QString& text, const QString& file)
{
    return FileSave_BUF(text, file);
}

bool Editor_Delete(const QString& file)
{
    if (!QFile::exists(file) || Msg_Box(QStringLiteral("削除します"), Ui::YesNo, QStringLiteral("確認")) == Ui::No)
        return false;
    return QFile::remove(file);
}

QString Editor_Placement_File()
{
    return runtime().exeBaseName + QStringLiteral("_pop_txt.sav");
}
