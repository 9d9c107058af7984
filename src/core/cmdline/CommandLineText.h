#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

// Small text helpers shared by the command-line builders.
class TCommandLineText {
public:
    // A number as the lines carry it: the shortest decimal form (at most 15 significant digits,
    // no trailing zeros, no exponent for ordinary values) with a point as decimal separator,
    // whatever the locale. 0 gives "0", 1.5 gives "1.5", 0.33 gives "0.33".
    static QString Number(long double value);
    // The file name of a path (everything after the last "/").
    static QString FileName(const QString& path);
    // The folder of a path, without a trailing "/" (the root stays "/"); empty without a folder.
    static QString FolderOf(const QString& path);
    // The extension of a path's file name with its dot, or empty (".hidden" counts as one).
    static QString Extension(const QString& path);
    // The path with the extension of its file name replaced by `extension` (added when the name
    // has none).
    static QString ChangeFileExt(const QString& path, const QString& extension);
    // `folder` and `name` joined with one "/"; a folder that already ends in "/" gets no second
    // one, an empty folder gives `name` alone.
    static QString Join(const QString& folder, const QString& name);
    // FFmpeg's and MEncoder's pass-log prefix: the application data folder followed by the
    // source's file name with the extension ".log".
    static QString PassLogFile(const QString& appDataFolder, const QString& sourcePath);
    // A path in double quotes, as every line writes paths.
    static QString Quoted(const QString& path);
    // True when every path can stand in double quotes on an argument line; otherwise false with
    // `errorText` naming the first path that cannot.
    static bool CanCarryPaths(const QStringList& paths, QString& errorText);
};

} // namespace brivantor
