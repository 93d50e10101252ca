/*
 * Loads and saves small files whole. Each load or save runs its work as a Steps step, named by a
 * tag and the path, and answers the error Steps holds afterwards. loadBytes yields raw bytes that
 * each loader decodes: as code page 932, unscrambled with a key, or as UTF-8 when the bytes are
 * UTF-8. saveBytes creates the folder, deals with write protection, removes the file for empty
 * content, and writes through PendingOutput to a temporary path. Each save routine picks its
 * SaveRules: whether write protection is lifted, whether a locked file is given up, and whether
 * only the owner may read the file.
 */
#include "common/WholeFile.h"

#include "common/ErrorNumbers.h"
#include "common/FileSystem.h"
#include "common/NewFiles.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Scrambler.h"
#include "common/Steps.h"
#include "common/Strings.h"
#include "common/Wait.h"
#include "platform/CodePage932.h"

#include <QFile>

#include <cerrno>

namespace {

// The current errno translated to an error number, or `fallback` when that gives 0. Callers set
// errno to 0 just before the call they check, so a number left over from earlier is not reported.
int errnoOr(int fallback)
{
    const int number = errFromErrno(errno);
    return number ? number : fallback;
}

struct LoadedBytes {
    int error = 0; // 0 or an error number
    QByteArray bytes; // empty for a missing or empty file
};

LoadedBytes loadBytes(const Services& services, const QString& path, const QString& tag)
{
    LoadedBytes loaded;
    // A missing file, or one whose length is 0 or less, gives error 0 and no bytes without running
    // a step.
    if (Existfile(path) != 1 || File_Len(path) <= 0)
        return loaded;
    Steps steps(services, tag + path);
    // The step answers 0 or an error number: a failed open reports errno's number, else
    // FileNotFound.
    steps.run([&] {
        QFile file(path);
        errno = 0;
        if (!file.open(QIODevice::ReadOnly))
            return errnoOr(Err::FileNotFound);
        loaded.bytes = file.readAll();
        // Bytes already read stay in loaded.bytes even when the read ends in an error.
        return file.error() == QFileDevice::NoError ? 0 : errnoOr(Err::DeviceIo);
    });
    loaded.error = steps.error();
    return loaded;
}

// An empty Failure means success; a failure carries errno's number (or the fallback) and its
// description. A short write counts as a failure.
Steps::Failure writeBytes(const QString& path, const QByteArray& bytes)
{
    const auto failed = [](int fallback) -> Steps::Failure {
        const int number = errnoOr(fallback);
        return { number, errDescription(number) };
    };
    QFile file;
    // O_TRUNC empties an existing file, so no old bytes remain past the new content.
    if (!openFileForWriting(file, path, O_TRUNC))
        return failed(Err::PathFileAccess);
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return failed(Err::DeviceIo);
    return {};
}

struct SaveRules {
    QString tag;
    bool resetReadOnly = false; // a write-protected file is made writable and replaced
    bool lockGivesUp = false; // a locked file ends the save after a short wait, unreported
    bool ownerOnly = false; // the file holds secrets
};

// Writes the file whole, replacing the old one only once the new content is
// completely written; an empty content removes the file.
int saveBytes(const Services& services, const QByteArray& bytes, const QString& path, const SaveRules& rules)
{
    const PathParts parts = Path_Split(path);
    // The file's folder is created first; a path without a folder part skips this.
    if (!parts.folder.isEmpty())
        Dir_Make(parts.drive + parts.folder);

    Steps steps(services, rules.tag + path);
    if (rules.lockGivesUp) {
        // A PermissionDenied error waits Wait_Ms(10), which is 10 / 10 + 1 = 2 slices (about 20
        // ms), and answers true so that Steps treats the error as dealt with. Any other number
        // answers false and takes Steps' usual course.
        steps.handleItself([](int number) {
            if (number != Err::PermissionDenied)
                return false;
            Wait_Ms(10);
            return true;
        });
    }

    const bool exists = Existfile(path) == 1;
    // Write protection here means the owner's write bit is clear. Without resetReadOnly the step
    // answers PathFileAccess, and when the step does not succeed the save stops with its error.
    if (exists && !(QFile::permissions(path) & QFileDevice::WriteOwner)) {
        const bool goOn = steps.run([&] {
            if (!rules.resetReadOnly)
                return int(Err::PathFileAccess);
            errno = 0;
            return QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner)
                ? 0
                : errnoOr(Err::PathFileAccess);
        });
        if (!goOn)
            return steps.error();
    }

