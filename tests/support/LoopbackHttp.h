#pragma once

// An HTTP server for download tests, on the loopback address.

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <memory>

// A complete HTTP answer with the status line, body and extra header lines.
inline QByteArray httpAnswer(const QByteArray& status, const QByteArray& body, const QByteArray& headers = {})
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

    // A path answered with `size` bytes, written as the client takes them,
    // with or without their length announced; `sent` counts the bytes of
    // each path that left the server.
    struct Stream {
        qint64 size = 0;
        bool announced = false;
    };
    QMap<QByteArray, Stream> streams;
    QMap<QByteArray, qint64> sent;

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
        if (streams.contains(path)) {
            stream(socket, path, streams.value(path));
            return;
        }
        socket->write(answers.value(path, httpAnswer("404 Not Found", "no such page")));
        socket->disconnectFromHost();
    }

    void stream(QTcpSocket* socket, const QByteArray& path, const Stream& answer)
    {
        const QByteArray length
            = answer.announced ? "Content-Length: " + QByteArray::number(answer.size) + "\r\n" : QByteArray();
        socket->write("HTTP/1.1 200 OK\r\n" + length + "Connection: close\r\n\r\n");
        auto left = std::make_shared<qint64>(answer.size);
        const auto feed = [this, socket, path, left] {
            while (*left > 0 && socket->bytesToWrite() < 4 * kChunk) {
                const qint64 piece = std::min(kChunk, *left);
                socket->write(QByteArray(piece, 'x'));
                *left -= piece;
                sent[path] += piece;
            }
            if (*left == 0 && socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feed);
        feed();
    }

    static constexpr qint64 kChunk = 64 * 1024;

    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> pending_;
};
