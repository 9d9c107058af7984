/*
 * Drives one run of encode jobs across the fixed set of runners in `FEncoders`. `StartRun` adds up
 * the runners' command lines into a total and starts each runner that has any. The runners'
 * jobEnded and jobsFailed signals then move the position until their own done and failed counts
 * reach that total. `Complete` then deletes temporary files and may copy source dates and play a
 * sound. `RunPostEncodeAction` checks the outputs, which are one expected path per source in
 * `FCore.FFilesToCheck` plus each failed job's expected output, and carries out the chosen action.
 * `StopRun` ends a run early without these steps, and `TRunTexts` supplies the wording for
 * download and DVD runs.
 */
#include "run/BatchMonitor.h"

#include "app/AppCore.h"
#include "app/TimeHelpers.h"
#include "log/AppLog.h"
#include "platform/MediaInfoLibrary.h"
#include "platform/UserPrompt.h"
#include "run/DesktopNotifier.h"
#include "run/DoneSound.h"
#include "run/EncodeJob.h"
#include "run/MyProcess.h"
#include "run/ProgressList.h"
#include "run/SessionControl.h"
#include "run/StreamDurationCheck.h"
#include "sources/FileInfoItem.h"
#include "sources/SourceList.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace brivantor {

namespace {

// Every message of the run goes to the main log channel.
void log(const QString& text) {
    AddToLog(TAppLog::MainChannel, text);
}

// The dates of a source as the file system has them now.
std::optional<TFileDatePair> datesOfSourceFile(const TEncodeJob& job) {
    // The default way to find a source's dates. A source file that no longer exists gives no
    // dates, and `CopySourceDates` then logs that they are unknown.
    const QFileInfo info(job.SourceFileName);
    if (!info.exists())
        return std::nullopt;
    // Where the file system reports no birth time, the creation date falls back to the last
    // modification, so both dates of the pair are then the same.
    const QDateTime birth = info.birthTime();
    return TFileDatePair{birth.isValid() ? birth : info.lastModified(), info.lastModified()};
}

} // namespace

// `StoppedLog` is cleared, so `StopRun` writes no stop lines for downloads. `FailedVerb` is used
// only where `FailureSummary` is unset and `FailedText` is empty, giving the title plus " failed
// to download 2 files. Please check logs." for two failed outputs.
TRunTexts TRunTexts::Download() {
    TRunTexts texts;
    texts.TookPrefix = QStringLiteral("Downloading took ");
    texts.FailedVerb = QStringLiteral(" failed to download ");
    texts.Finished = QStringLiteral(" finished downloading.");
    texts.StopCaption = QStringLiteral("Stop");
    texts.StopQuestion = QStringLiteral("Stop downloading?");
    texts.StoppedLog.clear();
    return texts;
}

// `FailedText` here comes before the counted `FailedVerb` summary. Because `StartedLog` is not
// empty, `StartRun` logs this single line instead of one "Starting process" line per runner.
TRunTexts TRunTexts::DVD() {
    TRunTexts texts;
    texts.TookPrefix = QStringLiteral("Ripping took ");
    texts.Finished = QStringLiteral(" finished ripping DVD.");
    texts.FailedText = QStringLiteral(" failed to rip DVD. Please check logs.");
    texts.StopCaption = QStringLiteral("Stop");
    texts.StopQuestion = QStringLiteral("Do you want to stop DVD ripping?");
    texts.StoppedLog.clear();
    texts.StartedLog = QStringLiteral("Starting to rip DVDs.");
    return texts;
}

