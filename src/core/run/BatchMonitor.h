#pragma once

#include "run/RunHost.h"
#include "run/RunSettings.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

namespace brivantor {

class TAppCore;
class TDesktopNotifier;
class TDoneSound;
class TMyProcess;
class TProgressList;
class TSessionControl;
class TSourceList;
class TUserPrompt;
struct TEncodeJob;
struct TJobFailure;
struct TFileDatePair;

// An expected output that failed the output test, why, and the last console line of the tool
// that last worked on its source.
struct TFailedOutput {
    QString Path;
    QString Reason;
    QString LastLine;
};

// What the end of a run found.
struct TRunReport {
    bool Completed = false;    // false when the run was stopped
    QStringList FailedOutputs; // expected outputs that are missing, empty, too short or unreliable
    QList<TFailedOutput> FailureDetails; // the same outputs with why they failed
    int NotStartedJobs = 0;              // jobs abandoned because a tool could not be started
    bool PostEncodeActionSkipped = false;
};

// The texts a run shows and logs; the converter's by default.
struct TRunTexts {
    QString TookPrefix = QStringLiteral("Encoding took ");
    QString FailedVerb = QStringLiteral(" failed to convert ");
    QString Finished = QStringLiteral(" finished converting your files.");
    QString StopCaption = QStringLiteral("Confirm");
    QString StopQuestion = QStringLiteral("Stop encoding process?");
    QString StoppedLog = QStringLiteral("Encoding stopped by user."); // empty: nothing logged
    // The failure notice after the title; empty: `FailedVerb`, the count and " files. Please
    // check logs.".
    QString FailedText;
    // Logged once when the run starts; empty: one line per runner with its command count.
    QString StartedLog;
    // The failure notice after the title, told by what failed; when set, it is used instead of
    // `FailedText` and `FailedVerb`.
    std::function<QString(const QList<TFailedOutput>&)> FailureSummary;

    static TRunTexts Download();
    static TRunTexts DVD();
};

// Watches a conversion run from the start of its runners to its end: jobs done out of jobs in
// total, the caption percentage, the tray hint and the elapsed time; "Stop" with its question;
// and, once every runner has ended all its jobs, the completion exactly once: temporary files
// deleted, dates copied, the sound, the "Encoding took ..." line, the output test and the
// post-encode action. It owns the 16 encoder runners.
class TBatchMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr int EncoderCount = 16;
    static constexpr int PositionInterval = 500;
    static constexpr int ClockInterval = 1000;
    // How the dates of a job's source are found (the source list keeps them).
    using TSourceDates = std::function<std::optional<TFileDatePair>(const TEncodeJob&)>;

    TBatchMonitor(TAppCore& core, TUserPrompt& prompt, TProgressList& progressList,
                  QObject* parent = nullptr);
    ~TBatchMonitor() override;

    void setHost(TRunHost* host);
    void setSessionControl(TSessionControl* control) { FSessionControl = control; }
    // Where the end of a run is told when the host shows no notices (no tray); without one, or
    // when it fails, the window shows a message.
    void setNotifier(TDesktopNotifier* notifier) { FNotifier = notifier; }
    void setSourceDates(TSourceDates sourceDates) { FSourceDates = std::move(sourceDates); }
    void setTexts(const TRunTexts& texts) { FTexts = texts; }
    // Outputs that fail the output test when they hold no audio stream.
    void setOutputsNeedingAudio(const QStringList& outputs) { FOutputsNeedingAudio = outputs; }
    // The dates the source list keeps for the source at a job's `FileListIndex`.
    static TSourceDates SourceListDates(const TSourceList& sources);
    // Where the desktop's sound player is looked for; the system search path by default.
    void setSoundSearchPath(const QStringList& searchPath);

    TMyProcess& Encoder(int index) { return *FEncoders.at(index); }
    const std::array<TMyProcess*, EncoderCount>& Encoders() const { return FEncoders; }
    TProgressList& progressList() { return FProgressList; }

    // The reset before jobs are built: overall progress 0, tray icon off, temporary files of the
    // last run deleted and forgotten, progress list emptied, runners reset, elapsed time and
    // expected outputs cleared.
    void ResetRun();
    // Starts every runner that has jobs and switches to the converting view. False, with nothing
    // started, when no runner has a job.
    bool StartRun(const TRunSettings& settings, int postEncodeAction);
    // Building the jobs failed: says so, forgets the jobs and leaves everything idle; no
    // post-encode action follows.
    void AbortStart(const QString& error);

