#pragma once

#include "run/EncodeJob.h"
#include "run/EncoderStatus.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace brivantor {

class TConsoleProcess;
class TProgressList;

// A job that did not end as it should: its tool could not be started, or it ended with a
// non-zero exit code (which includes a crash).
struct TJobFailure {
    TEncodeJob Job;
    bool NotStarted = false;
    int ExitCode = 0;
    QString Reason;
    // The tool's error lines (see `TMyProcess::ErrorLines`), or why it could not be started.
    QString LastLine;
};

// Runs a list of encode jobs strictly one after another in one hidden console process. Each
// started job gets a row in the progress list; the row's percentage follows the tool's console
// output (every fifth output event is sampled) and never goes down. The next job is started from
// the end of the previous one.
//
// A job marked `RunOnlyAfterSuccess` is passed over (logged, and counted as ended) when an earlier
// job of the same source failed; every other job runs whatever happened before it.
//
// A tool that cannot be started is reported in the main log with its name; that job and every
// job after it are marked "Failed" and counted in `FailedCount`, so the batch can still finish.
class TMyProcess : public QObject {
    Q_OBJECT
public:
    static constexpr int SampleEvery = 5;
    static constexpr int MaxErrorLines = 5;

    // What a tool said about its failure: the last lines of its console output that are not
    // progress, end summary, stream listings or stream map, in order and joined by line breaks
    // (see the definition). Its last line when there are none.
    static QString ErrorLines(const QStringList& lines);

    explicit TMyProcess(TProgressList* progressList = nullptr, QObject* parent = nullptr);
    ~TMyProcess() override;

    // The jobs, in run order; the caller appends them before `Start`.
    QList<TEncodeJob>& EncodeJobs() { return FEncodeJobs; }
    const QList<TEncodeJob>& EncodeJobs() const { return FEncodeJobs; }

    // Starts the next job (the first after `ResetValues`). Returns at once.
    void Start();
    // Kills the running tool; its row then shows "Stopped" and the remaining jobs are abandoned.
    void Stop();
    // Prepares the runner for a new batch. The status is kept.
    void ResetValues();
    // Every line the current (or last) tool printed.
    QStringList GetConsoleOutput() const;

    // The most recent sampled output line, trimmed; or one of the diagnostics "not 0", "0 cmd",
    // "encoder" after a `Start` that did nothing.
    QString ConsoleOutput() const { return FConsoleOutput; }
    TEncoderStatus EncoderStatus() const { return FEncoderStatus; }
    // Jobs finished normally (the index of the running or next job).
    int FilesDone() const { return FCommandIndex; }
    // Process id of the running tool, 0 when none runs.
    qint64 ProcessID() const;
    QString CurrentFile() const;
    TProcessType CurrentProcessType() const;
    // The running job's own duration, which the FFmpeg percentage is measured against.
    int CurrentDuration() const;
    QString Info() const;
    int CommandCount() const { return static_cast<int>(FEncodeJobs.size()); }
    QString ExeName() const;
    int FileIndex() const;

    // Jobs abandoned because their tool, or the tool of an earlier job, could not be started.
    int FailedCount() const { return FNotStarted; }
    // True when every job either finished or was abandoned for a failed start.
    bool AllJobsEnded() const { return FilesDone() + FailedCount() >= CommandCount(); }
    // Jobs that could not be started or ended with a non-zero exit code, in the order seen.
    const QList<TJobFailure>& Failures() const { return FFailures; }
    bool StoppedByUser() const { return FStoppedByUser; }
    // The last console line of the last job of the source at `fileListIndex` that ended (why
    // it could not start, for a job abandoned); empty when none of its jobs ended here.
    QString LastLineOf(int fileListIndex) const { return FLastLines.value(fileListIndex); }
    // Row of the running job in the progress list, -1 when none.
    int CurrentRow() const { return FItem; }
    // Whether a stopped job's output is deleted ("Delete unfinished files").
    void setDeleteUnfinished(bool on) { FDeleteUnfinished = on; }
    bool deleteUnfinished() const { return FDeleteUnfinished; }
    // Whether a job whose tool cannot be started ends alone, as a failed job that counts as
    // ended, and the runner goes on with the next job (a DVD batch). Off by default: the job and
    // every job after it are abandoned.
    void setGoOnAfterFailedStart(bool on) { FGoOnAfterFailedStart = on; }
    // Jobs that ended because their tool could not be started (with `setGoOnAfterFailedStart`).
    int StartFailures() const { return FStartFailures; }
    // Blocks, running the event loop, until the running tool has ended and been handled.
    bool waitForFinished(int timeoutMs);

    // The percentage a job of kind `type` shows for its tool's console line `line`; FFmpeg's is
    // measured against `duration` seconds. 0 where nothing can be read (and for the kinds
    // without a progress reading).
    static int ProgressOf(TProcessType type, const QString& line, int duration);

    // The name of a job's tool for messages: the program's file name.
    static QString ToolName(const TEncodeJob& job);
    // Deletes an unfinished output and says so on the main log, or says why it could not.
    static void RemoveUnfinishedFile(const QString& path);

Q_SIGNALS:
    // A job ended normally (whatever its exit code); the batch advances by one.
    void jobEnded();
    // `count` jobs were abandoned because a tool could not be started.
    void jobsFailed(int count);
    // A job's tool was started.
    void jobStarted(int row);
    // A job failed (its row shows "Failed"): its tool's last console line, or why it could not
    // be started.
    void jobFailed(const brivantor::TEncodeJob& job, const QString& lastLine);
    // Every line of the running tool's output, unsampled.
    void lineReceived(const QString& text);
    // The running job's tool ended, before the runner moves on: `CurrentFile()`, `FileIndex()`
    // and `StoppedByUser()` still describe the ended job.
    void jobExited(int exitCode);

private:
    bool hasCurrentJob() const { return FCommandIndex >= 0 && FCommandIndex < CommandCount(); }
    const TEncodeJob& currentJob() const { return FEncodeJobs.at(FCommandIndex); }
    bool RunCurrentJob();
    void RunNextRunnableJob();
    void FailStart(const QString& reason);
    void FailCurrentJob(const QString& reason);
    bool EarlierJobFailed(const TEncodeJob& job) const;
    void AddCurrentRow();
    void FailRemainingJobs(const QString& reason);
    void ProcessRead(const QString& text);
    void ProcessTerminate(int exitCode);
    void EndStoppedJob();
    void EndFinishedJob(int exitCode);
    void DeleteUnfinishedFile(const TEncodeJob& job);
    void DeleteFailedOutput(const TEncodeJob& job);
    bool IsSourceOfAnyJob(const QString& path) const;
    int CurrentProgress() const;
    QString LastConsoleLine() const;
    void SetRow(int row, const QString& state, const QString& percentage, int image);

    TConsoleProcess* FProcess = nullptr;
    TProgressList* FProgressList = nullptr;
    QList<TEncodeJob> FEncodeJobs;
    int FCommandIndex = 0;
    QString FConsoleOutput;
    TEncoderStatus FEncoderStatus = TEncoderStatus::esStopped;
    bool FStoppedByUser = false;
    int FItem = -1;
    int FTerminateCounter = 0;
    int FNotStarted = 0;
    QList<TJobFailure> FFailures;
    QHash<int, QString> FLastLines;
    bool FDeleteUnfinished = true;
    bool FGoOnAfterFailedStart = false;
    int FStartFailures = 0;
    // `ResetValues` forgets the last tool's lines until the next one runs.
    bool FOutputForgotten = false;
};

} // namespace brivantor
