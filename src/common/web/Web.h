#pragma once

#include <QString>

// Downloads over HTTP and HTTPS. Both follow redirects (never from https to
// http), give up when no data has arrived for `timeoutMs` milliseconds (0:
// 30 seconds), let pending events run while they wait, and answer 0 or an
// error number: 53 the server has no such page, 68 the server could not be
// reached or stopped answering, 57 any other failed transfer or status
// other than 2xx, 52 an address that is not http or https, 6 an answer
// larger than the limit a download was given, or the number of a failure to
// write the local file. The network layer holds at most 1 MiB of an answer
// at a time.

// The answer page as text (UTF-8 when it is valid UTF-8, else code page 932).
int WWW_GET(const QString& address, QString& page, int timeoutMs = 0);
// Downloads into a temporary file beside `localPath`, which takes that name
// only when the whole answer arrived with a 2xx status; otherwise the path
// keeps what it held before. With a `sizeLimit` above 0, an answer that
// announces or brings more bytes than that is abandoned as soon as it does.
int WWW_FILE(const QString& address, const QString& localPath, int timeoutMs = 0, qint64 sizeLimit = 0);
