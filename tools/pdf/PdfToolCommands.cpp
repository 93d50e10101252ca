/*
 * Turns the argument lists of ConcatPDF and DecryptPDF into requests or one-line refusals.
 * readConcatPDF picks a reader by its first word, matched without regard to case. Each reader
 * checks the count and shape of the words before taking any password from the line source, so a
 * malformed command line consumes no standard input. Passwords written as "-" are then filled in,
 * in command-line order. The finished request, or the problem, goes back in a ReadCommand, never
 * both.
 */
#include "pdf/PdfToolCommands.h"

#include <QFile>
#include <QRegularExpression>

#include <iostream>
#include <utility>

#include <strings.h>

namespace {

// The words accepted between MASTER and /outfile; they are matched through isWord, so "Copy" or
// "PRINTING" also count.
const std::pair<const char*, PdfPermission> kPermissionWords[] = {
    { "printing", PdfPermission::Printing },
    { "modify-contents", PdfPermission::ModifyContents },
    { "copy", PdfPermission::Copy },
    { "modify-annotations", PdfPermission::ModifyAnnotations },
};

// strcasecmp folds ASCII case only, so keywords and permission words match in any such case.
bool isWord(const std::string& argument, const char* word)
{
    return ::strcasecmp(argument.c_str(), word) == 0;
}

// Decodes the argument's bytes with the file-name encoding that QFile uses, so the path reaches
// the same file when opened.
QString pathOf(const std::string& argument)
{
    return QFile::decodeName(QByteArray::fromStdString(argument));
}

// An unknown word gives nullopt, which readEncrypt turns into a refusal that gives the word's
// position.
std::optional<PdfPermission> permissionNamed(const std::string& word)
{
    for (const auto& [name, permission] : kPermissionWords) {
        if (isWord(word, name))
            return permission;
    }
    return std::nullopt;
}

// Names the request type once, so each refusal carries an empty request and its problem.
template <typename Request> ReadCommand<Request> refused(const QString& problem)
{
    return { std::nullopt, problem };
}

// Puts the next line of standard input in place of each password "-".
QString readPipedPasswords(const std::vector<std::string*>& passwords, const LineSource& lines)
{
    // Only entries that are exactly "-" consume a line, so with USER "secret" and MASTER "-" the
    // first line becomes the master password; running out names the position, e.g. "password 2 of
    // 2".
    for (std::size_t k = 0; k < passwords.size(); ++k) {
        if (*passwords[k] != "-")
            continue;
        std::optional<std::string> line = lines();
        if (!line)
            return QStringLiteral("standard input ended before password %1 of %2").arg(k + 1).arg(passwords.size());
        *passwords[k] = std::move(*line);
    }
    return {};
}

// /security KEYBITS USER MASTER [permission words] /outfile OUT IN
ReadCommand<ConcatRequest> readEncrypt(const std::vector<std::string>& arguments, const LineSource& lines)
{
    // /security, KEYBITS, USER, MASTER, /outfile, OUT and IN: seven words when no permission is
    // given.
    constexpr std::size_t kFixedCount = 7; // the words without permission words
    if (arguments.size() < kFixedCount)
        return refused<ConcatRequest>(QStringLiteral("/security takes KEYBITS USER MASTER, then /outfile OUT IN"));
    EncryptRequest request;
    // Comparing the exact strings first means stoi only ever sees "128" or "256", so it cannot
    // throw, and spellings like "0128" are refused.
    if (arguments[1] == "128" || arguments[1] == "256")
        request.keyBits = std::stoi(arguments[1]);
    else
        return refused<ConcatRequest>(
            QStringLiteral("KEYBITS must be 128 or 256 (AES), not \"%1\"").arg(QString::fromLocal8Bit(arguments[1])));
    request.userPassword = arguments[2];
    request.masterPassword = arguments[3];
    // Permission words start after MASTER; the scan stops at the first /outfile or at the end of
    // the arguments.
    std::size_t k = 4;
    for (; k < arguments.size() && !isWord(arguments[k], "/outfile"); ++k) {
        const std::optional<PdfPermission> permission = permissionNamed(arguments[k]);
        // The word itself is not shown: a password typed one place too far
        // would be.
        if (!permission)
            return refused<ConcatRequest>(QStringLiteral(
                "argument %1 is not a permission word (printing, modify-contents, copy, modify-annotations)")
                                              .arg(k + 1));
        request.permissions.insert(*permission);
    }
    // This rejects both a missing /outfile (k then equals the size) and anything but two words
    // after it; e.g. nine arguments with two permission words put /outfile at 6 and pass.
    if (k + 3 != arguments.size())
        return refused<ConcatRequest>(QStringLiteral("/outfile takes OUT and IN and ends the command line"));
    request.output = pathOf(arguments[k + 1]);
    request.input = pathOf(arguments[k + 2]);
    // Passwords are read only after the whole command line has been checked, the user password
    // before the master password; a piped empty line counts as an empty master password in the
    // check below.
    const QString problem = readPipedPasswords({ &request.userPassword, &request.masterPassword }, lines);
    if (!problem.isEmpty())
        return refused<ConcatRequest>(problem);
    // Opening with the empty master password would give full access to
    // anyone, so the user password would protect nothing.
    if (request.masterPassword.empty() && !request.userPassword.empty())
        return refused<ConcatRequest>(
            QStringLiteral("the master password is empty: the file would open without the user password"));
    return { std::move(request), {} };
}

// IN#FIRST-LAST: the last "#" followed by digits, "-", digits ends the path.
ReadCommand<ConcatRequest> readPageRange(const QString& output, const QString& argument)
{
    // The greedy first group makes the last "#" before digits-dash-digits the split, so
    // "a#b.pdf#2-5" gives the path "a#b.pdf" and pages 2 to 5; DotMatchesEverything lets the path
    // hold line breaks.
    static const QRegularExpression pattern(
        QStringLiteral("^(.+)#([0-9]+)-([0-9]+)$"), QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(argument);
    if (!match.hasMatch())
        return refused<ConcatRequest>(QStringLiteral("a single input needs a page range: IN#FIRST-LAST"));
    bool firstOk = false;
    bool lastOk = false;
    PageRangeRequest request { output, match.captured(1), match.captured(2).toInt(&firstOk),
        match.captured(3).toInt(&lastOk), std::nullopt };
    // The captures are digits only, so toInt fails just when a number exceeds int.
    if (!firstOk || !lastOk)
        return refused<ConcatRequest>(QStringLiteral("the page numbers are too large"));
    // Whether lastPage exceeds the input's page count is not checked here.
    if (request.firstPage == 0)
        return refused<ConcatRequest>(QStringLiteral("pages count from 1: there is no page 0"));
    if (request.lastPage < request.firstPage)
        return refused<ConcatRequest>(QStringLiteral("the last page (%1) comes before the first (%2)")
                                          .arg(request.lastPage)
                                          .arg(request.firstPage));
    return { std::move(request), {} };
}

// /outfile OUT A B, or /outfile OUT IN#FIRST-LAST
ReadCommand<ConcatRequest> readOutfile(const std::vector<std::string>& arguments)
{
    // Four words are /outfile OUT A B; three are /outfile OUT and one input that must carry a
    // range or be refused.
    if (arguments.size() == 4)
        return { JoinRequest { pathOf(arguments[1]), pathOf(arguments[2]), pathOf(arguments[3]) }, {} };
    if (arguments.size() == 3)
        return readPageRange(pathOf(arguments[1]), pathOf(arguments[2]));
    return refused<ConcatRequest>(QStringLiteral("/outfile takes OUT and then two inputs or one IN#FIRST-LAST"));
}

// /password PASSWORD /outfile OUT IN#FIRST-LAST
ReadCommand<ConcatRequest> readProtectedRange(const std::vector<std::string>& arguments, const LineSource& lines)
{
    // The range is parsed before the password is piped, so a bad range consumes no standard input.
    if (arguments.size() != 5 || !isWord(arguments[2], "/outfile"))
        return refused<ConcatRequest>(QStringLiteral("/password takes PASSWORD, then /outfile OUT IN#FIRST-LAST"));
    ReadCommand<ConcatRequest> command = readPageRange(pathOf(arguments[3]), pathOf(arguments[4]));
    if (!command.request)
        return command;
    std::string password = arguments[1];
    const QString problem = readPipedPasswords({ &password }, lines);
    if (!problem.isEmpty())
        return refused<ConcatRequest>(problem);
    // readPageRange only ever produces the PageRangeRequest alternative, so std::get cannot throw
    // here.
    std::get<PageRangeRequest>(*command.request).password = std::move(password);
    return command;
}

} // namespace

ReadCommand<ConcatRequest> readConcatPDF(const std::vector<std::string>& arguments, const LineSource& lines)
{
    // Empty arguments fall through every test to the final refusal.
    if (!arguments.empty() && isWord(arguments[0], "/security"))
        return readEncrypt(arguments, lines);
    if (!arguments.empty() && isWord(arguments[0], "/outfile"))
        return readOutfile(arguments);
    if (!arguments.empty() && isWord(arguments[0], "/password"))
        return readProtectedRange(arguments, lines);
    return refused<ConcatRequest>(QStringLiteral("the command line starts with /security, /outfile or /password"));
}

ReadCommand<DecryptRequest> readDecryptPDF(const std::vector<std::string>& arguments, const LineSource& lines)
{
    if (arguments.size() != 4 || !isWord(arguments[0], "/password"))
        return refused<DecryptRequest>(QStringLiteral("the command line is /password MASTER IN OUT"));
    // The aggregate order password, input, output follows MASTER IN OUT on the command line.
    DecryptRequest request { arguments[1], pathOf(arguments[2]), pathOf(arguments[3]) };
    const QString problem = readPipedPasswords({ &request.password }, lines);
    if (!problem.isEmpty())
        return refused<DecryptRequest>(problem);
    return { std::move(request), {} };
}

std::optional<std::string> stdinLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    // Dropping a trailing carriage return accepts CRLF input; an empty line still yields the empty
    // password, unlike end of input.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}
