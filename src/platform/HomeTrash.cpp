#include "platform/HomeTrash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The home trash, made (for its owner only) when missing; false when it
// cannot be. Qt makes it only inside an existing data folder, and where it
// cannot make it, moves the file into "files" of the current folder instead.
bool homeTrashReady()
{
    QDir data(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    data.mkpath(QStringLiteral("."));
    const QString trash = QStringLiteral("Trash");
    if (!data.exists(trash))
        data.mkdir(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFileInfo(data.filePath(trash)).isDir();
}

} // namespace

bool moveToHomeTrash(const QString& path)
{
    return homeTrashReady() && QFile::moveToTrash(path);
}