    // Empty content removes an existing file; a missing one needs nothing and answers the error
    // Steps holds.
    if (bytes.isEmpty()) {
        if (exists) {
            steps.run([&] {
                errno = 0;
                return QFile::remove(path) ? 0 : errnoOr(Err::PathFileAccess);
            });
        }
        return steps.error();
    }

    steps.run([&] {
        PendingOutput output(path);
        if (rules.ownerOnly)
            output.holdSecrets();
        // Only the failure's number is passed on to Steps; its description is dropped here.
        return output.produce([&](const QString& temporary) { return writeBytes(temporary, bytes); }).number;
    });
    return steps.error();
}

} // namespace

int FileLoad_Buf(const Services& services, const QString& path, QString& text)
{
    const LoadedBytes loaded = loadBytes(services, path, QStringLiteral("FileLoad_Buf "));
    text = Cp932::decode(loaded.bytes);
    return loaded.error;
}

int FileLoad_Line(const Services& services, const QString& path, QStringList& lines, int& count)
{
    const LoadedBytes loaded = loadBytes(services, path, QStringLiteral("FileLoad_Line "));
    if (loaded.bytes.isEmpty())
        return loaded.error;
    // CR LF becomes LF before the split, so a lone CR stays inside its line.
    const QString text = Cp932::decode(loaded.bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int pieces = 0;
    Str_Split2(lines, pieces, text, QStringLiteral("\n"));
    const int last = Ary_Max(lines);
    // "a\nb\n" splits into a, b and "", and the empty last piece is dropped, giving a count of 2.
    // A file of just "\n" splits into "" and "" and keeps one empty line. The count comes from the
    // list, not from `pieces`.
    if (last >= 1 && lines.at(last).isEmpty())
        lines.removeLast();
    count = Ary_Max(lines) + 1;
    return loaded.error;
}

int FileLoad_TBox(const Services& services, QString& controlText, const QString& path)
{
    controlText.clear();
    return FileLoad_Buf(services, path, controlText);
}

int FileLoad_Buf_Ango(const Services& services, const QString& path, QString& text, const QString& key)
{
    const LoadedBytes loaded = loadBytes(services, path, QStringLiteral("FileLoad_Buf_Ango "));
    // Decoded from code page 932 first, then unscrambled with the key.
    text = Str_UnAngo(Cp932::decode(loaded.bytes), key);
    return loaded.error;
}

int fileLoadText(const Services& services, const QString& path, QString& text)
{
    const LoadedBytes loaded = loadBytes(services, path, QStringLiteral("FileLoad_Text "));
    text = Cp932::decodeUnlessUtf8(loaded.bytes);
    return loaded.error;
}

int fileSaveUtf8(const Services& services, const QString& text, const QString& path)
{
    // The SaveRules fields in order: tag, resetReadOnly, lockGivesUp, ownerOnly. Here write
    // protection is lifted and a locked file is given up.
    return saveBytes(services, text.toUtf8(), path, { QStringLiteral("FileSave_Utf8:"), true, true, false });
}

int FileSave_BUF(const Services& services, const QString& text, const QString& path)
{
    return saveBytes(services, Cp932::encode(text), path, { QStringLiteral("FileSave_BUF:"), true, true, false });
}

int fileSaveBUFOwnerOnly(const Services& services, const QString& text, const QString& path)
{
    return saveBytes(services, Cp932::encode(text), path, { QStringLiteral("FileSave_BUF:"), true, true, true });
}

int FileSave_TBox(const Services& services, const QString& controlText, const QString& path)
{
    // Neither rule applies: a write-protected file stays and is reported, and a locked file takes
    // Steps' usual course.
    return saveBytes(
        services, Cp932::encode(controlText), path, { QStringLiteral("FileSave_TBox:"), false, false, false });
}

int FileSave_Buf_Ango(const Services& services, const QString& text, const QString& path, const QString& key)
{
    // The text is scrambled before encoding. Write protection is kept, a lock is given up, and
    // only the owner may read the file.
    return saveBytes(services, Cp932::encode(Str_Ango(text, key)), path,
        { QStringLiteral("FileSave_Buf_Ango : "), false, true, true });
}
