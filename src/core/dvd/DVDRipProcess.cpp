/*
 * Feeds rip jobs to the shared runner and shows their progress in the jobs list. AddJob turns each
 * step of a job into one encode job of the runner. It also appends to parallel lists indexed by
 * command position (line, tool, kind, info, row). The runner's FilesDone count then finds the row
 * and kind of the running command. The runner's start, line, exit and failure signals update the
 * row's text and image and gather console output across commands. They also delete a job's written
 * files when it is stopped or fails. ResetValues clears these lists together with the runner's
 * state.
 */
#include "dvd/DVDRipProcess.h"

#include "dvd/DVDJobList.h"
#include "log/AppLog.h"
#include "run/EncodeJob.h"
#include "run/MyProcess.h"
#include "run/ProgressList.h"

#include <QFile>
#include <QFileInfo>

namespace brivantor {

namespace {

// This line of 45 "=" is written between the outputs of ended commands.
const QString kSeparator = QString(45, QLatin1Char('='));

// Any kind not listed here is run as MEncoder.
TProcessType processTypeOf(TDVDProcessType kind) {
    switch (kind) {
    case TDVDProcessType::dvdffmpeg:
        return TProcessType::ffmpeg;
    case TDVDProcessType::dvdmp4box:
        return TProcessType::mp4box;
    case TDVDProcessType::dvdrenametool:
        return TProcessType::renametool;
    default:
        return TProcessType::mencoder;
    }
}

} // namespace

TDVDRipProcess::TDVDRipProcess(TMyProcess& runner, TDVDJobList& rows, QObject* parent)
    : QObject(parent), FRunner(runner), FRows(rows) {
    // A missing tool fails its own job; the jobs after it still run.
    FRunner.setGoOnAfterFailedStart(true);
    // The rip's output is the job's source for the converter's runner, which keeps sources; the
    // unfinished files of a job are deleted here instead.
    FRunner.setDeleteUnfinished(false);
    connect(&FRunner, &TMyProcess::jobStarted, this, [this](int) { CommandStarted(); });
    connect(&FRunner, &TMyProcess::lineReceived, this, &TDVDRipProcess::ProcessRead);
    connect(&FRunner, &TMyProcess::jobExited, this, &TDVDRipProcess::ProcessTerminate);
    connect(&FRunner, &TMyProcess::jobFailed, this,
            [this](const TEncodeJob& job, const QString&) { CommandFailed(job); });
}

void TDVDRipProcess::AddJob(const TDVDJob& job, int row) {
    // The job's first file to check becomes every step's final path; value(0) gives an empty
    // string when the list is empty.
    const QString checked = job.FilesToCheck.value(0);
    for (qsizetype index = 0; index < job.CMDs.size(); ++index) {
        const TDVDProcessType kind = job.ProcessTypes.at(index);
        TEncodeJob command;
        command.CommandLine = job.CMDs.at(index);
        command.ProcessPath = job.EncoderPaths.at(index);
        command.ProcessType = processTypeOf(kind);
        command.SourceFileName = job.OutputFile;
        // The length the output test expects; FFmpeg's steps show no percentage.
        command.SourceDuration = kind == TDVDProcessType::dvdffmpeg ? 0 : job.Duration;
        command.EncodingInformation = job.Infos.at(index);
        // The row lets each signal about this command find and update its line in the list.
        command.FileListIndex = row;
        command.FinalFilePath = checked;
        // Every later step works on what the steps before it wrote.
        command.RunOnlyAfterSuccess = index > 0;
        FRunner.EncodeJobs().append(command);
        FCommandLines << command.CommandLine;
        FEncoderPaths << command.ProcessPath;
        FProcessTypes << kind;
        FInfos << command.EncodingInformation;
        FListItemIndexes << row;
    }
    FFileNames << job.FilePaths;
    FOutputFiles << job.OutputFiles;
    // Files are keyed by row, so a failure deletes only that job's files; a second AddJob for the
    // same row replaces them.
    FJobFiles.insert(row, job.WrittenFiles);
}

void TDVDRipProcess::Start() {
    FRunner.Start();
}

void TDVDRipProcess::Stop() {
    if (ProcessID() == 0)
        return;
    FFileNames.clear();
    FRunner.Stop();
}

void TDVDRipProcess::ResetValues() {
    FRunner.ResetValues();
    FCommandLines.clear();
    FEncoderPaths.clear();
    FConsoleOutput.clear();
    FFileNames.clear();
    FProcessTypes.clear();
    FInfos.clear();
    FOutputFiles.clear();
    FTerminateCounter = 0;
    FListItemIndexes.clear();
    FEndedOutput.clear();
    FJobFiles.clear();
}

int TDVDRipProcess::FilesDone() const {
    return FRunner.FilesDone();
}

int TDVDRipProcess::CommandCount() const {
    return FRunner.CommandCount();
}

TEncoderStatus TDVDRipProcess::EncoderStatus() const {
    return FRunner.EncoderStatus();
}

qint64 TDVDRipProcess::ProcessID() const {
    return FRunner.ProcessID();
}

QString TDVDRipProcess::CurrentFile() const {
    return FRunner.CurrentFile();
}

TDVDProcessType TDVDRipProcess::CurrentProcessType() const {
    // FilesDone counts finished commands, so it is the index of the running one; past the end, the
    // kind defaults to MEncoder.
    return FProcessTypes.value(FilesDone(), TDVDProcessType::dvdmencoder);
}

QString TDVDRipProcess::Info() const {
    return FRunner.Info();
}

QString TDVDRipProcess::ExeName() const {
    return FRunner.ExeName();
}

QStringList TDVDRipProcess::GetConsoleOutput() const {
    if (ProcessID() == 0)
        return FEndedOutput;
    // The ended commands' output comes first, then the running command's.
    return FEndedOutput + FRunner.GetConsoleOutput();
}

int TDVDRipProcess::CurrentProgress() const {
    if (FConsoleOutput.isEmpty() || ProcessID() == 0)
        return 0;
    // Progress is parsed from the last sampled line only, with the runner's parser for the current
    // tool.
    return TMyProcess::ProgressOf(processTypeOf(CurrentProcessType()), FConsoleOutput, 0);
}

int TDVDRipProcess::CurrentRow() const {
    // This gives -1 when no command is at that position, and the list's setters ignore that row.
    return FListItemIndexes.value(FilesDone(), -1);
}

void TDVDRipProcess::CommandStarted() {
    FConsoleOutput.clear();
    const int row = CurrentRow();
    FRows.SetProgress(row, QStringLiteral("0"), siRunning);
    if (FRows.HasRow(row))
        Q_EMIT FRows.rowStarted(row);
}

void TDVDRipProcess::ProcessRead(const QString& text) {
    ++FTerminateCounter;
    if (FTerminateCounter % SampleEvery != 0)
        return;
    FConsoleOutput = text.trimmed();
    const int row = CurrentRow();
    bool shown = false;
    const int percentage = FRows.Progress(row).toInt(&shown);
    const int progress = CurrentProgress();
    // Only a numeric progress is raised, and only upward, so "Stopped" or "Failed" are never
    // overwritten and progress never moves back.
    if (shown && percentage < progress)
        FRows.SetProgressText(row, QString::number(progress));
}

// Runs before the runner moves on, so the ended command is still the current one.
void TDVDRipProcess::ProcessTerminate(int exitCode) {
    // The finished command's output is kept before the runner moves on to the next one.
    FEndedOutput << FRunner.GetConsoleOutput() << kSeparator;
    const int row = CurrentRow();
    if (FRunner.StoppedByUser()) {
        FRows.SetProgress(row, QStringLiteral("Stopped"), siStopped);
        DeleteUnfinishedFiles(row);
    } else if (exitCode == 0)
        FRows.SetProgress(row, QStringLiteral("100"), siFinished);
    if (FilesDone() + 1 >= CommandCount())
        FFileNames.clear();
    Q_EMIT commandEnded();
}

// A tool that exited with an error, or could not be started (then no end was reported).
void TDVDRipProcess::CommandFailed(const TEncodeJob& job) {
    FRows.SetProgress(job.FileListIndex, QStringLiteral("Failed"), siStopped);
    DeleteUnfinishedFiles(job.FileListIndex);
    // Only a start failure records its reason and emits commandEnded here, because no end was
    // reported for that command.
    const bool notStarted =
        !FRunner.Failures().isEmpty() && FRunner.Failures().constLast().NotStarted;
    if (!notStarted)
        return;
    FEndedOutput << FRunner.Failures().constLast().Reason << kSeparator;
    Q_EMIT commandEnded();
}

// The run made every name free when it started, so each file of the job that exists now was
// written by it.
void TDVDRipProcess::DeleteUnfinishedFiles(int row) {
    // take removes the row's entry, so a second call for the same row deletes nothing.
    const QStringList files = FJobFiles.take(row);
    for (const QString& path : files) {
        // Only paths that exist as regular files are removed; a path never written is passed over.
        if (QFileInfo(path).isFile())
            TMyProcess::RemoveUnfinishedFile(path);
    }
}

} // namespace brivantor
