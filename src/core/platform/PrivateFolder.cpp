#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace brivantor {

bool TPrivateFolder::Ensure(const QString& folder) {
    const QString cleaned = QDir::cleanPath(folder);
    const QByteArray path = QFile::encodeName(cleaned);
    if (::mkdir(path.constData(), 0700) != 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(cleaned).absolutePath());
        ::mkdir(path.constData(), 0700);
    }
    // Whatever made it, it is checked as it stands now: lstat does not follow a link.
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod(path.constData(), 0700) == 0;
}

QString TPrivateFolder::EnsureOwn(const QString& folder) {
    if (Ensure(folder))
        return folder;
    QString own = QDir::cleanPath(folder) + QLatin1Char('-') + QString::number(::geteuid());
    own += QLatin1Char('/');
    return Ensure(own) ? own : QString();
}

} // namespace brivantor
