#pragma once

#include <QObject>
#include <QString>

namespace brivantor {

class TConsoleProcess;

// "Update video downloader": runs the downloader tool with "-U" in the background and hands
// back what it said. A packaged yt-dlp refuses to update itself and names the package manager
// instead; that answer is the result the user needs to see.
class TDownloaderUpdate : public QObject {
    Q_OBJECT
public:
    explicit TDownloaderUpdate(QObject* parent = nullptr);

    // Starts the update and returns at once; false, with `finished` already sent carrying the
    // reason, when the tool cannot be started or an update is still running.
    bool Start(const QString& downloaderPath);
    bool running() const;

Q_SIGNALS:
    // The tool's output, or why it could not run; `failed` when it could not run, ended with a
    // non-zero exit code or reported an error (a packaged yt-dlp refusing to update itself).
    void finished(const QString& answer, bool failed);

private:
    TConsoleProcess* FProcess = nullptr;
};

} // namespace brivantor
