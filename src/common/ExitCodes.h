#pragma once

// Exit statuses of our programs, so that scripts can tell a failure from a
// success.

// R3817.
namespace ExitCode {
inline constexpr int Success = 0; // the job produced its result (or a part of a multi-job print was parked)
inline constexpr int NoResult = 1; // the job ended without a result: a failed conversion or a refusal
inline constexpr int NotRegistered = 2; // no user ID is recorded
// The job was neither converted nor refused: it could not be stored or
// converted for a reason that can pass (no space, an output folder that
// cannot be written, Ghostscript missing). A print job is to be kept and
// tried again once the cause is gone.
inline constexpr int TryAgain = 3;
} // namespace ExitCode

// M5090, the mail program.
namespace MailExitCode {
inline constexpr int Composed = 0; // the mail composer was opened
inline constexpr int BadArgument = 2; // not the one argument of seven slash-separated fields
inline constexpr int NoFile = 3; // the file to attach does not exist
inline constexpr int ComposerFailed = 4; // xdg-email could not be started, or failed
} // namespace MailExitCode

// ConcatPDF and DecryptPDF, the PDF tools.
namespace PdfToolExitCode {
inline constexpr int Written = 0; // the whole output is in place
inline constexpr int Failed = 1; // the work failed (input, password, output); nothing was written
inline constexpr int BadUsage = 2; // the command line is not one the tool takes
} // namespace PdfToolExitCode