TBatchMonitor::TBatchMonitor(TAppCore& core, TUserPrompt& prompt, TProgressList& progressList,
                             QObject* parent)
    : QObject(parent), FCore(core), FPrompt(prompt), FProgressList(progressList),
      FSound(new TDoneSound(TToolLocations::systemSearchPath(), this)),
      FSourceDates(datesOfSourceFile) {
    // Each runner is owned by the monitor and shares the one progress list; all of them report
    // into the same progress slots.
    for (TMyProcess*& encoder : FEncoders) {
        encoder = new TMyProcess(&FProgressList, this);
        connect(encoder, &TMyProcess::jobEnded, this, &TBatchMonitor::UpdateProgress);
        connect(encoder, &TMyProcess::jobsFailed, this, &TBatchMonitor::JobsFailed);
        // A failed job is passed on by its source file name together with the tool's last output
        // line.
        connect(encoder, &TMyProcess::jobFailed, this,
                [this](const TEncodeJob& job, const QString& lastLine) {
                    Q_EMIT jobFailed(job.SourceFileName, lastLine);
                });
    }
    // The position timer runs only during a run, but the clock is started once and is never
    // stopped here. Its ticks therefore keep adding to `FTimePassed`, and only `ResetRun` sets
    // that back to zero.
    FPositionTimer.setInterval(PositionInterval);
    connect(&FPositionTimer, &QTimer::timeout, this, &TBatchMonitor::PositionTimerTimer);
    FClock.setInterval(ClockInterval);
    connect(&FClock, &QTimer::timeout, this, &TBatchMonitor::ClockTick);
}

TBatchMonitor::~TBatchMonitor() = default;

// Another way to find a source's dates: the date recorded in the list item at the job's
// `FileListIndex`, or none when that index has no item. The lambda keeps a reference to `sources`,
// so the list must outlive every use of the returned function.
TBatchMonitor::TSourceDates TBatchMonitor::SourceListDates(const TSourceList& sources) {
    return [&sources](const TEncodeJob& job) -> std::optional<TFileDatePair> {
        const TFileInfoItem* item = sources.item(job.FileListIndex);
        if (item == nullptr)
            return std::nullopt;
        return item->FileDate;
    };
}

void TBatchMonitor::setHost(TRunHost* host) {
    // A null host becomes `FNoHost`, so `FHost` is never null and every `FHost->` call can skip
    // the check.
    FHost = host != nullptr ? host : &FNoHost;
}

void TBatchMonitor::setSoundSearchPath(const QStringList& searchPath) {
    // The old player is deleted before its replacement is made with the new search path.
    delete FSound;
    FSound = new TDoneSound(searchPath, this);
}

// Forgets the previous run before new jobs are built. The temporary files are deleted and their
// list emptied, and the runners, progress list, elapsed time, expected outputs and audio checks
// are all cleared.
void TBatchMonitor::ResetRun() {
    FPosition = 0;
    FHost->ShowProgress(0, 0);
    FHost->SetTrayIconVisible(false);
    FCore.DeleteTempFiles();
    FCore.FTempFilesToDelete.clear();
    FProgressList.Clear();
    for (TMyProcess* encoder : FEncoders)
        encoder->ResetValues();
    FCore.FTimePassed = 0;
    FCore.FFilesToCheck.clear();
    FOutputsNeedingAudio.clear();
}

// False, with no change to the host, when a run is already going or when no runner holds any
// command line.
bool TBatchMonitor::StartRun(const TRunSettings& settings, int postEncodeAction) {
    if (FRunning)
        return false;
    FSettings = settings;
    FPostEncodeAction = postEncodeAction;
    FLastReport = TRunReport{};
    FPosition = 0;
    FConverterTotalCMDCount = 0;
    // For example, runner 0 with 3 lines and runner 1 with 2 give a total of 5, and the progress
    // bar runs from 0 to 5.
    for (const TMyProcess* encoder : FEncoders)
        FConverterTotalCMDCount += encoder->CommandCount();
    if (FConverterTotalCMDCount == 0)
        return false;
    // A blank line separates this run from what the main log already shows.
    if (!TAppLog::instance().page(TLogPage::MainLog).isEmpty())
        log(QString());
    FRunning = true;
    FHost->SetEncodeEnabled(false);
    FHost->SetCaption(QStringLiteral("0%"));
    FHost->ShowProgress(0, FConverterTotalCMDCount);
    FHost->SetTrayIconVisible(true);
    FPositionTimer.start();
    if (!FClock.isActive())
        FClock.start();
    FHost->ShowConvertingView();
    FHost->ShowElapsed(IntegerToTime(FCore.FTimePassed));
    Q_EMIT runStarted();
    if (!FTexts.StartedLog.isEmpty())
        log(FTexts.StartedLog);
    for (int index = 0; index < EncoderCount; ++index) {
        TMyProcess* encoder = FEncoders.at(index);
        // Every runner gets the unfinished-output setting, including runners with nothing to do,
        // which are then skipped.
        encoder->setDeleteUnfinished(FSettings.DeleteUnfinished);
        if (encoder->CommandCount() == 0)
            continue;
        if (FTexts.StartedLog.isEmpty())
            log(QStringLiteral("Starting process %1 with %2 command lines.")
                    .arg(index)
                    .arg(encoder->CommandCount()));
        encoder->Start();
    }
    return true;
}

