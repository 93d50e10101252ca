#include "convert/PsJob.h"

#include "common/DateText.h"
#include "common/ErrorNumbers.h"
#include "common/ErrorReport.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/MsgBox.h"
#include "common/NewFiles.h"
#include "common/Paths.h"
#include "common/PendingOutput.h"
#include "common/Pickers.h"
#include "common/Services.h"
#include "common/Shell.h"
#include "common/Strings.h"
#include "convert/CaptureFile.h"
#include "convert/DocumentRoad.h"
#include "convert/Ghostscript.h"
#include "convert/PdfA.h"
#include "convert/PdfJob.h"
#include "convert/PrintHandoff.h"
#include "convert/PrinterQueue.h"
#include "convert/PsJobStart.h"
#include "convert/Refusal.h"
#include "convert/TextLayer.h"
#include "platform/CodePage932.h"
#include "platform/Session.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <optional>

namespace {

constexpr qsizetype kJobNameLength = 220;
constexpr int kNoJobNoticeSeconds = 3;
constexpr qsizetype kReconvertExtensionBytes = 3;
constexpr int kTitleByteLimit = 128;
constexpr qsizetype kTitleNameLength = 210;
const QString kPsJobExtension = QStringLiteral(".PS");

QByteArray trimBlanks(const QByteArray& bytes)
{
    qsizetype first = 0;
    qsizetype end = bytes.size();
    while (first < end && bytes.at(first) == ' ')
        ++first;
    while (end > first && bytes.at(end - 1) == ' ')
        --end;
    return bytes.mid(first, end - first);
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value of an upper-case hexadecimal digit, -1 for any other character.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// What follows the last backslash once one trailing `trailing` is set aside;
// nothing when there is no backslash.
std::optional<QString> afterLastBackslash(QString text, QChar trailing)
{
    if (text.endsWith(trailing))
        text.chop(1);
    const qsizetype at = text.lastIndexOf(u'\\');
    if (at < 0)
        return std::nullopt;
    return text.mid(at + 1);
}

// The last component of a Windows-form path, as applications put them in
// titles; a stage that yields nothing falls back to the whole text.
QString lastComponent(const QString& text)
{
    QString name = afterLastBackslash(text.trimmed(), u'/').value_or(text);
    if (name.isEmpty())
        name = text;
    const QString last = afterLastBackslash(name, u'\\').value_or(name);
    return last.isEmpty() ? text : last;
}

// Characters a file name cannot hold (here or on the systems the names travel
// to) become their full-width forms; blanks become "_".
QString fullWidthForms(const QString& text)
{
    static const QString plain = QStringLiteral("&\\/:;*?<>|% ");
    static const QString wide = QStringLiteral("＆￥／：；＊？＜＞｜％_");
    QString out = text;
    for (QChar& c : out) {
        const qsizetype at = plain.indexOf(c);
        if (at >= 0)
            c = wide.at(at);
    }
    return out;
}

// The name a print job is stored and converted under: the name its title
// gave, dated when asked for, else the program's name. It is cut to fit the
// file system with the widest ending it may be given (the stored job's, the
// format, the three letters of a re-conversion), so that the stored job, the
// result and its re-converted siblings share one base name.
QString jobName(const Services& services, const QString& titleName, int fileDate, const QString& format,
    const QString& storedEnding)
{
    QString name = titleName;
    if (fileDate > 0)
        name = Date_Text(QStringLiteral("yyyy_mm_dd")) + u'-' + name;
    if (name.isEmpty())
        name = services.exeBaseName;
    const qsizetype extensionBytes
        = std::max({ kReconvertExtensionBytes, format.toUtf8().size(), storedEnding.toUtf8().size() - 1 });
    const QString room(1 + extensionBytes, u'.');
    return Fit_Name(name.left(kJobNameLength), room).chopped(room.size());
}

// Where a PDF job is stored when a path was asked for: that path with the
// ending of its kind, so that it is never taken for PostScript nor for the
// result.
QString pdfJobPath(const QString& askedFor)
{
    const PathParts parts = Path_Split(askedFor);
    return Path_Join(parts.drive, parts.folder, Fit_Name(parts.baseName, QString::fromLatin1(kPdfJobSuffix)));
}

int writeFailure()
{
    const int number = Err_FromErrno(errno);
    return number != 0 ? number : Err::DeviceIo;
}

// Copies the rest of `from` through one block of memory, each block handed
// to `put`; false when `put` failed.
bool copyAll(QIODevice& from, const std::function<bool(const char* bytes, qint64 size)>& put)
{
    QByteArray block(kPsJobCopyBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 got = from.read(block.data(), block.size());
        if (got <= 0)
            return true;
        if (!put(block.constData(), got))
            return false;
    }
}

// Names a job once it is written: sets the stored job's path and the
// target (in the same folder as the path it was stored under) from the
// written file.
using NameAfterWriting = std::function<void(const QString& written, QString& path, QString& target)>;

// Stores the job as a new file: under `path`, or a numbered name when that is
// taken, and never as `target`, so that no file of the folder is replaced
// and the result cannot overwrite the job. A job named by what it holds is
// named by `nameAfterWriting` before it takes its name. Answers 0 and sets
// `path` to the name used, or the number of a write failure after reporting
// it; a job that could not be stored for a cause that can pass is then kept
// as Ps_Job_Convert says, `kept` naming where.
int storeJob(const Services& services, QIODevice& input, const QByteArray& firstBlock, QString& path, QString& target,
    QString& kept, const NameAfterWriting& nameAfterWriting = {})
{
    const QString folder = QFileInfo(path).absolutePath();
    Dir_Make(folder);
    PendingOutput stored(path, PendingOutput::Commit::AsNew, target);
    QByteArray unwritten = firstBlock;
    Steps::Failure failure = stored.reserve();
    if (failure.number == 0)
        failure = Ps_Job_Write(input, firstBlock, stored.path(), &unwritten);
    if (failure.number == 0 && nameAfterWriting) {
        nameAfterWriting(stored.path(), path, target);
        stored.retarget(path, target);
    }
    // One job, one wait for the disk: the result's. The stored job is not
    // waited for. Until the job has ended, a crash loses nothing: the print
    // queue (or whoever piped the job in) still holds it and sends it again.
    // A crash just after a good job may leave the stored job cut, but the
    // result is whole on the disk; a stored job kept for another try is
    // waited for then (Stored_Job_Failed).
    stored.leaveToWriteBack();
    if (failure.number == 0)
        failure = stored.commit();
    if (failure.number == 0) {
        path = stored.committedPath();
        return 0;
    }
    // The job never took its name: the report names the folder.
    ErrorReport(services, failure.number, Err_Description(failure.number) + QStringLiteral(" : ") + folder,
        QStringLiteral("Ps_Job_Convert : ") + folder, false);
    if (Job_Can_Pass(failure.number) && !Print_Job_Queued())
        kept = Keep_Print_Job(services, input, services.userFolder(), stored.path(), unwritten);
    return failure.number;
}

// Stores a PostScript job; an empty path or target is named from its
// "%%Title:" comment. Answers as storeJob.
int storePsJob(const Services& services, QIODevice& input, const PsJobStart& start, const ConversionSettings& settings,
    QString& path, QString& target, QString& kept)
{
    const QString folder = Path_AddSep(settings.Output_Folder);
    const QString name = jobName(services, Title_To_Name(services, Ps_Title_Bytes(start.header())), settings.File_Date,
        settings.Format, kPsJobExtension);
    if (path.isEmpty())
        path = folder + name + kPsJobExtension;
    if (target.isEmpty())
        target = folder + name + u'.' + settings.Format;
    return storeJob(services, input, start.bytes, path, target, kept);
}

// Stores a PDF job under its own ending. A PDF holds its title in its
// document information, at its end: it is named once stored, from that
// title, else from `jobTitle`. Answers as storeJob.
int storePdfJob(const Services& services, QIODevice& input, const QByteArray& firstBlock,
    const ConversionSettings& settings, const QString& jobTitle, QString& path, QString& target, QString& kept)
{
    const QString folder = Path_AddSep(settings.Output_Folder);
    const QString ending = QString::fromLatin1(kPdfJobSuffix);
    const bool pathAskedFor = !path.isEmpty();
    path = pathAskedFor ? pdfJobPath(path) : folder + ending;
    const auto nameAfterWriting = [&](const QString& written, QString& named, QString& result) {
        const QString ownTitle = Pdf_Title(written);
        const QString name = jobName(services, Title_File_Name(ownTitle.isEmpty() ? jobTitle : ownTitle, -1),
            settings.File_Date, settings.Format, ending);
        if (!pathAskedFor)
            named = folder + name + ending;
        if (result.isEmpty())
            result = folder + name + u'.' + settings.Format;
    };
    return storeJob(services, input, firstBlock, path, target, kept, nameAfterWriting);
}

// A PostScript result is a whole copy of the stored job.
int copyStoredJob(const Services& services, const QString& psPath, PendingOutput& result)
{
    Steps steps(services, QStringLiteral("Ps_Job_Convert : ") + psPath + QStringLiteral(" -> ") + result.target());
    steps.runDescribed([&] {
        return result.produce([&](const QString& path) {
            QFile stored(psPath);
            errno = 0;
            if (!stored.open(QIODevice::ReadOnly)) {
                const int number = writeFailure();
                return Steps::Failure { number, Err_Description(number) };
            }
            return Ps_Job_Write(stored, {}, path);
        });
    });
    return steps.error();
}

// The manual naming: the file dialog proposes `target`, and comes again
// until the name chosen is free or the user lets its file be replaced.
// Cancelling keeps the name proposed, so the job is never abandoned; the
// stored job is never the target. A name chosen without an extension gets
// the proposed one; the format stays the settings' whatever the extension.
// Answers whether the file of the target may be replaced.
bool askTargetName(const Services& services, QString& target, const QString& storedJob)
{
    for (;;) {
        const PathParts proposed = Path_Split(target);
        QString filter = kResultFileFilter;
        QString folder = proposed.drive + proposed.folder;
        QString fileName = proposed.baseName + u'.' + proposed.ext;
        int errorNumber = 0;
        const QString chosen = Pick_File(services, filter, folder, fileName, errorNumber);
        if (!chosen.isEmpty())
            target = Path_Ext(chosen).isEmpty() ? chosen + u'.' + proposed.ext : chosen;
        if (Refused_As_Own_Target(services, storedJob, target))
            continue;
        if (!QFileInfo::exists(target))
            return false;
        if (Msg_Box(services, QStringLiteral("同じファイルが存在します．上書きしますか"), Ui::YesNo | Ui::DefaultNo,
                QStringLiteral("確認"))
            == Ui::Yes)
            return true;
    }
}

// Whether anyone can answer the file dialog.
bool canAsk(const Services& services)
{
    const Ui* ui = services.ui;
    return ui && ui->canAsk();
}

// Where the user names the result, the dialog asks; where nobody can answer
// it, the automatic name stays (the result then says so, naming the file it
// became). Answers how the result is committed.
PendingOutput::Commit nameTarget(
    const Services& services, QString& target, const QString& storedJob, PendingOutput::Commit automatic)
{
    if (!canAsk(services))
        return automatic;
    return askTargetName(services, target, storedJob) ? PendingOutput::Commit::Replace : PendingOutput::Commit::AsNew;
}

// The document goes to the output printer; its job comes back to a new
// process, which the print-capture file tells what to write. Printed here,
// the job has been taken once the queue has drained; opened for the user,
// the capture file waits for the user's print.
void handToPrinter(const Services& services, const QString& document, const QString& baseName,
    const ConversionSettings& settings, QString printer)
{
    const QString captureFile = Capture_File_Path(settings.Output_Folder);
    // The job's process replaces the target it is given: the name made here
    // is one that is free now.
    Capture_File_Write(services, captureFile,
        First_Free_Name(Path_AddSep(settings.Output_Folder) + Fit_Name(baseName, u'.' + settings.Format), document));
    if (settings.Auto_Conv != 1) {
        Shell_file(services, document, 0);
        return;
    }
    Shell_Print_File(services, document, printer, 1);
    Capture_File_Remove(services, captureFile);
}

// Standard input delivered nothing: the document named by the argument text
// is the job. A PostScript file is converted beside itself, other documents
// are handed to the output printer.
QString documentJob(const Services& services, const QString& argumentText, QString& Job_Target,
    const ConversionSettings& settings, QString& Job_Ps_Path, PsJobEnd& end)
{
    const QFileInfo document(argumentText);
    if (argumentText.isEmpty()) {
        Msg_Notice(services, QStringLiteral("変換するジョブがありません"), kNoJobNoticeSeconds);
        return {};
    }
    if (!document.isFile()) {
        Msg_Box(
            services, QStringLiteral("ファイルが見つかりません : ") + argumentText, Ui::OkOnly, QStringLiteral("確認"));
        return {};
    }
    const PathParts parts = Path_Split(document.absoluteFilePath());
    Job_Ps_Path = document.absoluteFilePath();
    Job_Target = Path_Join(parts.drive, parts.folder, Fit_Name(parts.baseName, u'.' + settings.Format));

    const int answer = Document_Convert(services, Job_Ps_Path, Job_Target, PendingOutput::Commit::AsNew, settings,
        [&](InputKind, const QString& printer) {
            handToPrinter(services, Job_Ps_Path, parts.baseName, settings, printer);
            end.handedOff = true;
            return kNothingConverted;
        });
    return answer == 0 ? Path_FileName(Job_Target) : QString();
}

} // namespace

bool Job_Can_Pass(int failure)
{
    static const QList<int> passing = { Err::DiskFull, Err::PermissionDenied, Err::PathFileAccess, Err::PathNotFound,
        Err::DeviceIo, Err::FileNotFound };
    return passing.contains(failure);
}

void Stored_Job_Failed(int failure, const QString& storedJob, PsJobEnd& end)
{
    end.failure = failure;
    if (!Job_Can_Pass(failure))
        return;
    if (Print_Job_Queued()) {
        File_Kill(storedJob);
    } else {
        end.kept = storedJob;
        // Now the only copy of the job: it was stored without waiting for the disk.
        Sync_To_Disk(storedJob);
    }
}

QString Ps_Job_Convert(const Services& services, QIODevice& input, const QString& argumentText, QString& Job_Target,
    const ConversionSettings& settings, QString& Job_Ps_Path, int keepFlag, PsJobEnd* end)
{
    PsJobEnd ignored;
    PsJobEnd& ending = end ? *end : ignored;
    const PsJobStart start = Ps_Job_Start(input);
    if (start.bytes.isEmpty())
        return documentJob(services, argumentText, Job_Target, settings, Job_Ps_Path, ending);

    // A result named after the title never replaces a file; a target that was
    // asked for is replaced, by a complete result only.
    PendingOutput::Commit mode = Job_Target.isEmpty() ? PendingOutput::Commit::AsNew : PendingOutput::Commit::Replace;
    const bool pdf = Is_Pdf_Job(start.bytes);
    const QString jobTitle = pdf ? Title_Decode(Print_Job_Title()) : QString();
    const int stored = pdf
        ? storePdfJob(services, input, start.bytes, settings, jobTitle, Job_Ps_Path, Job_Target, ending.kept)
        : storePsJob(services, input, start, settings, Job_Ps_Path, Job_Target, ending.kept);
    if (stored != 0) {
        ending.failure = stored;
        return {};
    }
    const bool manualUnasked = settings.Name_Mode == QStringLiteral("手動") && !canAsk(services);
    if (settings.Name_Mode == QStringLiteral("手動"))
        mode = nameTarget(services, Job_Target, Job_Ps_Path, mode);
    Dir_Make(QFileInfo(Job_Target).absolutePath());
    PendingOutput result(Job_Target, mode);
    int answer = 0;
    if (settings.Format == QStringLiteral("PS"))
        answer = copyStoredJob(services, Job_Ps_Path, result);
    else if (pdf && settings.Format == QStringLiteral("PDF") && !Pdf_A_Chosen(settings))
        answer = Pdf_Job_Result(services, Job_Ps_Path, result, jobTitle);
    else
        answer = Ps_File_Convert(services, Job_Ps_Path, result, settings);
    // A failed job keeps its PostScript for another try.
    if (answer != 0) {
        Stored_Job_Failed(answer, Job_Ps_Path, ending);
        return {};
    }
    Job_Target = result.committedPath();
    Text_Layer_Result(services, Job_Target, settings);
    if (manualUnasked)
        Msg_Notice(
            services, QStringLiteral("画面がないため保存先を選べません。自動の名前で保存しました : ") + Job_Target, 0);
    if (keepFlag == 1)
        File_del(services, Job_Ps_Path);
    return Path_FileName(Job_Target);
}

int Ps_File_Convert(
    const Services& services, const QString& psPath, const QString& target, const ConversionSettings& settings)
{
    Dir_Make(QFileInfo(target).absolutePath());
    PendingOutput output(target);
    return Ps_File_Convert(services, psPath, output, settings);
}

int Ps_File_Convert(
    const Services& services, const QString& psPath, PendingOutput& output, const ConversionSettings& settings)
{
    // A PDF job's own bytes cannot be taken to conform: it is written anew too.
    if (Pdf_A_Chosen(settings))
        return Pdf_A_Convert(services, psPath, output, QFileInfo(output.target()).completeBaseName(),
            services.session ? services.session->loginName() : QString());
    if (settings.Format == QStringLiteral("PDF") && Is_Pdf_File(psPath))
        return Pdf_Job_Result(services, psPath, output, {});
    if (settings.Format == QStringLiteral("PDF"))
        return Gs_Run(services, psPath, output, QStringLiteral("a4"), QStringLiteral("pdfwrite"));
    return Gs_Convert(services, psPath, output, settings.Format, settings.Compression, settings.Resolution,
        settings.Color, QStringLiteral("a4"));
}

QByteArray Ps_Title_Bytes(const QByteArray& header)
{
    static const QByteArray marker("%%title:");
    const qsizetype at = header.toLower().indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    const qsizetype end = header.indexOf('\n', start);
    if (end < 0)
        return {};
    QByteArray title = header.mid(start, end - start);
    title.replace("\r", "");
    return trimBlanks(title);
}

QString Title_To_Name(const Services& services, const QByteArray& title)
{
    QByteArray text = title;
    text.replace("\r", "").replace("\n", "");
    if (text.startsWith('<') && text.endsWith('>') && text.size() >= 2) {
        text = text.mid(1, text.size() - 2);
        if (text.contains('\\'))
            text = StrConv_FromOct(services, text);
        text = StrConv_FromHex(text);
    }
    if (text.startsWith('(') && text.endsWith(')') && text.size() >= 2) {
        text = text.mid(1, text.size() - 2);
        if (text.contains('\\'))
            text = StrConv_FromOct(services, text);
    }
    return Title_File_Name(Title_Decode(text), -1);
}

QByteArray StrConv_FromOct(const Services& services, const QByteArray& text)
{
    // Two blanks behind the text let every escape look three bytes ahead.
    // The decoded bytes are written over the front of the same array; the
    // writing never overtakes the reading.
    QByteArray bytes = text + "  ";
    const qsizetype n = bytes.size();
    qsizetype written = 0;
    qsizetype i = 0;
    int failure = 0;
    while (i < n) {
        if (bytes.at(i) != '\\') {
            bytes[written++] = bytes.at(i++);
            continue;
        }
        const char next = bytes.at(i + 1);
        if (next == '\\' || next == '(' || next == ')') {
            bytes[written++] = next;
            i += 2;
            continue;
        }
        if (i + 3 >= n) {
            failure = Err::TypeMismatch;
            break;
        }
        const QByteArray group = bytes.mid(i + 1, 3);
        int leading = 0;
        for (const char digit : group) {
            if (digit < '0' || digit > '7')
                break;
            leading = leading * 8 + (digit - '0');
        }
        if (!std::all_of(group.begin(), group.end(), isDecimalDigit) || leading < 16) {
            for (const char kept : group)
                bytes[written++] = kept;
        } else if (group.contains('8') || group.contains('9')) {
            failure = Err::TypeMismatch;
            break;
        } else {
            const int value = (group.at(0) - '0') * 64 + (group.at(1) - '0') * 8 + (group.at(2) - '0');
            if (value > 255) {
                failure = Err::Overflow;
                break;
            }
            bytes[written++] = static_cast<char>(value);
        }
        i += 4;
    }

    const QByteArray decoded = bytes.left(written);
    if (failure != 0) {
        ErrorReport(services, failure, Err_Description(failure),
            QStringLiteral("StrConv_FromOct$ ") + QStringLiteral(" - ") + QString::number(i) + u'-' + QString::number(n)
                + u'-' + Title_Decode(decoded));
        return decoded;
    }
    if (written <= 1)
        return text;
    QByteArray out = trimBlanks(decoded);
    out.replace(QByteArray(1, '\0'), QByteArray());
    return out;
}

QByteArray StrConv_FromHex(const QByteArray& text)
{
    if (!std::all_of(text.begin(), text.end(), [](char c) { return hexDigit(c) >= 0; }))
        return text;
    // Half the digits, rounded to the even number: 5 digits make 2 bytes, 7 make 4.
    const auto count = static_cast<qsizetype>(std::nearbyint(text.size() / 2.0));
    QByteArray bytes;
    for (qsizetype j = 0; j < count; ++j) {
        if (2 * j + 1 >= text.size())
            return text;
        const int high = hexDigit(text.at(2 * j));
        if (high < 2)
            return text;
        bytes += static_cast<char>(high * 16 + hexDigit(text.at(2 * j + 1)));
    }
    return bytes;
}

QString Title_Decode(const QByteArray& bytes)
{
    return Cp932::decodeUnlessUtf8(bytes);
}

QString Title_File_Name(const QString& text, int caseMode)
{
    QString name = text;
    name.remove(u'\r').remove(u'\n').remove(u'"');
    name = Clean_Name_Chars(fullWidthForms(lastComponent(name)));
    if (Str_ByteLen(name) > kTitleByteLimit) {
        name.remove(u'％');
        // Never between the two halves of a character beyond U+FFFF.
        name.truncate(name.size() > kTitleNameLength && name.at(kTitleNameLength).isLowSurrogate()
                ? kTitleNameLength - 1
                : kTitleNameLength);
    }
    if (caseMode != 0 && caseMode != 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return name;
    const QString extension = name.mid(dot + 1);
    return name.left(dot + 1) + (caseMode == 1 ? extension.toUpper() : extension.toLower());
}

Steps::Failure Ps_Job_Write(QIODevice& input, const QByteArray& firstBlock, const QString& path, QByteArray* unwritten)
{
    QFile file;
    errno = 0;
    int failure = 0;
    // What a failed write left out: the bytes past those the file holds.
    const auto put = [&](const char* bytes, qint64 size) {
        const qint64 before = file.pos();
        if (file.write(bytes, size) == size)
            return true;
        failure = writeFailure();
        if (unwritten) {
            const qint64 landed = std::clamp<qint64>(file.size() - before, 0, size);
            *unwritten = QByteArray(bytes + landed, size - landed);
        }
        return false;
    };
    if (!Open_File_For_Writing(file, path, O_TRUNC)) {
        failure = errno != 0 ? writeFailure() : Err::PathFileAccess;
        if (unwritten)
            *unwritten = firstBlock;
    } else if (put(firstBlock.constData(), firstBlock.size())) {
        copyAll(input, put);
    }
    return { failure, failure != 0 ? Err_Description(failure) : QString() };
}

QString Keep_Print_Job(const Services& services, QIODevice& input, const QString& folder, const QString& begun,
    const QByteArray& unwritten)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    const QString base = Path_AddSep(folder) + services.exeBaseName + u'-'
        + DateTime_Text(QStringLiteral("yyyymmdd-HHMMSS"), QDateTime::currentDateTime()) + u'-'
        + QString::number(QCoreApplication::applicationPid());
    PendingOutput kept(base + kPsJobExtension, PendingOutput::Commit::AsNew);
    Steps::Failure failure = kept.reserve();
    QFile file;
    const auto put = [&](const char* bytes, qint64 size) { return file.write(bytes, size) == size; };
    if (failure.number == 0 && !Open_File_For_Writing(file, kept.path(), O_TRUNC))
        failure.number = errno != 0 ? writeFailure() : Err::PathFileAccess;
    QFile stored(begun);
    if (failure.number == 0 && !begun.isEmpty() && (!stored.open(QIODevice::ReadOnly) || !copyAll(stored, put)))
        failure.number = writeFailure();
    if (failure.number == 0 && (!put(unwritten.constData(), unwritten.size()) || !copyAll(input, put)))
        failure.number = writeFailure();
    file.close();
    if (failure.number == 0 && QFileInfo(kept.path()).size() == 0)
        return {};
    if (failure.number == 0 && Is_Pdf_File(kept.path()))
        kept.retarget(base + QString::fromLatin1(kPdfJobSuffix));
    if (failure.number == 0)
        failure = kept.commit();
    return failure.number == 0 ? kept.committedPath() : QString();
}
