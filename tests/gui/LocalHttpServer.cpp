/*
 * Serves one fixed body at one path over HTTP on 127.0.0.1. The constructor listens on a port the
 * system picks and routes each new socket's readyRead to Answer, while url builds links on that
 * port. Answer records the requested path, replies 200 with the body or 404 with a short text, and
 * then closes the connection.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

namespace brivantor::test {

TLocalHttpServer::TLocalHttpServer(const QString& filePath, const QByteArray& body)
    : FFilePath(filePath), FBody(body) {
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString TLocalHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void TLocalHttpServer::Answer(QTcpSocket* socket) {
    // The answered property makes each socket get one reply, at its first full request line, even
    // when more data arrives.
    if (!socket->canReadLine() || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
    const QString path = QString::fromUtf8(requestLine.value(1));
    FRequests << path;
    const bool found = path == FFilePath;
    const QByteArray body = found ? FBody : QByteArray("not here");
    socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                  QByteArray("Content-Type: text/plain\r\nContent-Length: ") +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

} // namespace brivantor::test
