/*
 * Makes and checks per-user folders under a shared temporary folder with POSIX calls, judging each
 * folder by lstat so that a link or another user's folder is not taken. Ensure and Verify share
 * makeFolder and isOwnFolder; EnsureOwn falls back from the given name to one with the user id,
 * then to mkdtemp. ProcessFileName puts the pid into each name, which RemoveOrphans parses back to
 * delete files whose process is gone.
 */
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace brivantor {

namespace {

// Any mkdir error but ENOENT (EEXIST included) returns true, as callers check the folder
// afterwards; only a missing parent leads to mkpath and one more mkdir.
bool makeFolder(const QString& cleaned) {
    const QByteArray path = QFile::encodeName(cleaned);
    if (::mkdir(path.constData(), 0700) == 0 || errno != ENOENT)
        return true;
    QDir().mkpath(QFileInfo(cleaned).absolutePath());
    return ::mkdir(path.constData(), 0700) == 0;
}

// lstat does not follow a link, so a link in the folder's place is seen as what it is.
bool isOwnFolder(const QString& cleaned, struct stat& info) {
    return ::lstat(QFile::encodeName(cleaned).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

bool processAlive(qint64 pid) {
    // Signal 0 only probes; EPERM means a process with that id exists under another user, so it
    // counts as alive and its files stay.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

} // namespace

bool TPrivateFolder::Ensure(const QString& folder) {
    const QString cleaned = QDir::cleanPath(folder);
    makeFolder(cleaned);
    // Whatever made it, it is checked as it stands now.
    struct stat info {};
    if (!isOwnFolder(cleaned, info))
        return false;
    // Only group and other bits count: mode 0755 gives 055, so chmod narrows it to 0700.
    return (info.st_mode & 077) == 0 || ::chmod(QFile::encodeName(cleaned).constData(), 0700) == 0;
}

QString TPrivateFolder::EnsureOwn(const QString& folder) {
    if (Ensure(folder))
        return folder;
    // For "/tmp/app/" and uid 1000 this is "/tmp/app-1000", as cleanPath drops the trailing slash
    // first.
    const QString own = QDir::cleanPath(folder) + QLatin1Char('-') + QString::number(::geteuid());
    if (Ensure(own))
        return own + QLatin1Char('/');
    // Both names are someone else's: a name nobody can guess beforehand, made with mode 0700.
    QByteArray pattern = QFile::encodeName(own + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(pattern.data()) == nullptr)
        return QString();
    const QString made = QFile::decodeName(pattern);
    return Verify(made) ? made + QLatin1Char('/') : QString();
}

bool TPrivateFolder::Verify(const QString& folder) {
    const QString cleaned = QDir::cleanPath(folder);
    struct stat info {};
    // Only a missing folder is made again; any other lstat failure reaches isOwnFolder, which
    // refuses it.
    if (::lstat(QFile::encodeName(cleaned).constData(), &info) != 0 && errno == ENOENT)
        makeFolder(cleaned);
    if (!isOwnFolder(cleaned, info) || (info.st_mode & 022) != 0)
        return false;
    // Nobody else could have put anything into it; others only lose the right to look in.
    return (info.st_mode & 077) == 0 || ::chmod(QFile::encodeName(cleaned).constData(), 0700) == 0;
}

QString TPrivateFolder::ProcessFileName(const QString& kind, const QString& suffix) {
    return kind + QLatin1Char('-') + QString::number(::getpid()) + QLatin1Char('-') +
           QUuid::createUuid().toString(QUuid::WithoutBraces) + suffix;
}

int TPrivateFolder::RemoveOrphans(const QString& folder) {
    // Matches names like "log-4242-<uuid>.txt": a lowercase kind, a pid of up to ten digits, the
    // lowercase UUID that ProcessFileName writes and a lowercase suffix.
    static const QRegularExpression name(
        QStringLiteral("^[a-z]+-([0-9]{1,10})-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-"
                       "[0-9a-f]{12}\\.[a-z]+$"));
    const QDir dir(folder);
    int removed = 0;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch() || processAlive(match.captured(1).toLongLong()))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(entry));
        struct stat info {};
        // Checked again without following links, so only this user's regular files are unlinked.
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid() && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace brivantor
