/*
 * Writes a download tool's credentials to an owner-only config file and deletes it again. Write
 * first removes any earlier file, then creates a new one exclusively, keeps its path in FPath and
 * writes the quoted user name and password. Remove and the destructor delete whatever FPath names
 * and clear it, and Fragment turns that path into the query fragment.
 */
#include "downloader/CredentialsFile.h"

#include "downloader/DownloaderQueries.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace brivantor {

TCredentialsFile::~TCredentialsFile() {
    Remove();
}

// Each single quote ends the quoted word, adds a double-quoted quote and reopens it, so "it's"
// becomes 'it'"'"'s'.
QString TCredentialsFile::ShellQuoted(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\"'\"'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool TCredentialsFile::Write(const QString& tempFolder, const TUserPass& pass, QString& errorText) {
    // A second Write first deletes the file of the first, so one object holds at most one file.
    Remove();
    if (!pass.isSet())
        return true;
    if (!TPrivateFolder::Verify(tempFolder)) {
        errorText = QStringLiteral("Cannot write credentials file: ") + tempFolder +
                    QStringLiteral(" is not this user's private folder");
        return false;
    }
    const QString path = QDir(tempFolder)
                             .filePath(TPrivateFolder::ProcessFileName(QLatin1String(FileKind),
                                                                       QLatin1String(FileSuffix)));
    // Created with owner-only permissions, so the password is never readable by others, not
    // even for a moment; a name already there (even a link) is never opened.
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        errorText = QStringLiteral("Cannot write credentials file: ") +
                    QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The path is kept as soon as the file exists, so the failure branch's Remove deletes a
    // half-written file too.
    FPath = path;
    QFile file;
    const QString text = QStringLiteral("--username ") + ShellQuoted(pass.UserName) +
                         QStringLiteral("\n--password ") + ShellQuoted(pass.Password) +
                         QLatin1Char('\n');
    const bool written =
        file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) &&
        file.write(text.toUtf8()) >= 0 && file.flush();
    if (!written) {
        errorText = QStringLiteral("Cannot write credentials file: ") + file.errorString();
        // QFile closes the descriptor only once it has taken it (AutoCloseHandle), so a failed
        // open must close it here.
        if (!file.isOpen())
            ::close(descriptor);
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
