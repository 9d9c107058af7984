/*
 * Runs the DVD job list as a batch through the shared batch monitor, standing between that monitor
 * and the real window host. Jobs are built by the builder and stored in the list. Start resets the
 * monitor and the runner, renames jobs whose outputs already exist, queues every job's commands on
 * the runner and then hands the run to the monitor. The monitor's ticks drive DVDPosTimerTimer,
 * which reads the runner's progress into the two bars. This object is also the monitor's host, so
 * the monitor's host calls come here first; the caption and bar are given the run's own percentage
 * before being forwarded to FHost.
 */
#include "dvd/DVDRun.h"

#include "app/AppCore.h"
#include "app/TimeHelpers.h"
#include "dvd/DVDRipProcess.h"
#include "log/AppLog.h"
#include "platform/UserPrompt.h"
#include "run/MencoderChain.h"
#include "run/MyProcess.h"

namespace brivantor {

TDVDRun::TDVDRun(TAppCore& core, TUserPrompt& prompt, QObject* parent)
    : QObject(parent), FCore(core), FPrompt(prompt), FBuilder(core, prompt),
      FMonitor(core, prompt, FUnshownRows) {
    FMonitor.setTexts(TRunTexts::DVD());
    FMonitor.setHost(this);
    // The runner works on the monitor's first encoder process; each ended command resets the step
    // bar.
    FRunner = new TDVDRipProcess(FMonitor.Encoder(0), FJobs, this);
    connect(FRunner, &TDVDRipProcess::commandEnded, this, [this] {
        FStepPosition = 0;
        Q_EMIT displayChanged();
    });
    connect(&FMonitor, &TBatchMonitor::positionTick, this, &TDVDRun::DVDPosTimerTimer);
    connect(&FMonitor, &TBatchMonitor::runEnded, this, &TDVDRun::runEnded);
}

TDVDRun::~TDVDRun() {
    // Detaches from the monitor so it makes no host calls into this object while its members are
    // destroyed.
    FMonitor.setHost(nullptr);
}

bool TDVDRun::DVDAddtoBatchBtnClick(ConversionSettings& settings, const TDVDJobChoices& choices) {
    std::unique_ptr<TDVDJob> job = FBuilder.DVDAddtoBatchBtnClick(settings, choices, FJobs.Jobs());
    if (!job)
        return false;
    FJobs.Add(std::move(job));
    return true;
}

bool TDVDRun::DVDBatchStartBtnClick(const TDVDRunOptions& options) {
    if (running())
        return false;
    if (FJobs.Count() == 0) {
        FPrompt.message(QStringLiteral("Error"), QStringLiteral("Please create DVD jobs first."),
                        TMessageIcon::Error);
        return false;
    }
    // Both are reset before queueing so lists left from a previous run do not add up.
    FMonitor.ResetRun();
    FRunner->ResetValues();
    // False when the jobs yield no commands at all.
    if (!QueueJobs())
        return false;
    for (int row = 0; row < FJobs.Count(); ++row)
        FJobs.SetProgress(row, QStringLiteral("Waiting..."), siWaiting);
    AddToLog(TAppLog::DVDCommandChannel, QString());
    FStepPosition = 0;
    FTotalPosition = 0;
    TRunSettings settings;
    // The runner deletes a stopped or failed job's files itself, job by job.
    settings.DeleteUnfinished = false;
    settings.CopyDate = false;
    settings.PlaySound = options.PlaySound;
    settings.OutputFolder = options.OutputFolder;
    settings.UseSourceFolder = false;
    return FMonitor.StartRun(settings, options.PostEncodeAction);
}

// A job whose files exist now (this list run before, or the user put a file there) rips under
// the next free name instead of over them.
void TDVDRun::RenameTakenOutputs() {
    for (int row = 0; row < FJobs.Count(); ++row) {
        QList<const TDVDJob*> others = FJobs.Jobs();
        // The job itself is left out, so its own names do not count as taken.
        others.removeAt(row);
        std::unique_ptr<TDVDJob> renamed = FBuilder.Renamed(FJobs.Job(row), others);
        if (!renamed)
            continue;
        AddToLog(TAppLog::MainChannel, QStringLiteral("The output of DVD job %1 exists already; "
                                                      "it is ripped to %2 instead.")
                                           .arg(row + 1)
                                           .arg(renamed->FilesToCheck.value(0)));
        FJobs.Replace(row, std::move(renamed));
    }
}

// Every job reports to the row it has now, whatever rows were removed since it was added. A
// job's renaming list is written again: the end of the last run deleted it.
bool TDVDRun::QueueJobs() {
    RenameTakenOutputs();
    QStringList outputsNeedingAudio;
    for (int row = 0; row < FJobs.Count(); ++row) {
        TDVDJob& job = FJobs.Job(row);
        // Each command reports to the row the job holds now.
        for (int& index : job.ListItemIndexes)
            index = row;
        FRunner->AddJob(job, row);
        FCore.FTempFilesToDelete << job.TempFiles;
        FCore.FFilesToCheck << job.FilesToCheck;
        if (job.WithAudio)
            outputsNeedingAudio << job.FilesToCheck;
        QString error;
        if (!job.RenameListFile.isEmpty() &&
            !TMencoderChain::WriteListFile(job.RenameListFile, job.RenameListText, error))
            AddToLog(TAppLog::MainChannel, QStringLiteral("Cannot write the list file ") +
                                               job.RenameListFile + QStringLiteral(": ") + error);
    }
    FMonitor.setOutputsNeedingAudio(outputsNeedingAudio);
    // The run starts only if at least one command was queued.
    return FRunner->CommandCount() > 0;
}

bool TDVDRun::DVDStopBtnClick() {
    // Captured before stopping, since a stop ends the run and running() would then read false.
    const bool wasRunning = running();
    return FMonitor.StopBtnClick() && wasRunning;
}

void TDVDRun::StopRun() {
    FMonitor.StopRun();
}

void TDVDRun::DVDBatchRemoveBtnClick(const QList<int>& rows) {
    if (!running())
        FJobs.Remove(rows);
}

void TDVDRun::DVDBatchClearBtnClick() {
    if (running() || !FPrompt.question(QStringLiteral("Remove All"),
                                       QStringLiteral("Remove all from batch DVD rip list?")))
        return;
    FJobs.Clear();
}

int TDVDRun::TotalPercent(int ended, int total, int stepPercent) {
    if (total <= 0)
        return 0;
    // Integer shares, every command weighing the same: 4 commands with 1 ended and the running one
    // at 50 give 25 + 12 = 37.
    return ended * 100 / total + stepPercent / total;
}

void TDVDRun::DVDPosTimerTimer() {
    const int total = FRunner->CommandCount();
    const int ended = FRunner->FilesDone();
    // Once every command has ended, the display is left as it was.
    if (!running() || ended >= total)
        return;
    FConsoleText = FRunner->ConsoleOutput();
    // The step bar never goes back within a command and never passes 100.
    FStepPosition = qBound(FStepPosition, FRunner->CurrentProgress(), 100);
    FInfoText = FRunner->Info() + QStringLiteral(" [") + IntegerToTime(FCore.FTimePassed) +
                QLatin1Char(']');
    // The total never decreases and is capped at 100.
    FTotalPosition = qMax(FTotalPosition, qMin(TotalPercent(ended, total, FStepPosition), 100));
    FHost->ShowProgress(FTotalPosition, 100);
    FHost->SetCaption(QString::number(FTotalPosition) + QLatin1Char('%'));
    Q_EMIT displayChanged();
}

void TDVDRun::SetEncodeEnabled(bool enabled) {
    FHost->SetEncodeEnabled(enabled);
    if (enabled)
        SetDVDControlsIdle();
    else
        Q_EMIT busyChanged(true);
}

void TDVDRun::SetDVDControlsIdle() {
    FConsoleText.clear();
    FInfoText.clear();
    FStepPosition = 0;
    FTotalPosition = 0;
    FHost->ShowProgress(0, 0);
    Q_EMIT busyChanged(false);
    Q_EMIT displayChanged();
}

// The monitor counts commands ended; the window shows the run's own percentage instead.
void TDVDRun::ShowProgress(int, int maximum) {
    // A maximum of 0 clears the bar; any other maximum shows the run's percentage out of 100
    // instead of the monitor's command count.
    FHost->ShowProgress(maximum == 0 ? 0 : FTotalPosition, maximum == 0 ? 0 : 100);
}

void TDVDRun::SetCaption(const QString& caption) {
    // A caption ending in "%" is the monitor's percentage and is replaced by the run's own.
    if (caption.endsWith(QLatin1Char('%')))
        FHost->SetCaption(QString::number(FTotalPosition) + QLatin1Char('%'));
    else
        FHost->SetCaption(caption);
}

} // namespace brivantor
