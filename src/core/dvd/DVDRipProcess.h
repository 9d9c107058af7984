#pragma once

#include "dvd/DVDJob.h"
#include "run/EncoderStatus.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

namespace brivantor {

class TDVDJobList;
class TMyProcess;
struct TEncodeJob;

// The DVD runner: the commands of every listed job run strictly one after another on a
// `TMyProcess` (the converter's runner), and each command reports to its job's row of the DVD
// jobs list: "0" with the image "running" when it starts, the percentage its kind's parser reads
// from every fifth output line (never going down), then "100" and "finished", "Stopped", or
// "Failed" when its tool exits with an error or cannot be started. A failed command fails its
// job: the job's later commands, which work on its output, are passed over, and the runner
// goes on with the next job. A stopped or failed job leaves none of the files it writes.
class TDVDRipProcess : public QObject {
    Q_OBJECT
public:
    static constexpr int SampleEvery = 5;

    TDVDRipProcess(TMyProcess& runner, TDVDJobList& rows, QObject* parent = nullptr);

    // Appends the commands of `job`, reporting to `row`.
    void AddJob(const TDVDJob& job, int row);
    void Start();
    void Stop();
    void ResetValues();

    // Commands ended, whether they succeeded or not (the index of the running or next one).
    int FilesDone() const;
    int CommandCount() const;
    QString ConsoleOutput() const { return FConsoleOutput; }
    TEncoderStatus EncoderStatus() const;
    qint64 ProcessID() const;
    QString CurrentFile() const;
    // The running (or next) command's kind; `dvdmencoder` beyond the list.
    TDVDProcessType CurrentProcessType() const;
    QString Info() const;
    QString ExeName() const;
    const QStringList& CommandLines() const { return FCommandLines; }
    const QStringList& EncoderPaths() const { return FEncoderPaths; }
    const QStringList& FileNames() const { return FFileNames; }
    const QList<TDVDProcessType>& ProcessTypes() const { return FProcessTypes; }
    const QStringList& Infos() const { return FInfos; }
    const QStringList& OutputFiles() const { return FOutputFiles; }
    const QList<int>& ListItemIndexes() const { return FListItemIndexes; }
    // Every line the commands of this run printed so far, each command's lines closed by a line
    // of 45 "=".
    QStringList GetConsoleOutput() const;
    // The running command's percentage read from `ConsoleOutput` by its kind's parser; 0 for
    // FFmpeg and the renaming tool, and while nothing runs.
    int CurrentProgress() const;

    TMyProcess& runner() { return FRunner; }

Q_SIGNALS:
    // A command ended (any way); the step bar goes back to 0.
    void commandEnded();

private:
    void CommandStarted();
    void ProcessRead(const QString& text);
    void ProcessTerminate(int exitCode);
    void CommandFailed(const TEncodeJob& job);
    // Deletes every file the job of `row` wrote: a stopped or failed job leaves nothing under
    // the names it was given.
    void DeleteUnfinishedFiles(int row);
    int CurrentRow() const;

    TMyProcess& FRunner;
    TDVDJobList& FRows;
    QStringList FCommandLines;
    QStringList FEncoderPaths;
    QString FConsoleOutput;
    QStringList FFileNames;
    QList<TDVDProcessType> FProcessTypes;
    QStringList FInfos;
    QStringList FOutputFiles;
    int FTerminateCounter = 0;
    QList<int> FListItemIndexes;
    // The lines of the commands that ended.
    QStringList FEndedOutput;
    // The files each job writes, by row, until the job has ended well or been cleaned up.
    QHash<int, QStringList> FJobFiles;
};

} // namespace brivantor
