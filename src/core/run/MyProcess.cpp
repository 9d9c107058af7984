/*
 * Drives a batch of encode jobs through one console process, one tool at a time. Start runs the
 * job at FCommandIndex; the process's finished signal lands in ProcessTerminate; and
 * EndFinishedJob advances the index and starts the next runnable job, so the chain continues from
 * each job's end. Output lines arrive in ProcessRead, which samples them to raise the job's row
 * percentage in the progress list. Failures collect in FFailures and each source's last line in
 * FLastLines. A failed start either fails its job alone or abandons the rest, per
 * FGoOnAfterFailedStart.
 */
#include "run/MyProcess.h"

#include "log/AppLog.h"
#include "platform/ArgumentLine.h"
#include "platform/ConsoleProcess.h"
#include "run/MuxLeftovers.h"
#include "run/ProgressList.h"
#include "run/ProgressParsers.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace brivantor {

namespace {

// The texts the State column shows once a job has ended.
const QString kDone = QStringLiteral("Done");
const QString kStopped = QStringLiteral("Stopped");
const QString kFailed = QStringLiteral("Failed");

// The same file, however the two paths are written.
bool samePath(const QString& a, const QString& b) {
    // canonicalFilePath is empty for a path that does not exist, so the comparison falls back to
    // absolute paths when either file is missing.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Text that is not a whole number, such as an empty reading, counts as 0 percent.
int toInteger(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

TMyProcess::TMyProcess(TProgressList* progressList, QObject* parent)
    : QObject(parent), FProcess(new TConsoleProcess(this)), FProgressList(progressList) {
    FProcess->setPriority(TProcessPriority::Idle);
    FProcess->setCaptureMode(TCaptureMode::Merged);
    // The lambda drops lineRead's second argument, so every line is handled alike.
    connect(FProcess, &TConsoleProcess::lineRead, this,
            [this](const QString& text, bool) { ProcessRead(text); });
    connect(FProcess, &TConsoleProcess::finished, this, &TMyProcess::ProcessTerminate);
}

TMyProcess::~TMyProcess() {
    // The tool dies with the console process; its end is not handled any more.
    FProcess->disconnect(this);
}

qint64 TMyProcess::ProcessID() const {
    return FProcess->processId();
}

QString TMyProcess::CurrentFile() const {
    return hasCurrentJob() ? currentJob().SourceFileName : QString();
}

TProcessType TMyProcess::CurrentProcessType() const {
    // Without a current job the kind falls back to ffmpeg.
    return hasCurrentJob() ? currentJob().ProcessType : TProcessType::ffmpeg;
}

int TMyProcess::CurrentDuration() const {
    return hasCurrentJob() ? currentJob().SourceDuration : 0;
}

QString TMyProcess::Info() const {
    return hasCurrentJob() ? currentJob().EncodingInformation : QString();
}

QString TMyProcess::ExeName() const {
    return hasCurrentJob() ? currentJob().ProcessPath : QString();
}

int TMyProcess::FileIndex() const {
    return hasCurrentJob() ? currentJob().FileListIndex : 0;
}

QStringList TMyProcess::GetConsoleOutput() const {
    // After ResetValues the previous tool's lines stay hidden until RunCurrentJob runs the next
    // tool.
    return FOutputForgotten ? QStringList() : FProcess->consoleOutput();
}

QString TMyProcess::ToolName(const TEncodeJob& job) {
    // The program path wins. A job without one names its tool by the command line's first word,
    // and a line that cannot be split is shown whole, trimmed.
    if (!job.ProcessPath.isEmpty())
        return QFileInfo(job.ProcessPath).fileName();
    const std::optional<QStringList> command = TArgumentLine::splitCommand(job.CommandLine);
    if (command && !command->isEmpty())
        return QFileInfo(command->first()).fileName();
    return job.CommandLine.trimmed();
}

void TMyProcess::Start() {
    // A tool is still running: only the diagnostic is set and nothing starts.
    if (ProcessID() != 0) {
        FConsoleOutput = QStringLiteral("not 0");
        return;
    }
    // Nothing left: every job ran, or the rest was abandoned after a failed start.
    if (!hasCurrentJob() || FNotStarted > 0) {
        FConsoleOutput = QStringLiteral("0 cmd");
        return;
    }
    // No row yet: if the start fails below, AddCurrentRow makes one in the failure path.
    FItem = -1;
    const TEncodeJob& job = currentJob();
    // Only a named program is checked; an empty path leaves the program to the command line.
    if (!job.ProcessPath.isEmpty() && !QFileInfo(job.ProcessPath).isFile()) {
        FConsoleOutput = QStringLiteral("encoder");
        FailStart(QStringLiteral("Program not found: \"%1\"").arg(job.ProcessPath));
        return;
    }
    RunNextRunnableJob();
}

void TMyProcess::FailStart(const QString& reason) {
    // Off: this job and all after it are abandoned. On: only this job fails and the next runnable
    // one starts.
    if (!FGoOnAfterFailedStart) {
        FailRemainingJobs(reason);
        return;
    }
    FailCurrentJob(reason);
    RunNextRunnableJob();
}

// Jobs that depend on an earlier job of their source that failed are passed over: they would
// work on a missing or incomplete file.
void TMyProcess::RunNextRunnableJob() {
    while (hasCurrentJob()) {
        if (currentJob().RunOnlyAfterSuccess && EarlierJobFailed(currentJob())) {
            AddToLog(TAppLog::MainChannel, QStringLiteral("Skipped ") + ToolName(currentJob()) +
                                               QStringLiteral(" for ") +
                                               QFileInfo(CurrentFile()).fileName() +
                                               QStringLiteral(" because an earlier step failed."));
            // The skipped job counts as ended: the index moves on and jobEnded is emitted, so
            // FilesDone includes it.
            ++FCommandIndex;
            Q_EMIT jobEnded();
            continue;
        }
        // True means a tool runs and its end continues the chain. False without
        // FGoOnAfterFailedStart means everything left was abandoned. False with it means
        // FailCurrentJob already moved the index, so the loop tries the next job.
        if (RunCurrentJob() || !FGoOnAfterFailedStart)
            return;
    }
    // Reached only when no job is left.
    FItem = -1;
    FEncoderStatus = TEncoderStatus::esDone;
}

bool TMyProcess::EarlierJobFailed(const TEncodeJob& job) const {
    // Any recorded failure of the same source counts, whether its tool exited non-zero or could
    // not start.
    for (const TJobFailure& failure : FFailures) {
        if (failure.Job.FileListIndex == job.FileListIndex)
            return true;
    }
    return false;
}

// False when the tool could not be started: with `FGoOnAfterFailedStart` the job has then
// ended as failed and the caller moves on, otherwise every remaining job was abandoned.
bool TMyProcess::RunCurrentJob() {
    const TEncodeJob& job = currentJob();
    FProcess->setProgram(job.ProcessPath);
    FProcess->setCommandLine(job.CommandLine);
    FEncoderStatus = TEncoderStatus::esEncoding;
    // The row exists before run, so a failed start marks this same row as failed instead of adding
    // another.
    AddCurrentRow();
    // Clears the hiding set by ResetValues so GetConsoleOutput shows the new tool's lines.
    FOutputForgotten = false;
    if (!FProcess->run()) {
        if (FGoOnAfterFailedStart)
            FailCurrentJob(FProcess->errorString());
        else
            FailRemainingJobs(FProcess->errorString());
        return false;
    }
    Q_EMIT jobStarted(FItem);
    return true;
}

// The current job's tool cannot run: the job ends as failed, like a tool that exits with an
// error, and the jobs after it stay to be run.
void TMyProcess::FailCurrentJob(const QString& reason) {
    // A copy, since the index moves on below and currentJob would then be the next job.
    const TEncodeJob failed = currentJob();
    AddToLog(TAppLog::MainChannel,
             QStringLiteral("Cannot start ") + ToolName(failed) + QStringLiteral(" for ") +
                 QFileInfo(failed.SourceFileName).fileName() + QStringLiteral(": ") + reason);
    // Start's program check fails before any row was added, so one is made here.
    if (FItem < 0)
        AddCurrentRow();
    SetRow(FItem, kFailed, QStringLiteral("0"), siStopped);
    FItem = -1;
    FEncoderStatus = TEncoderStatus::esStopped;
    ++FCommandIndex;
    ++FStartFailures;
    // Not started, no exit code (-1), and the reason serves as both Reason and LastLine.
    FFailures.append({failed, true, -1, reason, reason});
    FLastLines.insert(failed.FileListIndex, reason);
    Q_EMIT jobFailed(failed, reason);
    Q_EMIT jobEnded();
}

void TMyProcess::AddCurrentRow() {
    FItem = -1;
    if (FProgressList == nullptr)
        return;
    FItem = FProgressList->AddRow(
        {QFileInfo(CurrentFile()).fileName(), Info(), QStringLiteral("0"), siRunning});
}

// The current job's tool cannot run: this job and every one after it are abandoned, shown as
// failed, and counted so the batch can still come to its end.
void TMyProcess::FailRemainingJobs(const QString& reason) {
    FEncoderStatus = TEncoderStatus::esStopped;
    const TEncodeJob& job = currentJob();
    AddToLog(TAppLog::MainChannel,
             QStringLiteral("Cannot start ") + ToolName(job) + QStringLiteral(" for ") +
                 QFileInfo(job.SourceFileName).fileName() + QStringLiteral(": ") + reason);
    if (FItem < 0)
        AddCurrentRow();
    SetRow(FItem, kFailed, QStringLiteral("0"), siStopped);
    FItem = -1;
    // With five jobs and job 2 failing, failed is 3, so FilesDone 2 plus FailedCount 3 reaches
    // CommandCount 5. FCommandIndex itself stays put.
    const int failed = CommandCount() - FCommandIndex;
    for (int index = FCommandIndex; index < CommandCount(); ++index) {
        const TEncodeJob& abandoned = FEncodeJobs.at(index);
        FFailures.append({abandoned, true, -1, reason, reason});
        FLastLines.insert(abandoned.FileListIndex, reason);
        // The current job already has its row; each later job gets a new row shown as Failed.
        if (index > FCommandIndex && FProgressList != nullptr)
            FProgressList->AddRow({QFileInfo(abandoned.SourceFileName).fileName(), kFailed,
                                   QStringLiteral("0"), siStopped});
        Q_EMIT jobFailed(abandoned, reason);
    }
    FNotStarted += failed;
    Q_EMIT jobsFailed(failed);
}

void TMyProcess::ProcessRead(const QString& text) {
    Q_EMIT lineReceived(text);
    // With SampleEvery 5, calls one to four only emit the line; the fifth is sampled.
    ++FTerminateCounter;
    if (FTerminateCounter % SampleEvery != 0)
        return;
    FConsoleOutput = text.trimmed();
    if (FProgressList == nullptr || !FProgressList->HasRow(FItem))
        return;
    bool ok = false;
    const int shown = FProgressList->Row(FItem).Percentage.toInt(&ok);
    // A row whose percentage is not a number is left as it is.
    if (!ok)
        return;
    const int progress = CurrentProgress();
    // The shown percentage never goes down: 40 stays when a later line reads as 12 or 0.
    if (progress > shown)
        FProgressList->SetPercentage(FItem, QString::number(progress));
}

int TMyProcess::CurrentProgress() const {
    // No sampled line, or no running tool, reads as 0.
    if (FConsoleOutput.isEmpty() || ProcessID() == 0)
        return 0;
    return ProgressOf(CurrentProcessType(), FConsoleOutput, CurrentDuration());
}

int TMyProcess::ProgressOf(TProcessType type, const QString& line, int duration) {
    switch (type) {
    case TProcessType::ffmpeg:
        return toInteger(GetFFmpegPosition(line, duration));
    case TProcessType::mencoder:
        return toInteger(GetMencoderPosition(line));
    case TProcessType::mp4box:
        return toInteger(GetMp4Progress(line));
    default:
        return 0;
    }
}

QString TMyProcess::LastConsoleLine() const {
    // The error lines of everything the tool printed, not only of the sampled line.
    return ErrorLines(FProcess->consoleOutput());
}

// FFmpeg says why it failed after its stream map and before its last progress line: the error
// text is the run of plain lines at the end, with the progress lines, the end summary and the
// indented stream listings left out, and nothing from before the section headers. The lines
// come back in the tool's order, at most `MaxErrorLines` of them, one a line.
QString TMyProcess::ErrorLines(const QStringList& lines) {
    static const QStringList kHeaders{QStringLiteral("Press [q] to stop"),
                                      QStringLiteral("Stream mapping:"),
                                      QStringLiteral("Output #"),
                                      QStringLiteral("Input #"),
                                      QStringLiteral("ffmpeg version "),
                                      QStringLiteral("MEncoder "),
                                      QStringLiteral("MP4Box ")};
    static const QStringList kProgress{QStringLiteral("frame="), QStringLiteral("size="),
                                       QStringLiteral("Pos:"),
                                       QStringLiteral("Last message repeated ")};
    QStringList quoted;
    // Walks back from the last line, so the limit keeps the lines nearest the end. For "Stream
    // mapping:", "  Stream #0:0 -> #0:0", "Unknown encoder 'x'", "Conversion failed!" it yields
    // the last two in that order; the indented line is skipped and the walk stops at the header.
    for (auto line = lines.crbegin(); line != lines.crend() && quoted.size() < MaxErrorLines;
         ++line) {
        const QString trimmed = line->trimmed();
        // A non-empty trimmed text means the line is non-empty, so front() is valid; a leading
        // space marks an indented listing.
        if (trimmed.isEmpty() || line->front().isSpace())
            continue;
        const auto startsWithAny = [&](const QStringList& starts) {
            return std::any_of(starts.cbegin(), starts.cend(),
                               [&](const QString& start) { return trimmed.startsWith(start); });
        };
        if (startsWithAny(kHeaders))
            break;
        if (startsWithAny(kProgress) || trimmed.contains(QLatin1String("muxing overhead")))
            continue;
        // Prepending while walking backwards restores the tool's order.
        quoted.prepend(trimmed);
    }
    if (quoted.isEmpty()) {
        // Nothing but listings and progress: the last line still says where the tool stopped.
        for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
            const QString trimmed = line->trimmed();
            if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("Last message repeated ")))
                return trimmed;
        }
    }
    return quoted.join(QLatin1Char('\n'));
}

