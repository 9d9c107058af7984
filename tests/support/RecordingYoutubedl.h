#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brivantor::test {

// A stand-in `youtube-dl` that writes the arguments of every call it gets, one argument a line,
// to a file of its own in its record folder, then runs the real one (brivantor-ytdl) with them.
// Put `binFolder()` first on PATH, or hand `program()` to the code under test, to see exactly
// what the downloader gives the tool.
class TRecordingYoutubedl {
public:
    // Writes the stand-in into `folder`/bin and keeps the records in `folder`/calls.
    explicit TRecordingYoutubedl(const QString& folder);

    QString program() const;
    QString binFolder() const;
    // Every call so far, as its arguments (one line each; an argument holding a line break
    // shows as more than one).
    QList<QStringList> calls() const;

private:
    QString FFolder;
};

} // namespace brivantor::test