// Undoes the start when it fails. `FRunning` is left as it is, the window returns to its normal
// state, and the error is both logged and shown.
void TBatchMonitor::AbortStart(const QString& error) {
    log(QStringLiteral("Conversion could not start: ") + error);
    for (TMyProcess* encoder : FEncoders)
        encoder->ResetValues();
    FProgressList.Clear();
    FCore.FFilesToCheck.clear();
    FConverterTotalCMDCount = 0;
    FPosition = 0;
    FHost->ShowNormalView();
    FHost->SetEncodeEnabled(true);
    FHost->SetCaption(FCore.applicationTitle());
    FHost->SetTrayIconVisible(false);
    FPrompt.message(QStringLiteral("Error"), error, TMessageIcon::Error);
}

void TBatchMonitor::UpdateProgress() {
    // Signals that arrive after `StopRun` or `Complete` are ignored.
    if (!FRunning)
        return;
    ++FPosition;
    ShowPosition();
    CompleteWhenAllEnded();
}

// A runner can report several failed jobs at once, and the position moves on by all of them.
void TBatchMonitor::JobsFailed(int count) {
    if (!FRunning)
        return;
    FPosition += count;
    ShowPosition();
    CompleteWhenAllEnded();
}

// The run ends when its last job does, not up to a tick later. The runner is still inside the
// end handler of that job, so the completion waits until the handler is done.
void TBatchMonitor::CompleteWhenAllEnded() {
    if (JobsEnded() == FConverterTotalCMDCount)
        QMetaObject::invokeMethod(this, &TBatchMonitor::PositionTimerTimer, Qt::QueuedConnection);
}

void TBatchMonitor::ShowPosition() {
    FHost->ShowProgress(FPosition, FConverterTotalCMDCount);
    FHost->SetCaption(Percentage());
    Q_EMIT progressChanged(FPosition, FConverterTotalCMDCount);
}

QString TBatchMonitor::Percentage() const {
    // Integer division rounds down: 7 of 12 jobs gives 700 / 12 = 58%. A total of 0 gives 0%.
    const int percent = FConverterTotalCMDCount > 0 ? FPosition * 100 / FConverterTotalCMDCount : 0;
    return QString::number(percent) + QLatin1Char('%');
}

// Completion is judged from the runners' own done and failed counts, not from `FPosition`. Runners
// without command lines are left out of the count.
int TBatchMonitor::JobsEnded() const {
    int ended = 0;
    for (const TMyProcess* encoder : FEncoders) {
        if (encoder->CommandCount() > 0)
            ended += encoder->FilesDone() + encoder->FailedCount();
    }
    return ended;
}

void TBatchMonitor::ClockTick() {
    ++FCore.FTimePassed;
    // The elapsed time is shown only while a run's position timer is active.
    if (FPositionTimer.isActive())
        FHost->ShowElapsed(IntegerToTime(FCore.FTimePassed));
}

// Reached both from the timer and from the queued call. While jobs remain it only refreshes the
// tray hint and emits positionTick.
void TBatchMonitor::PositionTimerTimer() {
    if (!FRunning)
        return;
    if (JobsEnded() != FConverterTotalCMDCount) {
        FHost->SetTrayHint(Percentage());
        Q_EMIT positionTick();
    } else {
        Complete();
    }
}

// Runs once per run: the run is marked over before any step that could fail or let events in.
void TBatchMonitor::Complete() {
    FRunning = false;
    FPositionTimer.stop();
    TRunReport report;
    report.Completed = true;
    // The count is taken before anything else, because `RunPostEncodeAction` decides from it
    // whether to skip the chosen action.
    report.NotStartedJobs = NotStartedJobs();
    FHost->ShowNormalView();
    FCore.DeleteTempFiles();
    if (FSettings.CopyDate)
        CopySourceDates();
    FHost->SetEncodeEnabled(true);
    FHost->SetCaption(FCore.applicationTitle());
    if (FSettings.PlaySound)
        PlayDoneSound();
    log(FTexts.TookPrefix + IntegerToTime(FCore.FTimePassed) + QLatin1Char('.'));
    log(QString());
    RunPostEncodeAction(report);
    // Stored after the post-encode action, so it holds the failures found and the skipped flag.
    FLastReport = report;
    Q_EMIT runEnded(report);
}

