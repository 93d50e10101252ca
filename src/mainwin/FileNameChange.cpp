#include "mainwin/FileNameChange.h"

#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/Paths.h"
#include "common/Services.h"
#include "common/Strings.h"
#include "mainwin/TrashFile.h"
#include "platform/Ui.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr int kLongNameBytes = 128;
constexpr int kCutLength = 210;
constexpr int kNoticeSeconds = 5;

const QString kFullWidthPercent = QStringLiteral("％");
const QString kConfirm = QStringLiteral("確認");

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

bool isLong(const QString& text)
{
    return Str_ByteLen(text) > kLongNameBytes;
}

// Line breaks and double quotes removed, blanks at both ends trimmed, the
// characters names may not hold replaced.
void replaceChars(QString& text)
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
}

// A long text loses its full-width percent signs; `cutLength` characters of
// it are kept (-1: all).
QString withoutPercentsWhenLong(const QString& text, qsizetype cutLength)
{
    if (!isLong(text))
        return text;
    return QString(text).remove(kFullWidthPercent).left(cutLength);
}

// The typed name split before the extension it is to keep: `extension`
// (upper case, compared ignoring letter case) as typed, with its dot.
struct TypedName {
    QString stem;
    QString tail;
};

TypedName splitTyped(const QString& name, const QString& extension)
{
    if (extension.isEmpty() || Path_Ext(name, 1) != extension)
        return { name, QString() };
    const qsizetype stemLength = name.size() - extension.size() - 1;
    return { name.left(stemLength), name.mid(stemLength) };
}

// The cleaned name cut to fit the file system before its tail; a name that
// no longer ends with the tail (its stem was empty) is cut as a whole.
QString fitName(const QString& name, const QString& tail)
{
    if (tail.isEmpty() || name.size() <= tail.size() || !name.endsWith(tail))
        return Fit_Name(name, QString());
    return Fit_Name(name.chopped(tail.size()), tail);
}

// The name the answer gives: blanks become "_", the current extension E is
// added unless the answer ends with it (in any letter case), the characters
// are cleaned, and a long stem is cut (to 210 characters, then to 255 bytes
// with its extension).
struct GivenName {
    QString name;
    bool cut = false; // characters were lost
};
GivenName givenName(const QString& answer, const QString& extension)
{
    QString name = trimBlanks(answer);
    name.replace(u' ', u'_');
    if (Path_Ext(name, 1) != extension)
        name += u'.' + extension;
    TypedName typed = splitTyped(name, extension);
    replaceChars(typed.stem);
    replaceChars(typed.tail);
    const QString uncut = cleanNameChars(withoutPercentsWhenLong(typed.stem, -1) + typed.tail);
    const QString given
        = fitName(cleanNameChars(withoutPercentsWhenLong(typed.stem, kCutLength) + typed.tail), typed.tail);
    return { given, given.size() < uncut.size() };
}

QString errnoText(int number)
{
    return errDescription(errFromErrno(number)) + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(number))
        + u')';
}

// Renames within the output folder, never across file systems; answers 0 or
// the errno of the refusal.
int renameFile(const QString& from, const QString& to)
{
    errno = 0;
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return 0;
    return errno != 0 ? errno : EIO;
}

void reportRefusal(const Services& services, int number, const QString& text, const QString& from, const QString& to)
{
    reportFailure(services, errFromErrno(number), text + QStringLiteral("\n") + errnoText(number),
        QStringLiteral("File_Name_Change : ") + from + QStringLiteral(" -> ") + to);
}

} // namespace

QString File_Name_Clean(QString& text, int caseMode)
{
    replaceChars(text);
    text = withoutPercentsWhenLong(text, kCutLength);

    if (caseMode != 0 && caseMode != 1)
        return text;
    const PathParts parts = Path_Split(text, caseMode);
    const QString folder = parts.folder.isEmpty() ? QString() : Path_AddSep(parts.folder);
    return parts.drive + folder + parts.baseName + u'.' + parts.ext;
}

QString File_Name_Change(
    const Services& services, const QString& currentName, const QString& outputFolder, const QString& nameFep)
{
    if (currentName.isEmpty())
        return currentName;
    const QString extension = Path_Ext(currentName, 1);
    const QString folder = Path_AddSep(outputFolder);
    const QString from = folder + currentName;

    QString answer = currentName;
    for (;;) {
        if (!services.ui->prompt(
                QString(), QStringLiteral("ファイル名の変更"), answer, nameFep == QStringLiteral("日本語"), false))
            return currentName;
        if (trimBlanks(answer).isEmpty())
            return currentName;
        const auto [name, cut] = givenName(answer, extension);
        if (name == currentName)
            return currentName;

        const QString to = folder + name;
        // A name differing only in letter case is the same file where the
        // file system ignores letter case.
        if (Existfile(to) == 1 && !sameFile(from, to)) {
            if (Msg_Box(services, QStringLiteral("同じファイルが存在します．上書きしますか"), Ui::YesNo | Ui::DefaultNo,
                    kConfirm)
                != Ui::Yes)
                continue;
            if (!Trash_File(services, to)) {
                reportFailure(services, Err::PathFileAccess,
                    QStringLiteral("ゴミ箱に移せないため上書きしません : ") + to,
                    QStringLiteral("File_Name_Change : ") + from + QStringLiteral(" -> ") + to);
                return currentName;
            }
        }
        if (const int refusal = renameFile(from, to); refusal != 0) {
            reportRefusal(services, refusal,
                QStringLiteral("ファイル名を変更できません : ") + currentName + QStringLiteral(" → ") + name, from, to);
            return currentName;
        }
        if (cut)
            services.ui->notice(
                QStringLiteral("ファイル名が長いため短くしました : ") + name, kConfirm, kNoticeSeconds, false);
        return name;
    }
}
