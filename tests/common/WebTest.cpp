#include "common/web/Web.h"

#include "platform/CodePage932.h"
#include "support/TestRuntime.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

QByteArray answer(const QByteArray& status, const QByteArray& body, const QByteArray& headers = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n"
        + headers + "\r\n" + body;
}

// An HTTP server on the loopback address that answers each path with a
// fixed response and then closes the connection; unknown paths get 404.
// It runs on the events that the downloads let run while they wait.
class LoopbackHttp {
public:
    LoopbackHttp()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }

    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

    QMap<QByteArray, QByteArray> answers;

private:
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { respond(socket); });
        }
    }

    void respond(QTcpSocket* socket)
    {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        pending_.remove(socket);
        if (path == "/silent")
            return; // never answers
        socket->write(answers.value(path, answer("404 Not Found", "no such page")));
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> pending_;
};

class WebTest : public TestRuntime {
protected:
    WebTest()
    {
        for (int i = 0; i < 300000; ++i)
            payload += char(i * 7 % 251);
        http.answers["/page"] = answer("200 OK", "<HTML><BODY>9.54.0</BODY></HTML>", "Content-Type: text/html\r\n");
        http.answers["/sjis"] = answer("200 OK", Cp932::encode(QStringLiteral("<BODY>更新あり</BODY>")));
        http.answers["/moved"] = answer("302 Found", {}, "Location: /gs.bin\r\n");
        http.answers["/gs.bin"] = answer("200 OK", payload, "Content-Type: application/octet-stream\r\n");
        http.answers["/broken"] = answer("500 Internal Server Error", "oops");
        http.answers["/cut"] = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\nonly the start";
    }

    QStringList folderEntries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    LoopbackHttp http;
    QByteArray payload;
};

} // namespace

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

TEST_F(WebTest, FileFollowsRedirectsAndArrivesWhole)
{
    const QString target = path("gs.bin");
    EXPECT_EQ(WWW_FILE(http.url(QStringLiteral("/moved")), target, 100000), 0);
    EXPECT_EQ(readFile(target), payload);
    EXPECT_EQ(folderEntries(), QStringList { QStringLiteral("gs.bin") });
}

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
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/page").arg(closed.serverPort());
    closed.close();

    QString page;
    EXPECT_EQ(WWW_GET(refused, page), 68);
    EXPECT_EQ(WWW_FILE(http.url(QStringLiteral("/silent")), path("late.bin"), 300), 68);
    EXPECT_TRUE(folderEntries().isEmpty());
}
