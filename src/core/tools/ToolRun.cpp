/*
 * Runs a tool's plan through a TMyProcess runner. Start copies the jobs and launches them. A timer
 * then calls Poll every PollInterval until the runner has neither a process nor an encoding
 * status, and Finish judges the result. A passing output is moved to its destination when one is
 * set; a failing one is deleted if this run created it. Either way, the temporary files and run
 * folder are cleared, the run is added to the Others log page and `ended` is emitted once; Stop
 * takes the same cleanup path without a message.
 */
#include "tools/ToolRun.h"

#include "log/AppLog.h"
#include "platform/UserPrompt.h"
#include "run/BatchMonitor.h"
#include "run/MyProcess.h"
#include "run/ProgressParsers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brivantor {

namespace {

// How long Stop waits for a killed tool to exit before it cleans up.
constexpr int StopWaitMs = 10000;

QString jobLine(const TEncodeJob& job) {
    return QLatin1Char('"') + job.ProcessPath + QStringLiteral("\" ") + job.CommandLine;
}

} // namespace

TToolRun::TToolRun(TUserPrompt& prompt, TProgressList* progressList, QObject* parent)
    : QObject(parent), FPrompt(prompt), FRunner(new TMyProcess(progressList, this)) {
    FPoll.setInterval(PollInterval);
    connect(&FPoll, &QTimer::timeout, this, &TToolRun::Poll);
}

TToolRun::~TToolRun() {
    if (FRunning)
        Stop();
}

bool TToolRun::Start(const TToolPlan& plan) {
    FPlan = plan;
    FOutcome = TOutcome::None;
    FErrorText.clear();
    // This is recorded before any job runs, so a file that already existed is never deleted on
    // failure or stop.
    FOutputExisted = QFileInfo::exists(plan.Output);
    FRunner->ResetValues();
    FRunner->EncodeJobs() = plan.Jobs;
    // Each job works on what the one before it made: after a failure the rest would only fail
    // again, or mislead.
    for (TEncodeJob& job : FRunner->EncodeJobs())
        job.RunOnlyAfterSuccess = true;
    FRunning = true;
    FRunner->Start();
    // A job that could not even be launched is counted at once; Finish then reports it and emits
    // `ended` before Start returns false.
    if (FRunner->FailedCount() > 0) {
        Finish();
        return false;
    }
    FPoll.start();
    return true;
}

void TToolRun::Stop() {
    if (!FRunning)
        return;
    FPoll.stop();
    FRunner->Stop();
    if (FRunner->ProcessID() != 0)
        FRunner->waitForFinished(StopWaitMs);
    DeleteOutputIfOurs();
    End(TOutcome::Stopped);
}

QString TToolRun::ConsoleOutput() const {
    return FRunner->ConsoleOutput();
}

QString TToolRun::Info() const {
    return FRunner->Info();
}

int TToolRun::Percentage() const {
    if (!FRunning)
        return 0;
    // FFMpegPosition turns the latest console output and the whole-second duration into a
    // percentage text. A text toInt cannot read gives 0, and a value past 100 is clamped.
    return qBound(0, FFMpegPosition(FRunner->ConsoleOutput(), FPlan.Duration).toInt(), 100);
}

void TToolRun::Poll() {
    // Either a live process or an encoding status counts as still running; the run is finished
    // only when both are gone.
    if (FRunner->ProcessID() != 0 || FRunner->EncoderStatus() == TEncoderStatus::esEncoding) {
        Q_EMIT polled();
        return;
    }
    FPoll.stop();
    Finish();
}

void TToolRun::Finish() {
    QString error = Judge();
    // The move is tried only after the judgement passed; if it fails, that failure becomes the
    // run's error.
    if (error.isEmpty() && !MoveToDestination(error))
        error = QStringLiteral("Cannot write ") + FPlan.Destination + QStringLiteral(": ") + error;
    if (error.isEmpty()) {
        CleanUp();
        WriteLog();
        FRunning = false;
        FOutcome = TOutcome::Done;
        FPrompt.message(QStringLiteral("Info"), FPlan.FinishedMessage, TMessageIcon::Information);
        Q_EMIT ended(FOutcome);
        return;
    }
    // On failure the output is removed only if this run made it. End does not emit for Failed, so
    // the single `ended` comes after the error message.
    DeleteOutputIfOurs();
    FErrorText = error;
    AddToLog(TAppLog::MainChannel, error);
    End(TOutcome::Failed);
    FPrompt.message(QStringLiteral("Error"), error, TMessageIcon::Error);
    Q_EMIT ended(FOutcome);
}

// Empty when every job ended well and the output passed the output test; otherwise the error.
QString TToolRun::Judge() const {
    if (!FRunner->Failures().isEmpty()) {
        const TJobFailure& failure = FRunner->Failures().first();
        const QString what = failure.NotStarted ? QStringLiteral(" could not be started")
                                                : QStringLiteral(" ended with ") + failure.Reason;
        return TMyProcess::ToolName(failure.Job) + what + QStringLiteral(":\n") + failure.LastLine;
    }
    // This is reached only when no job failed: the output must exist, be non-empty and, when
    // ExpectedSeconds is above 0, play roughly that long.
    const QString fault = TBatchMonitor::OutputFault(FPlan.Output, FPlan.ExpectedSeconds);
    if (fault.isEmpty())
        return {};
    const QStringList lines = FRunner->GetConsoleOutput();
    const QString lastLine = lines.isEmpty() ? QString() : lines.last().trimmed();
    return QStringLiteral("The output file ") + FPlan.Output + QStringLiteral(" is ") + fault +
           QStringLiteral(".\n") + lastLine;
}

bool TToolRun::MoveToDestination(QString& error) {
    if (FPlan.Destination.isEmpty())
        return true;
    // The user agreed to replace an existing destination before the run started.
    if (QFileInfo::exists(FPlan.Destination) && !QFile::remove(FPlan.Destination)) {
        error = QStringLiteral("the existing file cannot be replaced");
        return false;
    }
    QFile output(FPlan.Output);
    // When renaming fails, a copy is tried. The original then stays, and it goes with the run
    // folder only if it lies there.
    if (output.rename(FPlan.Destination) || output.copy(FPlan.Destination))
        return true;
    error = output.errorString();
    return false;
}

void TToolRun::DeleteOutputIfOurs() {
    if (!FOutputExisted && !FPlan.Output.isEmpty() && QFileInfo(FPlan.Output).isFile())
        QFile::remove(FPlan.Output);
}

void TToolRun::CleanUp() {
    for (const QString& file : FPlan.TempFiles)
        QFile::remove(file);
    if (!FPlan.RunFolder.isEmpty())
        QDir(FPlan.RunFolder).removeRecursively();
}

void TToolRun::WriteLog() {
    QStringList lines{FPlan.LogHeading};
    lines << FRunner->GetConsoleOutput();
    for (const TEncodeJob& job : FPlan.Jobs)
        lines << jobLine(job);
    TAppLog::instance().appendToPage(TLogPage::OtherLog, lines);
}

void TToolRun::End(TOutcome outcome) {
    CleanUp();
    WriteLog();
    FRunning = false;
    FOutcome = outcome;
    if (outcome == TOutcome::Stopped)
        Q_EMIT ended(outcome);
}

} // namespace brivantor
