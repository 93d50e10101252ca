#pragma once

#include <QString>

// The download servers the settings name: KRV_GS_SERVERS holds the base
// addresses of server 0 and server 1, a blank between them. Server 0 is also
// the program's home: its support pages and its updates.

inline constexpr int kDownloadServers = 2;

// Server 0 or 1 as an address starting with "http" and ending with "/" (an
// address given without a scheme gets "https://"); "" for any other index or
// a server not configured.
QString Download_Server(int index);
