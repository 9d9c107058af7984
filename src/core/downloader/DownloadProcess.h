#pragma once

#include "downloader/DownloadChain.h"

#include <QObject>
#include <QStringList>

namespace brivantor {

class TMyProcess;
struct TEncodeJob;

// One download runner: the steps of its entries run strictly one after another on a `TMyProcess`
// (the converter's runner), and each step's state is shown in its entry's frame: "Starting...",
// every raw output line with the download percentage it carries, then "Done" (100 %),
// "Error code: N" or "Stopped". The steps of an entry after a failed one are passed over.
class TDownloadProcess : public QObject {
    Q_OBJECT
public:
    explicit TDownloadProcess(TMyProcess& runner, QObject* parent = nullptr);

    // Appends one step of the entry `entryIndex`.
    void AddCommand(const TDownloadStep& step, int entryIndex, const QString& sourceFile);
    void Start();
    void Stop();
    void ResetValues();

    int FilesDone() const;
    int CommandCount() const;
    QStringList CommandLines() const;
    const QStringList& ProcessTypes() const { return FProcessTypes; }
    QStringList Infos() const;
    // The entry of the running (or next) step; 0 beyond the list.
    int FileIndex() const;
    QString ConsoleOutput() const { return FConsoleOutput; }
    QStringList GetConsoleOutput() const;
    qint64 ProcessID() const;
    TMyProcess& runner() { return FRunner; }
    const TMyProcess& runner() const { return FRunner; }

    // The percentage of a progress line, 0 for lines without one.
    static int DownloadPercent(const QString& line);

Q_SIGNALS:
    // Text and gauge of the frame of entry `entryIndex`.
    void stepState(int entryIndex, const QString& text, int percent);

private:
    void ShowStepState(const QString& text, int percent);
    void ProcessRead(const QString& text);
    void ProcessTerminate(int exitCode);
    void DeleteFailedConversion(const TEncodeJob& job);

    TMyProcess& FRunner;
    QStringList FProcessTypes;
    QString FConsoleOutput;
};

} // namespace brivantor
