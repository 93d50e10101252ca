/*
 * Exercises WWW_GET and WWW_FILE against a LoopbackHttp server whose canned answers and streams
 * are keyed by request path. The fixture fills those answers before each test, and TestServices
 * supplies the temporary folder along with path, readFile and writeFile. Each call returns 0 on
 * success or a fixed number for each kind of failure. The tests check that text is decoded,
 * redirects are followed, failed downloads leave no file and keep an old one, and size limits stop
 * reading early.
 */
#include "common/web/Web.h"

#include "platform/CodePage932.h"
#include "support/LoopbackHttp.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

namespace {

class WebTest : public TestServices {
protected:
    WebTest()
    {
        // 300000 varied bytes (i*7 mod 251, repeating every 251 bytes), so a dropped or misplaced
        // chunk shows up when the file is compared byte for byte.
        for (int i = 0; i < 300000; ++i)
            payload += char(i * 7 % 251);
        http.answers["/page"] = httpAnswer("200 OK", "<HTML><BODY>9.54.0</BODY></HTML>", "Content-Type: text/html\r\n");
        http.answers["/sjis"] = httpAnswer("200 OK", Cp932::encode(QStringLiteral("<BODY>更新あり</BODY>")));
        http.answers["/moved"] = httpAnswer("302 Found", {}, "Location: /gs.bin\r\n");
        http.answers["/gs.bin"] = httpAnswer("200 OK", payload, "Content-Type: application/octet-stream\r\n");
        http.answers["/broken"] = httpAnswer("500 Internal Server Error", "oops");
        // A raw response that promises 100000 bytes but sends a 14-byte body and then closes, so
        // the client sees a cut-short transfer.
        http.answers["/cut"] = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\nonly the start";
    }

    // Lists only plain files, so any temporary file a download left behind would also show.
    QStringList folderEntries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    LoopbackHttp http;
    QByteArray payload;
};

} // namespace

// Both calls return 0; the /sjis body is sent as code page 932 bytes and must come back as the
// same Japanese text.
TEST_F(WebTest, GetGivesThePageText)
{
    struct Case {
        QString path;
        QString page;
    };
    const Case cases[] = {
        { QStringLiteral("/page"), QStringLiteral("<HTML><BODY>9.54.0</BODY></HTML>") },
        { QStringLiteral("/sjis"), QStringLiteral("<BODY>更新あり</BODY>") },
    };
    for (const Case& c : cases) {
        QString page;
        EXPECT_EQ(WWW_GET(http.url(c.path), page), 0);
        EXPECT_EQ(page, c.page);
    }
}

// A path with no canned answer, a 500 answer and an ftp address each give their own number, and in
// every case page keeps its earlier contents.
TEST_F(WebTest, GetFailuresLeaveThePageAlone)
{
    struct Case {
        QString address;
        int number;
    };
    const Case cases[] = {
        { http.url(QStringLiteral("/missing")), 53 },
        { http.url(QStringLiteral("/broken")), 57 },
        { QStringLiteral("ftp://127.0.0.1/page"), 52 },
    };
    for (const Case& c : cases) {
        QString page = QStringLiteral("before");
        EXPECT_EQ(WWW_GET(c.address, page), c.number) << c.address.toStdString();
        EXPECT_EQ(page, QStringLiteral("before"));
    }
}

// The /moved answer redirects to /gs.bin; the saved file must equal the payload and be the only
// file in the folder.
TEST_F(WebTest, FileFollowsRedirectsAndArrivesWhole)
{
    const QString target = path("gs.bin");
    EXPECT_EQ(WWW_FILE(http.url(QStringLiteral("/moved")), target, 100000), 0);
    EXPECT_EQ(readFile(target), payload);
    EXPECT_EQ(folderEntries(), QStringList { QStringLiteral("gs.bin") });
}

// Every failure leaves the folder empty. An existing file hit by the /cut failure keeps its
// content, so the download must not overwrite the target until it has arrived whole.
TEST_F(WebTest, FailedDownloadLeavesNoFileAndKeepsAnOldOne)
{
    struct Case {
        QString path;
        int number;
    };
    const Case cases[] = {
        { QStringLiteral("/missing"), 53 },
        { QStringLiteral("/broken"), 57 },
        { QStringLiteral("/cut"), 68 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WWW_FILE(http.url(c.path), path("new.bin")), c.number) << c.path.toStdString();
        EXPECT_TRUE(folderEntries().isEmpty()) << c.path.toStdString();
    }

    const QString old = writeFile(QStringLiteral("old.bin"), "old content");
    EXPECT_EQ(WWW_FILE(http.url(QStringLiteral("/cut")), old), 68);
    EXPECT_EQ(readFile(old), QByteArray("old content"));
    EXPECT_EQ(folderEntries(), QStringList { QStringLiteral("old.bin") });
}

TEST_F(WebTest, UnreachableOrSilentServerGivesUp)
{
    // Listening and then closing gives a local port that no one listens on, so the connection is
    // refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/page").arg(closed.serverPort());
    closed.close();

    QString page;
    EXPECT_EQ(WWW_GET(refused, page), 68);
    EXPECT_EQ(WWW_FILE(http.url(QStringLiteral("/silent")), path("late.bin"), 300), 68);
    EXPECT_TRUE(folderEntries().isEmpty());
}

// The /endless and /announced streams offer 1 GiB, with or without a length; with a 1 MiB limit
// WWW_FILE returns 6 and leaves no file. A body of exactly the limit still succeeds, so the limit
// itself is allowed.
TEST_F(WebTest, FileStopsAtItsSizeLimit)
{
    constexpr qint64 limit = 1 << 20;
    constexpr qint64 offered = qint64(1) << 30;
    // The socket buffers on both sides and the network layer's own buffer.
    constexpr qint64 slack = 32 << 20;
    struct Case {
        QByteArray path;
        bool announced;
    };
    const Case cases[] = { { "/endless", false }, { "/announced", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.constData());
        // Each stream is given as the total bytes to send and whether the length is announced up
        // front.
        http.streams[c.path] = { offered, c.announced };
        EXPECT_EQ(WWW_FILE(http.url(QString::fromLatin1(c.path)), path("big.bin"), 0, limit), 6);
        EXPECT_TRUE(folderEntries().isEmpty());
        // http.sent counts the bytes the server wrote for a path; staying under limit + slack
        // shows the client stopped reading instead of draining the gigabyte.
        EXPECT_LT(http.sent.value(c.path), limit + slack);
    }

    http.streams["/exact"] = { limit, false };
    EXPECT_EQ(WWW_FILE(http.url(QStringLiteral("/exact")), path("exact.bin"), 0, limit), 0);
    EXPECT_EQ(QFileInfo(path("exact.bin")).size(), limit);
}
