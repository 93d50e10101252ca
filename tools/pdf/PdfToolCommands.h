#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

// The command lines of ConcatPDF and DecryptPDF, read into requests.
// Passwords stay bytes as typed; paths are decoded as file names.

enum class PdfPermission {
    Printing, // high-resolution printing
    ModifyContents, // changing the document, assembling pages included
    Copy, // extracting text and graphics
    ModifyAnnotations, // annotating and filling in forms
};

struct EncryptRequest {
    int keyBits = 0; // 128 or 256, always AES
    std::string userPassword;
    std::string masterPassword;
    std::set<PdfPermission> permissions;
    QString output;
    QString input;
};

struct JoinRequest {
    QString output;
    QString first;
    QString second;
};

struct PageRangeRequest {
    QString output;
    QString input;
    int firstPage = 0; // 1-based, at most lastPage
    int lastPage = 0;
    std::optional<std::string> password; // opens a protected input
};

struct DecryptRequest {
    std::string password;
    QString input;
    QString output;
};

using ConcatRequest = std::variant<EncryptRequest, JoinRequest, PageRangeRequest>;

// A command line read, or the reason it is not one the tool takes.
template <typename Request> struct ReadCommand {
    std::optional<Request> request;
    QString problem;
};

// The next line of standard input, without its line ending; nothing once the
// input has ended.
using LineSource = std::function<std::optional<std::string>()>;

// The arguments after the program name. A password given as "-" is the next
// line of `lines`, in the order the passwords stand on the command line.
ReadCommand<ConcatRequest> readConcatPDF(const std::vector<std::string>& arguments, const LineSource& lines);
ReadCommand<DecryptRequest> readDecryptPDF(const std::vector<std::string>& arguments, const LineSource& lines);

// Reads lines from standard input.
std::optional<std::string> stdinLine();