void TBatchMonitor::PlayDoneSound() {
    const QString sound = FCore.programFolder() + QStringLiteral("/done.wav");
    if (QFileInfo(sound).isFile())
        FSound->Play(sound);
}

// Adds each runner's failed jobs and start failures. A run with any failed job therefore also
// counts here and keeps the post-encode action from running.
int TBatchMonitor::NotStartedJobs() const {
    int count = 0;
    for (const TMyProcess* encoder : FEncoders)
        count += encoder->FailedCount() + encoder->StartFailures();
    return count;
}

void TBatchMonitor::RunPostEncodeAction(TRunReport& report) {
    int action = FPostEncodeAction;
    // A tool that could not be started leaves the run for the user to look at; closing the
    // program or the session would hide it.
    if (report.NotStartedJobs > 0 && action != peNothing) {
        log(QStringLiteral("Post-encode action skipped because %1 jobs could not be started.")
                .arg(report.NotStartedJobs));
        report.PostEncodeActionSkipped = true;
        action = peNothing;
    }
    // Closing, shutting down, logging off and restarting do not check the outputs. Opening the
    // folder checks them first, and skips the folder when outputs go beside their sources. Any
    // other value, such as doing nothing, checks the outputs and restores the window.
    switch (action) {
    case peClose:
        FHost->SaveMainWindowSettings();
        FHost->CloseProgram();
        break;
    case peOpenOutputFolder:
        FHost->SaveMainWindowSettings();
        TestOutputsAndNotify(report);
        FHost->RestoreFromTray();
        if (!FSettings.UseSourceFolder)
            OpenOutputFolder();
        break;
    case peShutdown:
    case peLogOff:
    case peRestart:
        FHost->SaveMainWindowSettings();
        ExitSystem(action);
        break;
    default:
        TestOutputsAndNotify(report);
        FHost->RestoreFromTray();
        FHost->SaveMainWindowSettings();
        break;
    }
}

// A failure is always shown in the window as well, with what the tools last said; a success
// only where no notice reaches the user.
void TBatchMonitor::TestOutputsAndNotify(TRunReport& report) {
    const QString title = FCore.applicationTitle();
    // True when at least one output is missing, empty, too short, without audio or written by a
    // failed tool.
    if (CheckOutputs(report.FailureDetails)) {
        for (const TFailedOutput& failed : report.FailureDetails) {
            report.FailedOutputs << failed.Path;
            // An empty file is no output at all; left under the name it would only mislead.
            if (QFileInfo(failed.Path).isFile() && FileSizeOf(failed.Path) == 0 &&
                QFile::remove(failed.Path))
                log(QStringLiteral("Deleted empty output file: ") + failed.Path);
        }
        // The summary is chosen in order: the `FailureSummary` function, then the fixed
        // `FailedText`, then `FailedVerb` with the count of failed outputs. Each is prefixed by
        // the application title.
        const QString summary =
            FTexts.FailureSummary ? title + FTexts.FailureSummary(report.FailureDetails)
            : !FTexts.FailedText.isEmpty()
                ? title + FTexts.FailedText
                : title + FTexts.FailedVerb + QString::number(report.FailedOutputs.size()) +
                      QStringLiteral(" files. Please check logs.");
        Notify(TNoticeKind::Error, title, summary);
        FPrompt.message(QStringLiteral("Error"), FailureMessage(summary, report.FailureDetails),
                        TMessageIcon::Error);
        return;
    }
    log(title + QStringLiteral(" could locate all output files."));
    const QString text = title + FTexts.Finished;
    // The message box appears only when neither the tray nor the desktop notifier reached the
    // user.
    if (!Notify(TNoticeKind::Information, title, text))
        FPrompt.message(QStringLiteral("Info"), text, TMessageIcon::Information);
}

