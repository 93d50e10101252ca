#pragma once

#include "common/Steps.h"
#include "settings/ConversionSettings.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

class PendingOutput;
struct Services;

// Conversion of one print job: the PostScript or PDF arriving on standard
// input is stored in the output folder, named after its title, and converted
// (PostScript with Ghostscript; a PDF becomes the result itself, or images
// through Ghostscript).

// The title is searched in the job's header (Ps_Job_Start), at most this
// much.
inline constexpr qint64 kPsJobBlock = 65535;
// The job is stored in blocks of this size, so that a job of any size passes
// without being held in memory, in few system calls.
inline constexpr qint64 kPsJobCopyBlock = qint64(1) << 20;

// How a print job ended, besides its result's name.
struct PsJobEnd {
    bool handedOff = false; // the document went to the output printer; the process is to end
    int failure = 0; // the number of the failure that left no result, 0 when none
    // After a failure that can pass (Job_Can_Pass): where the job is kept
    // for another try, "" when it could not be kept, or when the print
    // queue keeps it (the output printer passed the job on).
    QString kept;
};

// Whether a failure has a cause outside the job that can pass, so that the
// job is to be kept and tried again: no space (61), a folder that cannot be
// written (70, 75, 76), an I/O error (57), a program that is missing (53,
// Ghostscript above all).
bool Job_Can_Pass(int failure);

// A stored job whose conversion failed: `end` takes the failure, and when
// its cause can pass, the job is kept: by its print queue (the stored copy
// is removed, so that it takes no room and is not converted twice), else as
// the stored file.
void Stored_Job_Failed(int failure, const QString& storedJob, PsJobEnd& end);

// Converts the print job on `input`. An empty Job_Target or Job_Ps_Path is
// named after the job's title (Output_Folder + name + "." + Format and
// + ".PS"), the name cut to fit the file system. A job whose first bytes
// open a PDF is stored as name + ".job.pdf" (a Job_Ps_Path asked for takes
// that ending instead of its own) and named after its document title, else
// the title the output printer passed on (Print_Job_Title); with Format
// "PDF" its result is the job itself (Pdf_Job_Result, given that title)
// unless archival PDF is chosen. With Name_Mode "手動" the
// user then names the result in the file dialog, asked again until the name
// is free or its file may be replaced; without a display the automatic name
// stays and a notice says so. When `input` delivers
// nothing, the document named by `argumentText` (the arguments joined by
// blanks) is taken instead: a
// PostScript file is converted beside itself; an executable is refused, and
// so is any other document when no output printer is set. Any other
// document is handed to the output printer: the print-capture file
// "PRINT.WTR" gets the single field Output_Folder + its base name + "." +
// Format, then with Auto_Conv 1 it is printed (Shell_Print_File, waiting
// until the queue has drained; the capture file is removed afterwards),
// else opened in its application for the user to print; `handedOff` is set
// and the process is to end, the job coming back to a new process. Keep
// flag 1 deletes the stored PostScript after a successful conversion.
// Answers the result's file name (without folder), or "" when nothing was
// produced: no job, a refusal, a hand-off, or a failed conversion (reported
// by the converter). `end` tells how it ended. A job that failed for a cause
// that can pass is kept (Stored_Job_Failed); one that could not be stored is
// kept by its print queue, else in the user folder (Keep_Print_Job): what
// was read of it and the rest of `input`.
QString Ps_Job_Convert(const Services& services, QIODevice& input, const QString& argumentText, QString& Job_Target,
    const ConversionSettings& settings, QString& Job_Ps_Path, int keepFlag = 0, PsJobEnd* end = nullptr);

// Writes `firstBlock` and then the rest of `input` into `path`, in large
// direct reads and writes through one block of memory whatever the job's
// size. A read error ends the job where it stopped. The file reaches the disk
// as its output's commit says (PendingOutput). After a failed write,
// `unwritten` receives the bytes read that did not reach the file.
Steps::Failure Ps_Job_Write(
    QIODevice& input, const QByteArray& firstBlock, const QString& path, QByteArray* unwritten = nullptr);

// Keeps a print job that cannot be converted now as a file of its own in
// `folder`, "<base name>-<date>-<time>-<pid>.PS" (a PDF job ending
// ".job.pdf"), never replacing a file: the file `begun` (what was stored of
// the job so far, "" for none), then `unwritten`, then the rest of `input`.
// Answers its path, "" when there was no job or it could not be kept.
QString Keep_Print_Job(const Services& services, QIODevice& input, const QString& folder, const QString& begun = {},
    const QByteArray& unwritten = {});

// Converts a PostScript file (or a stored PDF job) into `target` (its folder
// created when missing): archival PDF when the settings choose it
// (Pdf_A_Convert, titled after the target, by the session's user), Format
// "PDF" (exactly) through pdfwrite, a PDF job then being its own result
// (Pdf_Job_Result), any other through the device the settings' words choose. Answers 0 or the converter's error
// number.
int Ps_File_Convert(
    const Services& services, const QString& psPath, const QString& target, const ConversionSettings& settings);
// The same into a pending output, committed as it says.
int Ps_File_Convert(
    const Services& services, const QString& psPath, PendingOutput& output, const ConversionSettings& settings);

// The bytes of the "%%Title:" comment (found in any letter case) up to the
// line end, without the line end and surrounding blanks; "" when there is none.
QByteArray Ps_Title_Bytes(const QByteArray& header);

// A file name from a title's bytes: a hexadecimal string <...> or a literal
// string (...) is decoded, the bytes are read as text (Title_Decode) and
// cleaned by Title_File_Name with the case mode -1.
QString Title_To_Name(const Services& services, const QByteArray& title);
// The octal escapes of a literal string's bytes: \ddd with a value of 16 or
// more becomes that byte, smaller values keep their three digits, \\ \( \)
// their second character; other escapes lose the backslash. Blanks at both
// ends and NULs are removed. A bad group (an 8 or 9 after the value reached
// 16, or above 255) or a backslash at the end is reported, and the bytes
// decoded until then are answered.
QByteArray StrConv_FromOct(const Services& services, const QByteArray& text);
// The bytes of upper-case hexadecimal digits; the text unchanged when it
// holds other characters, a byte would be below 0x20, or a digit is missing.
QByteArray StrConv_FromHex(const QByteArray& text);
// Title bytes as text: UTF-8 when they are valid UTF-8 holding at least one
// multi-byte sequence (as CUPS writes titles), else code page 932.
QString Title_Decode(const QByteArray& bytes);
// A file name from a title: the last "\" component, characters a file name
// cannot hold replaced by their full-width forms, blanks by "_", control
// characters removed and leading dots replaced (Clean_Name_Chars), cut to 210
// characters when longer than 128 bytes. Case mode 1 upper-cases the
// extension, 0 lower-cases it, any other value keeps it.
QString Title_File_Name(const QString& text, int caseMode);
