// remote-print: prints a file to a queue of a CUPS server over IPP, as a
// client on another computer does: over TCP, encrypted unless --plain is
// given, in the name of USER, with the password read from standard input
// (one line; none at all: the client has no password to give).
//   remote-print [--plain] HOST[:PORT] QUEUE USER FILE TITLE
// Prints "job N" and exits 0 when the server took the job; otherwise prints
// the server's answer on standard error and exits 1 (2: usage). Each time
// the server asks for the password, standard error tells whether the
// connection was encrypted then ("asked: encrypted" or "asked: in the clear").

#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

namespace {

struct Credentials {
    std::optional<std::string> password;
    int asked = 0;
};

const char* givePassword(const char*, http_t* http, const char*, const char*, void* data)
{
    auto* credentials = static_cast<Credentials*>(data);
    std::cerr << "asked: " << (httpIsEncrypted(http) ? "encrypted" : "in the clear") << std::endl;
    // libcups asks again after a refusal; the same answer twice is enough.
    if (!credentials->password || ++credentials->asked > 2)
        return nullptr;
    return credentials->password->c_str();
}

} // namespace

int main(int argc, char* argv[])
{
    int first = 1;
    http_encryption_t encryption = HTTP_ENCRYPTION_REQUIRED;
    if (argc > 1 && std::strcmp(argv[1], "--plain") == 0) {
        encryption = HTTP_ENCRYPTION_NEVER;
        ++first;
    }
    if (argc - first != 5) {
        std::cerr << "usage: remote-print [--plain] HOST[:PORT] QUEUE USER FILE TITLE" << std::endl;
        return 2;
    }
    std::string host = argv[first];
    int port = 631;
    if (const size_t colon = host.rfind(':'); colon != std::string::npos && host.find(':') == colon) {
        port = std::atoi(host.c_str() + colon + 1);
        host.resize(colon);
    }
    const char* queue = argv[first + 1];
    const char* user = argv[first + 2];
    const char* file = argv[first + 3];
    const char* title = argv[first + 4];

    Credentials credentials;
    std::string line;
    if (std::getline(std::cin, line))
        credentials.password = line;
    cupsSetUser(user);
    cupsSetEncryption(encryption);
    cupsSetPasswordCB2(givePassword, &credentials);

    http_t* http = httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, encryption, 1, 30000, nullptr);
    if (!http) {
        std::cerr << "no connection to " << host << ':' << port << ": " << cupsLastErrorString() << std::endl;
        return 1;
    }
    const int job = cupsPrintFile2(http, queue, file, title, 0, nullptr);
    if (job <= 0) {
        std::cerr << "refused: " << ippErrorString(cupsLastError()) << " " << cupsLastErrorString() << std::endl;
        httpClose(http);
        return 1;
    }
    std::cout << "job " << job << std::endl;
    httpClose(http);
    return 0;
}
