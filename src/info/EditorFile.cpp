#include "info/EditorFile.h"

#include "common/MsgBox.h"
#include "common/Runtime.h"
#include "common/WholeFile.h"
#include "platform/Ui.h"

#include "platform/CodePage932.h"

#include <QFile>

namespace {

// A file goes back in the encoding it came in: shell scripts and files that
// hold UTF-8 text in UTF-8, the program's own files in code page 932.
bool keptInUtf8(const QString& file)
{
    if (file.endsWith(QStringLiteral(".sh")))
        return true;
    QFile existing(file);
    return existing.open(QIODevice::ReadOnly) && Cp932::isUtf8Text(existing.readAll());
}

int save(const QString& text, const QString& file)
{
    return keptInUtf8(file) ? FileSave_Utf8(text, file) : FileSave_BUF(text, file);
}

} // namespace

QString Editor_Opening_Text(const QString& text, const QString& file)
{
    if (file.isEmpty())
        return text;
    if (text.isEmpty()) {
        QString loaded;
        FileLoad_Text(file, loaded);
        return loaded;
    }
    if (!QFile::exists(file))
        save(text, file);
    return text;
}

int Editor_Save(const QString& text, const QString& file)
{
    return save(text, file);
}

bool Editor_Delete(const QString& file)
{
    if (!QFile::exists(file)
        || Msg_Box(QStringLiteral("削除します"), Ui::YesNo | Ui::DefaultNo, QStringLiteral("確認")) == Ui::No)
        return false;
    return QFile::remove(file);
}

QString Editor_Placement_File()
{
    return runtime().exeBaseName + QStringLiteral("_pop_txt.sav");
}