// The tray notice, and where there is no tray, the desktop's notification service. False when
// neither reached the user.
bool TBatchMonitor::Notify(TNoticeKind kind, const QString& title, const QString& text) {
    // The tray icon is made visible again even if it was hidden. The tray notice counts as
    // delivered only when the host says it shows notices, and `FNotifier` may be null.
    FHost->SetTrayIconVisible(true);
    FHost->ShowTrayNotice(kind, title, text);
    if (FHost->ShowsNotices())
        return true;
    return FNotifier != nullptr && FNotifier->Notify(kind, title, text);
}

// Gives the summary, a blank line, then one "path (reason)" line for each output, followed by that
// tool's last output lines indented four spaces. Empty lines of the tool output are dropped.
QString TBatchMonitor::FailureMessage(const QString& summary,
                                      const QList<TFailedOutput>& failed) const {
    QString text = summary + QLatin1Char('\n');
    for (const TFailedOutput& output : failed) {
        text += QLatin1Char('\n') + output.Path + QStringLiteral(" (") + output.Reason +
                QLatin1Char(')');
        for (const QString& line : output.LastLine.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            text += QStringLiteral("\n    ") + line;
    }
    return text;
}

void TBatchMonitor::ExitSystem(int action) {
    // Any action other than shutdown or restart is treated as logging off.
    const TExitRequest request = action == peShutdown  ? TExitRequest::PowerOff
                                 : action == peRestart ? TExitRequest::Reboot
                                                       : TExitRequest::LogOff;
    // This text is reported when there is no session control. Otherwise the session control fills
    // in its own error.
    QString error = QStringLiteral("no session control");
    if (FSessionControl != nullptr && FSessionControl->ExitSystem(request, error))
        return;
    const QString text = QStringLiteral("Cannot ") + TSessionControl::RequestName(request) +
                         QStringLiteral(": ") + error;
    log(text);
    FPrompt.message(QStringLiteral("Error"), text, TMessageIcon::Error);
}

void TBatchMonitor::OpenOutputFolder() {
    const QString folder = FSettings.OutputFolder;
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        FHost->OpenFolder(folder);
        return;
    }
    FPrompt.message(QStringLiteral("Error"),
                    QStringLiteral("Cannot open output folder because it does not exist!"),
                    TMessageIcon::Error);
}

// The expected outputs are listed one per source, in source order, unless the job names its own.
QString TBatchMonitor::ExpectedOutputOf(const TEncodeJob& job) const {
    // `QList::value` gives an empty text when the source index is past the end of the list, and an
    // empty path means nothing is expected.
    if (!job.FinalFilePath.isEmpty())
        return job.FinalFilePath;
    return FCore.FFilesToCheck.value(job.FileListIndex);
}

// The longest part of the source any of its jobs works on: the trim, or the whole source, as
// the user's own options cut it; 0 (nothing to check) when they end it by frames or size.
int TBatchMonitor::ExpectedSecondsOf(int source) const {
    int seconds = 0;
    for (const TMyProcess* encoder : FEncoders) {
        for (const TEncodeJob& job : encoder->EncodeJobs()) {
            if (job.FileListIndex != source)
                continue;
            // One job of the source with an unknown length makes the whole source 0, even when
            // other jobs know theirs. Jobs of 90 and 120 seconds give 120.
            if (!job.LengthKnown)
                return 0;
            seconds = qMax(seconds, job.SourceDuration);
        }
    }
    return seconds;
}

// A recorded failure's last line for the source comes first; otherwise the first runner that holds
// a last line for that source supplies it.
QString TBatchMonitor::LastLineOf(int source) const {
    for (const TMyProcess* encoder : FEncoders) {
        for (const TJobFailure& failure : encoder->Failures()) {
            if (failure.Job.FileListIndex == source)
                return failure.LastLine;
        }
    }
    for (const TMyProcess* encoder : FEncoders) {
        const QString line = encoder->LastLineOf(source);
        if (!line.isEmpty())
            return line;
    }
    return {};
}

// The same check as `CheckOutputs`, keeping only the paths.
bool TBatchMonitor::CheckOutputFiles(QStringList& failed) const {
    QList<TFailedOutput> details;
    const bool any = CheckOutputs(details);
    for (const TFailedOutput& output : details)
        failed << output.Path;
    return any;
}