void TMyProcess::ProcessTerminate(int exitCode) {
    // The status is set before jobExited, so handlers already see the tool as ended.
    FEncoderStatus = TEncoderStatus::esStopped;
    Q_EMIT jobExited(exitCode);
    // Stop sets FStoppedByUser before killing, which routes the end here. A stopped job neither
    // advances the index nor starts the next.
    if (FStoppedByUser)
        EndStoppedJob();
    else
        EndFinishedJob(exitCode);
}

void TMyProcess::EndStoppedJob() {
    SetRow(FItem, kStopped, QStringLiteral("0"), siStopped);
    if (!hasCurrentJob())
        return;
    // Mux leftovers are removed whatever the setting; the output only with FDeleteUnfinished.
    TMuxLeftovers::Remove(currentJob());
    if (FDeleteUnfinished)
        DeleteUnfinishedFile(currentJob());
}

void TMyProcess::DeleteUnfinishedFile(const TEncodeJob& job) {
    const QString path = job.EncodingOutputFilePath;
    // A missing output, or one that is not a regular file, is left alone.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // An output named like a source would take the user's file with it.
    if (IsSourceOfAnyJob(path)) {
        AddToLog(TAppLog::MainChannel, QStringLiteral("Kept unfinished file ") + path +
                                           QStringLiteral(" because it is a source file."));
        return;
    }
    RemoveUnfinishedFile(path);
}