    // A runner ended one job normally.
    void UpdateProgress();
    // The 500 ms tick: the display while running, the completion when every job has ended.
    void PositionTimerTimer();
    // The one-second tick.
    void ClockTick();
    // "Stop": asks "Stop encoding process?"; true when the run was stopped.
    bool StopBtnClick();
    // The program is about to close: while a run goes on, asks whether to stop it (saying that
    // unfinished outputs go when they are to be deleted) and stops it on Yes. True when closing
    // may go on.
    bool CloseQuery();
    // Stops the run without asking (Ctrl+C on the command line).
    void StopRun();
    // Stops every runner that has a live tool.
    void StopAllEncoders();
    // Runs the event loop until no runner has a live tool (their end handling done); false when
    // the time ran out.
    bool WaitForEncoders(int timeoutMs);
    // "Output folder": opens it, or says it does not exist.
    void OpenOutputFolder();

    // Tests every expected output; fills `failed` with the missing, empty, too short and
    // unreliable ones. True when any failed.
    bool CheckOutputFiles(QStringList& failed) const;
    // The same test, with why each output failed. A video or audio stream that plays less than
    // half the time its source (or its trim) lasts makes the output too short.
    bool CheckOutputs(QList<TFailedOutput>& failed) const;
    // The output test of one file: "missing", "empty", "too short: ..." (a video or audio stream
    // plays less than half of `expectedSeconds`), or empty when the file passes. Logged.
    static QString OutputFault(const QString& path, double expectedSeconds);
    // True when the media-information library finds an audio stream in the file.
    static bool HasAudioStream(const QString& path);
    // Size of a file in bytes; 0 when it is missing or cannot be opened.
    static qint64 FileSizeOf(const QString& path);
    void CopySourceDates();
    // Sets the file's modification time to the source's. Linux keeps no settable creation time,
    // so `CreateDate` is not applied.
    static bool SetFileDates(const QString& path, const TFileDatePair& dates, QString& error);

    void setPostEncodeAction(int action) { FPostEncodeAction = action; }
    int postEncodeAction() const { return FPostEncodeAction; }
    bool running() const { return FRunning; }
    int position() const { return FPosition; }
    int total() const { return FConverterTotalCMDCount; }
    // Jobs ended (finished or abandoned) over every runner that has jobs.
    int JobsEnded() const;
    const TRunSettings& runSettings() const { return FSettings; }
    const TRunReport& lastReport() const { return FLastReport; }

Q_SIGNALS:
    void runStarted();
    void progressChanged(int position, int maximum);
    // The 500 ms tick of a run that goes on (not sent for the tick that completes it).
    void positionTick();
    // The run has ended, completed or stopped; sent last.
    void runEnded(const brivantor::TRunReport& report);
    // A job failed; `lastLine` is its tool's last console line, or why it could not start.
    void jobFailed(const QString& sourceFile, const QString& lastLine);

private:
    void JobsFailed(int count);
    void CompleteWhenAllEnded();
    void ShowPosition();
    QString Percentage() const;
    void Complete();
    void PlayDoneSound();
    void RunPostEncodeAction(TRunReport& report);
    void TestOutputsAndNotify(TRunReport& report);
    bool Notify(TNoticeKind kind, const QString& title, const QString& text);
    QString FailureMessage(const QString& summary, const QList<TFailedOutput>& failed) const;
    void ExitSystem(int action);
    int NotStartedJobs() const;
    QString ExpectedOutputOf(const TEncodeJob& job) const;
    int ExpectedSecondsOf(int source) const;
    QString LastLineOf(int source) const;
    static QString FailureReason(const TJobFailure& failure);
    QString ToolFailureOf(const QString& path) const;

    TAppCore& FCore;
    TUserPrompt& FPrompt;
    TProgressList& FProgressList;
    TRunHost FNoHost;
    TRunHost* FHost = &FNoHost;
    TSessionControl* FSessionControl = nullptr;
    TDesktopNotifier* FNotifier = nullptr;
    TDoneSound* FSound = nullptr;
    TSourceDates FSourceDates;
    std::array<TMyProcess*, EncoderCount> FEncoders{};
    QTimer FPositionTimer;
    QTimer FClock;
    TRunSettings FSettings;
    TRunTexts FTexts;
    QStringList FOutputsNeedingAudio;
    int FPostEncodeAction = peNothing;
    int FConverterTotalCMDCount = 0;
    int FPosition = 0;
    bool FRunning = false;
    TRunReport FLastReport;
};

} // namespace brivantor
