#pragma once

#include <QString>

namespace brivantor {

// Where the per-user folders live on this machine; tests point them at temporary folders.
struct TFolderRoots {
    QString dataHome;     // $XDG_DATA_HOME, default ~/.local/share
    QString tempRoot;     // $TMPDIR, default /tmp
    QString documentsDir; // the XDG documents folder

    static TFolderRoots fromSystem();
};

// The program's working folders, each ending with "/". All are named after the application title.
struct TWorkingFolders {
    QString FAppDataFolder; // settings, pass logs, scripts
    QString FLogFolder;     // log files
    QString FTempFolder;    // thumbnails, list files, encoder logs and other temporary files
    QString FMyDocFolder;   // default output folder

    static TWorkingFolders build(const QString& applicationTitle, const TFolderRoots& roots);

    QString scriptFolder() const { return FAppDataFolder + QStringLiteral("Script/"); }
    QString positionFile() const { return FAppDataFolder + QStringLiteral("Pos.ini"); }
    QString settingsFile() const { return FAppDataFolder + QStringLiteral("Settings.ini"); }
};

// Returns the path unchanged when it ends with "/", otherwise with "/" appended.
QString IncludeBackslash(const QString& path);

} // namespace brivantor