bool TBatchMonitor::CheckOutputs(QList<TFailedOutput>& failed) const {
    const auto add = [&](int source, const QString& path, const QString& reason) {
        failed.append({path, reason, LastLineOf(source)});
    };
    for (int source = 0; source < FCore.FFilesToCheck.size(); ++source) {
        const QString& path = FCore.FFilesToCheck.at(source);
        QString reason = OutputFault(path, ExpectedSecondsOf(source));
        // A failed tool's output is gone by the unfinished-output rule: the failure is the reason.
        const QString toolFailure = ToolFailureOf(path);
        // The tool's failure replaces the reason only when the file is missing. An empty or short
        // leftover keeps its own reason.
        if (!reason.isEmpty() && !toolFailure.isEmpty() && !QFileInfo::exists(path))
            reason = toolFailure;
        // The audio check runs only on outputs with no other fault that were marked as needing
        // audio.
        if (reason.isEmpty() && FOutputsNeedingAudio.contains(path) && !HasAudioStream(path)) {
            reason = QStringLiteral("no audio stream");
            log(QStringLiteral("Output file ") + path + QStringLiteral(" has no audio stream."));
        }
        if (!reason.isEmpty())
            add(source, path, reason);
    }
    // A tool that failed may still have left a file of some size behind.
    for (const TMyProcess* encoder : FEncoders) {
        for (const TJobFailure& failure : encoder->Failures()) {
            const QString expected = ExpectedOutputOf(failure.Job);
            const bool listed =
                std::any_of(failed.cbegin(), failed.cend(),
                            [&](const TFailedOutput& output) { return output.Path == expected; });
            if (expected.isEmpty() || listed)
                continue;
            const QString reason = FailureReason(failure);
            failed.append({expected, reason, failure.LastLine});
            log(QStringLiteral("Output file ") + expected + QStringLiteral(" is unreliable: ") +
                reason + QLatin1Char('.'));
        }
    }
    return !failed.isEmpty();
}

// Gives the tool name followed by either " could not be started" or " ended with " and the
// runner's reason.
QString TBatchMonitor::FailureReason(const TJobFailure& failure) {
    return TMyProcess::ToolName(failure.Job) +
           (failure.NotStarted ? QStringLiteral(" could not be started")
                               : QStringLiteral(" ended with ") + failure.Reason);
}

// Why the first failed job that was to write `path` failed; empty when none did.
QString TBatchMonitor::ToolFailureOf(const QString& path) const {
    for (const TMyProcess* encoder : FEncoders) {
        for (const TJobFailure& failure : encoder->Failures()) {
            if (ExpectedOutputOf(failure.Job) == path)
                return FailureReason(failure);
        }
    }
    return {};
}

// The checks run in order (missing, empty, too short) and the first fault found is returned and
// logged. An empty result means the file passed.
QString TBatchMonitor::OutputFault(const QString& path, double expectedSeconds) {
    if (!QFileInfo::exists(path)) {
        log(QStringLiteral("Missing output file ") + path + QLatin1Char('.'));
        return QStringLiteral("missing");
    }
    if (FileSizeOf(path) == 0) {
        log(QStringLiteral("Output file ") + path + QStringLiteral(" is empty."));
        return QStringLiteral("empty");
    }
    const QString tooShort = TStreamDurationCheck::ShortStreams(path, expectedSeconds);
    if (tooShort.isEmpty())
        return {};
    log(QStringLiteral("Output file ") + path + QStringLiteral(" is too short: ") + tooShort +
        QLatin1Char('.'));
    return QStringLiteral("too short: ") + tooShort;
}

// False when the file is missing or the MediaInfo library is not loaded. Otherwise true only when
// the reported audio stream "Count" parses as a number above 0.
bool TBatchMonitor::HasAudioStream(const QString& path) {
    if (!QFileInfo::exists(path) || !TMediaInfoLibrary::instance().isLoaded())
        return false;
    bool ok = false;
    const int count = TMediaInfoLibrary::instance()
                          .get(path, TMediaInfoStream::Audio, 0, QStringLiteral("Count"))
                          .toInt(&ok);
    return ok && count > 0;
}

