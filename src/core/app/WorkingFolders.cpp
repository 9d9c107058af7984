/*
 * Computes the per-user folders from roots taken from the environment. fromSystem reads the roots,
 * and build appends the application title to each root, ending every folder with "/".
 */
#include "app/WorkingFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace brivantor {

namespace {

QString environmentFolder(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    // An unset or relative variable falls back, so TMPDIR="tmp" gives "/tmp".
    return QDir::isAbsolutePath(value) ? value : fallback;
}

} // namespace

TFolderRoots TFolderRoots::fromSystem() {
    TFolderRoots roots;
    roots.dataHome =
        environmentFolder("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    roots.tempRoot = environmentFolder("TMPDIR", QStringLiteral("/tmp"));
    roots.documentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When no documents location can be determined, "Documents" under the home folder is used.
    if (roots.documentsDir.isEmpty())
        roots.documentsDir = QDir::homePath() + QStringLiteral("/Documents");
    return roots;
}

QString IncludeBackslash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

TWorkingFolders TWorkingFolders::build(const QString& applicationTitle, const TFolderRoots& roots) {
    TWorkingFolders folders;
    // With dataHome "/home/u/.local/share" and title "App" this gives "/home/u/.local/share/App/",
    // and the log folder becomes "/home/u/.local/share/App/logs/".
    folders.FAppDataFolder = IncludeBackslash(roots.dataHome) + applicationTitle + QLatin1Char('/');
    folders.FLogFolder = folders.FAppDataFolder + QStringLiteral("logs/");
    folders.FTempFolder = IncludeBackslash(roots.tempRoot) + applicationTitle + QLatin1Char('/');
    folders.FMyDocFolder =
        IncludeBackslash(roots.documentsDir) + applicationTitle + QLatin1Char('/');
    return folders;
}

} // namespace brivantor
