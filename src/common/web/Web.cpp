/*
 * Runs HTTP GETs on a QNetworkAccessManager while letting events run in short slices, and hands
 * the body to a callback as it arrives. WWW_GET gathers the bytes in memory and decodes them once
 * the transfer answers 0. WWW_FILE writes them to a QSaveFile and commits it only after a transfer
 * that answered 0. Qt's reply errors, HTTP statuses and local write failures are all folded into
 * the program's error numbers.
 */
#include "common/web/Web.h"

#include "common/ErrorNumbers.h"
#include "common/Wait.h"
#include "platform/CodePage932.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

#include <cerrno>
#include <functional>

namespace {

constexpr int kDefaultTimeoutMs = 30000;
// What the network layer holds for us before it stops reading the socket.
constexpr qint64 kReadBufferBytes = 1 << 20;

// Failing to reach or keep the server maps to DeviceUnavailable, a missing page to FileNotFound,
// and every other reply error to DeviceIo.
int replyError(const QNetworkReply& reply)
{
    switch (reply.error()) {
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError:
        return Err::FileNotFound;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return Err::DeviceUnavailable;
    default:
        return Err::DeviceIo;
    }
}

bool successStatus(const QNetworkReply& reply)
{
    // A reply with no status yet gives 0 and so does not count as successful.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

// Runs one GET to its end. The body of a successful answer is handed to
// `take` as it arrives; `take` answers 0 or the number of a local failure,
// which abandons the transfer. A body of more than `sizeLimit` bytes (when
// above 0) is abandoned as an overflow as soon as its length is announced or
// that much has arrived.
int transfer(const QString& address, int timeoutMs, qint64 sizeLimit, const std::function<int(const QByteArray&)>& take)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return Err::BadFileName;
    if (!QCoreApplication::instance())
        return Err::DeviceUnavailable; // nothing would run the transfer
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs);

    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    // A capped buffer leaves data in the socket while the loop is between slices, so a fast answer
    // is not held whole in memory before drain takes it.
    reply->setReadBufferSize(kReadBufferBytes);
    int localError = 0;
    qint64 received = 0;
    // localError is set before abort(), so the caller gets this number rather than the
    // cancellation error that abort() leaves on the reply.
    const auto fail = [&](int number) {
        localError = number;
        reply->abort();
    };
    const auto checkAnnounced = [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Only a successful answer is checked, so a large error page is not reported as an
        // overflow. Without a length header, only drain's running count applies.
        if (sizeLimit > 0 && localError == 0 && successStatus(*reply) && length.isValid()
            && length.toLongLong() > sizeLimit)
            fail(Err::Overflow);
    };
    const auto drain = [&] {
        if (!reply->isOpen())
            return;
        const QByteArray bytes = reply->readAll();
        // The bytes are read even when they are ignored, so an error body does not fill the capped
        // buffer and stall the reply.
        if (localError != 0 || !successStatus(*reply))
            return;
        received += bytes.size();
        // With sizeLimit 100, parts of 60 and 50 bytes bring received to 110, and the transfer is
        // abandoned before the second part reaches `take`.
        if (sizeLimit > 0 && received > sizeLimit)
            fail(Err::Overflow);
        else if (const int number = take(bytes); number != 0)
            fail(number);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, checkAnnounced);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, drain);
    // waitSlice lets events run, and that is where the signals above deliver their data.
    while (!reply->isFinished())
        waitSlice();
    // A last drain takes bytes that arrived after the final readyRead was handled.
    drain();

    if (localError != 0)
        return localError;
    if (reply->error() != QNetworkReply::NoError)
        return replyError(*reply);
    // A reply with no network error but a status outside 2xx, such as 304, counts as a failed
    // transfer.
    return successStatus(*reply) ? 0 : Err::DeviceIo;
}

QString pageText(const QByteArray& bytes)
{
    return Cp932::decodeUnlessUtf8(bytes);
}

int fileError(int fallback)
{
    const int number = errFromErrno(errno);
    return number ? number : fallback;
}

} // namespace

int WWW_GET(const QString& address, QString& page, int timeoutMs)
{
    QByteArray bytes;
    // A sizeLimit of 0 means no limit, so a page of any size is gathered in memory.
    const int number = transfer(address, timeoutMs, 0, [&bytes](const QByteArray& part) {
        bytes += part;
        return 0;
    });
    if (number == 0)
        page = pageText(bytes);
    return number;
}

int WWW_FILE(const QString& address, const QString& localPath, int timeoutMs, qint64 sizeLimit)
{
    QSaveFile file(localPath);
    // errno is cleared before each file operation so that an earlier value is not taken for this
    // failure; when errno maps to no number, the fallback is answered.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fileError(Err::PathNotFound);
    const int number = transfer(address, timeoutMs, sizeLimit, [&file](const QByteArray& part) {
        errno = 0;
        // A short write counts as a failure, answered as DiskFull when errno gives no number.
        return file.write(part) == part.size() ? 0 : fileError(Err::DiskFull);
    });
    if (number != 0)
        return number; // the unfinished temporary file goes with `file`
    errno = 0;
    return file.commit() ? 0 : fileError(Err::DeviceIo);
}