// 0 both for a missing file and for one that cannot be opened; the second case is logged as the
// file being in use.
qint64 TBatchMonitor::FileSizeOf(const QString& path) {
    if (!QFileInfo::exists(path))
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("Unable to check file size for ") + QFileInfo(path).fileName() +
            QStringLiteral(" because it is in use."));
        return 0;
    }
    return file.size();
}

void TBatchMonitor::CopySourceDates() {
    // Each path gets dates only once, from the first job that reaches it. Failures are only
    // logged.
    QSet<QString> done;
    for (const TMyProcess* encoder : FEncoders) {
        for (const TEncodeJob& job : encoder->EncodeJobs()) {
            // The job's own output, and the output its source ends in (a muxed file is written
            // by a job whose own output is the intermediate file).
            for (const QString& path : {job.EncodingOutputFilePath, ExpectedOutputOf(job)}) {
                if (path.isEmpty() || done.contains(path) || !QFileInfo(path).isFile())
                    continue;
                done.insert(path);
                const std::optional<TFileDatePair> dates = FSourceDates(job);
                QString error = QStringLiteral("the source's dates are unknown");
                if (!dates || !SetFileDates(path, *dates, error))
                    log(QStringLiteral("Cannot copy dates to ") + path + QStringLiteral(": ") +
                        error);
            }
        }
    }
}

// Only the modification time is set; the creation date in the pair is not used here. The file is
// opened first so that a failure gives the file's own error text.
bool TBatchMonitor::SetFileDates(const QString& path, const TFileDatePair& dates, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    if (!dates.ModifiedDate.isValid()) {
        error = QStringLiteral("no modification date");
        return false;
    }
    // Packed file dates count in steps of two seconds.
    QDateTime modified = dates.ModifiedDate;
    const QTime time = modified.time();
    // Rounds down to an even second and drops the milliseconds: 13:45:07.800 becomes 13:45:06.
    modified.setTime(QTime(time.hour(), time.minute(), time.second() - time.second() % 2));
    if (!file.setFileTime(modified, QFileDevice::FileModificationTime)) {
        error = file.errorString();
        return false;
    }
    return true;
}

// True when the user confirmed. `StopRun` itself does nothing when no run is going.
bool TBatchMonitor::StopBtnClick() {
    if (!FPrompt.question(FTexts.StopCaption, FTexts.StopQuestion))
        return false;
    StopRun();
    return true;
}

// True means the window may close; with no run going it closes without asking.
bool TBatchMonitor::CloseQuery() {
    if (!FRunning)
        return true;
    QString text = QStringLiteral("Files are still being converted. Stop encoding and close?");
    if (FSettings.DeleteUnfinished)
        text += QStringLiteral("\nThe unfinished output files will be deleted.");
    if (!FPrompt.question(QStringLiteral("Confirm"), text))
        return false;
    StopRun();
    return true;
}

// Ends the run without checking outputs, copying dates, playing the sound or running the
// post-encode action. The report leaves `Completed` unset, unlike in `Complete`.
void TBatchMonitor::StopRun() {
    if (!FRunning)
        return;
    FRunning = false;
    FPositionTimer.stop();
    StopAllEncoders();
    FCore.DeleteTempFiles();
    FHost->SetEncodeEnabled(true);
    FHost->ShowNormalView();
    FHost->SetCaption(FCore.applicationTitle());
    if (!FTexts.StoppedLog.isEmpty()) {
        log(FTexts.StoppedLog);
        log(QString());
    }
    FHost->SetTrayHint(QString());
    FHost->SetTrayIconVisible(false);
    TRunReport report;
    report.NotStartedJobs = NotStartedJobs();
    FLastReport = report;
    Q_EMIT runEnded(report);
}

void TBatchMonitor::StopAllEncoders() {
    for (TMyProcess* encoder : FEncoders) {
        // Only runners with a live process are stopped.
        if (encoder->ProcessID() != 0)
            encoder->Stop();
    }
}

// One deadline is shared by all runners, so the whole wait is bounded by `timeoutMs`. With 5000
// ms, if the first runner takes 3000, the next gets about 2000. False as soon as one runner does
// not finish in time.
bool TBatchMonitor::WaitForEncoders(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (TMyProcess* encoder : FEncoders) {
        if (encoder->ProcessID() != 0 &&
            !encoder->waitForFinished(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    return true;
}

} // namespace brivantor