void TMyProcess::RemoveUnfinishedFile(const QString& path) {
    QFile file(path);
    if (file.remove())
        AddToLog(TAppLog::MainChannel,
                 QStringLiteral("Deleted unfinished file: ") + QFileInfo(path).fileName());
    else
        AddToLog(TAppLog::MainChannel, QStringLiteral("Cannot delete unfinished file ") + path +
                                           QStringLiteral(": ") + file.errorString());
}

// A failed job's output is as unfinished as a stopped one's and goes by the same setting; an
// empty one is never worth keeping.
void TMyProcess::DeleteFailedOutput(const TEncodeJob& job) {
    const QFileInfo output(job.EncodingOutputFilePath);
    if (job.EncodingOutputFilePath.isEmpty() || !output.isFile())
        return;
    if (FDeleteUnfinished || output.size() == 0)
        DeleteUnfinishedFile(job);
}

bool TMyProcess::IsSourceOfAnyJob(const QString& path) const {
    // Every job of the batch is checked, so an output that is another job's source also stays.
    for (const TEncodeJob& job : FEncodeJobs) {
        if (!job.SourceFileName.isEmpty() && samePath(path, job.SourceFileName))
            return true;
    }
    return false;
}

void TMyProcess::EndFinishedJob(int exitCode) {
    if (!hasCurrentJob())
        return;
    // Copied before the index moves on, because the signals and cleanup below need the ended job.
    const TEncodeJob ended = currentJob();
    ++FCommandIndex;
    const QString lastLine = LastConsoleLine();
    // Stored for successful jobs too, so LastLineOf describes the last ended job of each source.
    FLastLines.insert(ended.FileListIndex, lastLine);
    if (exitCode == 0) {
        SetRow(FItem, kDone, QStringLiteral("100"), siFinished);
    } else {
        const QString reason = QStringLiteral("exit code %1").arg(exitCode);
        FFailures.append({ended, false, exitCode, reason, lastLine});
        AddToLog(TAppLog::MainChannel, ToolName(ended) + QStringLiteral(" ended with ") + reason +
                                           QStringLiteral(" on ") +
                                           QFileInfo(ended.SourceFileName).fileName() +
                                           QStringLiteral("."));
        // The failed row keeps the percentage it had reached; without a list the row is empty and
        // SetRow does nothing anyway.
        const TProgressRow row = FProgressList ? FProgressList->Row(FItem) : TProgressRow{};
        SetRow(FItem, kFailed, row.Percentage, siStopped);
        Q_EMIT jobFailed(ended, lastLine);
        TMuxLeftovers::Remove(ended);
        DeleteFailedOutput(ended);
    }
    Q_EMIT jobEnded();
    // After the last job the last sampled line stays readable through ConsoleOutput. Otherwise it
    // is cleared, so the next job's progress does not read the old line.
    if (hasCurrentJob())
        FConsoleOutput.clear();
    RunNextRunnableJob();
}

