#include "backend/SubmitterPolicy.h"

#include "backend/BackendJob.h"
#include "platform/PrintJobIdentity.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The operation policies under which the scheduler authenticates whoever
// submits a job: the one install-printer gives the queue, and those an
// administrator names in the file, one a line ("#" starts a comment).
constexpr char kOwnPolicy[] = "r3817";
constexpr char kTrustedPoliciesFolder[] = "/etc/r3817";
constexpr char kTrustedPoliciesFile[] = "/etc/r3817/trusted-policies";

// One attribute (its first value) of a printer, class or job the scheduler
// has, asked by its URI (`uriName`: printer-uri or job-uri); empty when the
// scheduler cannot tell.
std::string schedulerAttribute(
    http_t* http, ipp_op_t operation, const char* uriName, const std::string& uri, const char* attribute)
{
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, attribute);
    ipp_t* response = cupsDoRequest(http, request, "/");
    std::string value;
    ipp_attribute_t* found = response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE
        ? ippFindAttribute(response, attribute, IPP_TAG_ZERO)
        : nullptr;
    if (found && ippGetString(found, 0, nullptr))
        value = ippGetString(found, 0, nullptr);
    else
        std::fprintf(
            stderr, "DEBUG: The scheduler told no %s of %s: %s\n", attribute, uri.c_str(), cupsLastErrorString());
    ippDelete(response);
    return value;
}

// The policies an administrator trusts. The file decides in whose name jobs
// run, so it counts only when root owns it and its folder and nobody else
// may write to either.
std::vector<std::string> trustedPolicies()
{
    std::vector<std::string> names;
    const int file = open(kTrustedPoliciesFile, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0 && errno == ENOENT)
        return names;
    const auto rootsAlone
        = [](const struct stat& info) { return info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0; };
    struct stat fileInfo { };
    struct stat folderInfo { };
    FILE* stream = file < 0 ? nullptr : fdopen(file, "r");
    if (!stream || fstat(file, &fileInfo) != 0 || !S_ISREG(fileInfo.st_mode) || !rootsAlone(fileInfo)
        || stat(kTrustedPoliciesFolder, &folderInfo) != 0 || !rootsAlone(folderInfo)) {
        std::fprintf(stderr,
            "WARNING: %s is ignored: it must be a file (not a link) that, like its folder, belongs to root, and "
            "nobody else may write to either.\n",
            kTrustedPoliciesFile);
        if (stream)
            std::fclose(stream);
        else if (file >= 0)
            close(file);
        return names;
    }
    char line[256];
    while (std::fgets(line, sizeof line, stream)) {
        std::string name = line;
        name = name.substr(0, name.find('#'));
        const size_t first = name.find_first_not_of(" \t\r\n");
        if (first != std::string::npos)
            names.push_back(name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1));
    }
    std::fclose(stream);
    return names;
}

} // namespace

bool queueAuthenticatesSubmitter(const char* jobId)
{
    const char* named = std::getenv("PRINTER");
    const std::string queue = named && validQueueName(named) ? named : "";
    std::string destination = queue;
    std::string policy;
    const std::vector<std::string> trusted = trustedPolicies();
    const auto authenticates = [&trusted](const std::string& name) {
        return name == kOwnPolicy || std::find(trusted.begin(), trusted.end(), name) != trusted.end();
    };
    http_t* http = queue.empty()
        ? nullptr
        : httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (http) {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
            queue.c_str());
        policy = schedulerAttribute(http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", uri, "printer-op-policy");
        // The scheduler runs the backend for jobs it has; one it does not
        // know (the backend run by hand) came through no class.
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%s",
            validJobId(jobId) ? jobId : "0");
        const std::string submittedTo = authenticates(policy)
            ? schedulerAttribute(http, IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, "job-printer-uri")
            : std::string();
        const size_t classPath = submittedTo.find("/classes/");
        if (classPath != std::string::npos) {
            destination = submittedTo.substr(classPath + 9);
            policy = schedulerAttribute(
                http, IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", submittedTo, "printer-op-policy");
        }
        httpClose(http);
    } else if (!queue.empty()) {
        std::fprintf(stderr, "DEBUG: No scheduler answers: %s\n", cupsLastErrorString());
    }
    if (authenticates(policy))
        return true;
    const std::string shown = queue.empty() ? "(不明)" : printable(destination);
    const std::string why = policy.empty() ? "の操作ポリシーをスケジューラーから得られない"
                                           : "の操作ポリシー " + printable(policy) + " は印刷した人を確かめない";
    const std::string remedy = destination == queue
        ? "install-printer " + shown + " を実行する"
        : "lpadmin -p " + shown + " -o printer-op-policy=" + kOwnPolicy + " を実行する";
    std::fprintf(stderr,
        "ERROR: %s %s %sため、ジョブを保留しました。管理者が root で %s"
        "（または確かめるポリシーの名前を %s に書く）と、ジョブを再開できます。\n",
        destination == queue ? "キュー" : "クラス", shown.c_str(), why.c_str(), remedy.c_str(), kTrustedPoliciesFile);
    return false;
}
