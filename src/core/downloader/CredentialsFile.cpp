#include "downloader/CredentialsFile.h"

#include "downloader/DownloaderQueries.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace brivantor {

TCredentialsFile::~TCredentialsFile() {
    Remove();
}

QString TCredentialsFile::ShellQuoted(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\"'\"'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool TCredentialsFile::Write(const QString& tempFolder, const TUserPass& pass, QString& errorText) {
    Remove();
    if (!pass.isSet())
        return true;
    QDir().mkpath(tempFolder);
    const QString path =
        QDir(tempFolder)
            .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".conf"));
    QFile file(path);
    // Created with owner-only permissions, so the password is never readable by others, not
    // even for a moment.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        errorText = QStringLiteral("Cannot write credentials file: ") + file.errorString();
        return false;
    }
    FPath = path;
    const QString text = QStringLiteral("--username ") + ShellQuoted(pass.UserName) +
                         QStringLiteral("\n--password ") + ShellQuoted(pass.Password) +
                         QLatin1Char('\n');
    if (file.write(text.toUtf8()) < 0 || !file.flush()) {
        errorText = QStringLiteral("Cannot write credentials file: ") + file.errorString();
        file.close();
        Remove();
        return false;
    }
    return true;
}

void TCredentialsFile::Remove() {
    if (FPath.isEmpty())
        return;
    QFile::remove(FPath);
    FPath.clear();
}

QString TCredentialsFile::Fragment() const {
    return TDownloaderQueries::Credentials(FPath);
}

} // namespace brivantor