void TMyProcess::SetRow(int row, const QString& state, const QString& percentage, int image) {
    // No list, or FItem -1 for a job without a row, makes this a no-op.
    if (FProgressList == nullptr || !FProgressList->HasRow(row))
        return;
    TProgressRow updated = FProgressList->Row(row);
    updated.State = state;
    updated.Percentage = percentage;
    updated.StateImage = image;
    FProgressList->SetRow(row, updated);
}

void TMyProcess::Stop() {
    if (ProcessID() == 0)
        return;
    FEncoderStatus = TEncoderStatus::esStopped;
    // Set before kill so ProcessTerminate takes the stopped path; only ResetValues clears it.
    FStoppedByUser = true;
    FProcess->kill();
}

void TMyProcess::ResetValues() {
    // The progress list, the status and both settings are left untouched.
    FEncodeJobs.clear();
    FCommandIndex = 0;
    FConsoleOutput.clear();
    FOutputForgotten = true;
    FStoppedByUser = false;
    FItem = -1;
    FTerminateCounter = 0;
    FNotStarted = 0;
    FStartFailures = 0;
    FFailures.clear();
    FLastLines.clear();
}

bool TMyProcess::waitForFinished(int timeoutMs) {
    return FProcess->waitForFinished(timeoutMs);
}

} // namespace brivantor
