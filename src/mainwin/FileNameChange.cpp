#include "mainwin/FileNameChange.h"

#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/Paths.h"
#include "common/Runtime.h"
#include "common/Strings.h"
#include "platform/Ui.h"

#include <utility>

namespace {

constexpr int kLongNameBytes = 128;
constexpr int kCutLength = 210;

const QString kFullWidthPercent = QStringLiteral("％");

// Blanks (not other white space) removed at both ends.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == u' ')
        ++first;
    while (end > first && text.at(end - 1) == u' ')
        --end;
    return text.mid(first, end - first);
}

// A name the file system can hold: cut before its extension `extension`
// (compared ignoring letter case) when it ends with one, else as a whole.
QString fitName(const QString& name, const QString& extension)
{
    if (extension.isEmpty() || Path_Ext(name, 1) != extension)
        return Fit_Name(name, QString());
    const qsizetype stemLength = name.size() - extension.size() - 1;
    return Fit_Name(name.left(stemLength), name.mid(stemLength));
}

} // namespace

QString File_Name_Clean(QString& text, int caseMode)
{
    static const std::pair<QString, QString> kRemoved[] = {
        { QStringLiteral("\r"), QString() },
        { QStringLiteral("\n"), QString() },
        { QStringLiteral("\""), QString() },
    };
    static const std::pair<QString, QString> kReplaced[] = {
        { QStringLiteral("\\"), QStringLiteral("￥") },
        { QStringLiteral("/"), QStringLiteral("／") },
        { QStringLiteral(":"), QStringLiteral("：") },
        { QStringLiteral(";"), QStringLiteral("；") },
        { QStringLiteral("*"), QStringLiteral("＊") },
        { QStringLiteral("?"), QStringLiteral("？") },
        { QStringLiteral("<"), QStringLiteral("＜") },
        { QStringLiteral(">"), QStringLiteral("＞") },
        { QStringLiteral("|"), QStringLiteral("｜") },
        { QStringLiteral("%"), kFullWidthPercent },
        { QStringLiteral(" "), QStringLiteral("_") },
    };
    for (const auto& [found, replacement] : kRemoved)
        Str_Replace(text, found, replacement);
    text = trimBlanks(text);
    for (const auto& [found, replacement] : kReplaced)
        Str_Replace(text, found, replacement);
    if (Str_ByteLen(text) > kLongNameBytes) {
        Str_Replace(text, kFullWidthPercent, QString());
        text.truncate(kCutLength);
    }

    if (caseMode != 0 && caseMode != 1)
        return text;
    const PathParts parts = Path_Split(text, caseMode);
    const QString folder = parts.folder.isEmpty() ? QString() : Path_AddSep(parts.folder);
    return parts.drive + folder + parts.baseName + u'.' + parts.ext;
}

QString File_Name_Change(const QString& currentName, const QString& outputFolder, const QString& nameFep)
{
    if (currentName.isEmpty())
        return currentName;
    const QString extension = Path_Ext(currentName, 1);

    QString answer = currentName;
    runtime().ui->prompt(
        QString(), QStringLiteral("ファイル名の変更"), answer, nameFep == QStringLiteral("日本語"), false);
    QString name = trimBlanks(answer);
    if (name.isEmpty())
        return currentName;
    name.replace(u' ', u'_');
    if (Path_Ext(name, 1) != extension)
        name += u'.' + extension;
    name = fitName(Clean_Name_Chars(File_Name_Clean(name, -1)), extension);
    if (name == currentName)
        return currentName;

    const QString folder = Path_AddSep(outputFolder);
    File_Rename(folder + currentName, folder + name);
    return name;
}
