#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>

namespace brivantor::test {

// A tiny HTTP/1.1 server on 127.0.0.1 that answers every GET with one fixed file at one path
// (404 elsewhere) and records the paths asked for.
class TLocalHttpServer : public QTcpServer {
    Q_OBJECT
public:
    TLocalHttpServer(const QString& filePath, const QByteArray& body);

    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString& path) const;
    const QStringList& requests() const { return FRequests; }

private:
    void Answer(QTcpSocket* socket);

    QString FFilePath;
    QByteArray FBody;
    QStringList FRequests;
};

} // namespace brivantor::test
