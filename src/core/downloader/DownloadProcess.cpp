/*
 * Turns download steps into jobs for a shared `TMyProcess` and reports its progress per list
 * entry. `AddCommand` appends a `TEncodeJob` for each step to the runner's job list and records
 * the step's kind code in `FProcessTypes` in the same order. The runner's start, output, exit and
 * failure signals become `stepState` emissions, each tagged with the entry of the current job.
 * When a step exits with a non-zero code and was not stopped by the user, the partial file of a
 * conversion step is deleted. `ResetValues` clears the jobs, the kind codes and the last output
 * together, so it comes before a new round of `AddCommand` calls.
 */
#include "downloader/DownloadProcess.h"

#include "downloader/DownloaderParsers.h"
#include "log/AppLog.h"
#include "run/MyProcess.h"

#include <QFile>
#include <QFileInfo>

namespace brivantor {

namespace {

// The order of the tests matters: a step with no program is the rename tool whatever its code,
// kind "5" is the download tool, a "[Remuxing]" label is MP4Box, and anything else is FFmpeg.
TProcessType processTypeOf(const TDownloadStep& step) {
    if (step.ProgramPath.isEmpty())
        return TProcessType::renametool;
    if (step.KindCode == QLatin1String("5"))
        return TProcessType::youtubedl;
    if (step.Label == QLatin1String("[Remuxing]"))
        return TProcessType::mp4box;
    return TProcessType::ffmpeg;
}

} // namespace

TDownloadProcess::TDownloadProcess(TMyProcess& runner, QObject* parent)
    : QObject(parent), FRunner(runner) {
    connect(&FRunner, &TMyProcess::jobStarted, this,
            [this](int) { ShowStepState(QStringLiteral("Starting..."), 0); });
    connect(&FRunner, &TMyProcess::lineReceived, this, &TDownloadProcess::ProcessRead);
    connect(&FRunner, &TMyProcess::jobExited, this, &TDownloadProcess::ProcessTerminate);
    connect(&FRunner, &TMyProcess::jobsFailed, this,
            [this](int) { ShowStepState(QStringLiteral("Failed"), 0); });
}

int TDownloadProcess::DownloadPercent(const QString& line) {
    return brivantor::DownloadPercent(line);
}

void TDownloadProcess::AddCommand(const TDownloadStep& step, int entryIndex,
                                  const QString& sourceFile) {
    TEncodeJob job;
    job.CommandLine = step.CommandLine;
    job.ProcessPath = step.ProgramPath;
    job.ProcessType = processTypeOf(step);
    job.SourceFileName = sourceFile;
    job.EncodingInformation = step.Label;
    job.FileListIndex = entryIndex;
    // The job remembers the file it produces, and `DeleteFailedConversion` later uses this to find
    // the partial file.
    job.FinalFilePath = step.ResultFile;
    job.RunOnlyAfterSuccess = step.RunOnlyAfterSuccess;
    FRunner.EncodeJobs().append(job);
    // Kept in step with the runner's job list, one code per appended job.
    FProcessTypes << step.KindCode;
}

void TDownloadProcess::Start() {
    FRunner.Start();
}

void TDownloadProcess::Stop() {
    FRunner.Stop();
}

void TDownloadProcess::ResetValues() {
    FRunner.ResetValues();
    FProcessTypes.clear();
    FConsoleOutput.clear();
}

int TDownloadProcess::FilesDone() const {
    return FRunner.FilesDone();
}

int TDownloadProcess::CommandCount() const {
    return FRunner.CommandCount();
}

QStringList TDownloadProcess::CommandLines() const {
    QStringList lines;
    for (const TEncodeJob& job : FRunner.EncodeJobs())
        lines << job.CommandLine;
    return lines;
}

QStringList TDownloadProcess::Infos() const {
    QStringList labels;
    for (const TEncodeJob& job : FRunner.EncodeJobs())
        labels << job.EncodingInformation;
    return labels;
}

int TDownloadProcess::FileIndex() const {
    return FRunner.FileIndex();
}

QStringList TDownloadProcess::GetConsoleOutput() const {
    return FRunner.GetConsoleOutput();
}

qint64 TDownloadProcess::ProcessID() const {
    return FRunner.ProcessID();
}

void TDownloadProcess::ShowStepState(const QString& text, int percent) {
    // Nothing is emitted while the runner has no jobs, because `FileIndex` would then name entry
    // 0.
    if (FRunner.CommandCount() > 0)
        Q_EMIT stepState(FileIndex(), text, percent);
}

void TDownloadProcess::ProcessRead(const QString& text) {
    FConsoleOutput = text.trimmed();
    // The raw line is shown while its trimmed form is kept as the last output; a line without a
    // percentage sets the gauge to 0.
    ShowStepState(text, DownloadPercent(text));
}

void TDownloadProcess::ProcessTerminate(int exitCode) {
    // A user stop is tested first, so a killed step's non-zero code is shown as "Stopped" and its
    // file is kept.
    if (FRunner.StoppedByUser()) {
        ShowStepState(QStringLiteral("Stopped"), 0);
    } else if (exitCode != 0) {
        ShowStepState(QStringLiteral("Error code: ") +
                          QString::number(static_cast<unsigned int>(exitCode)),
                      0);
        // The job at `FilesDone()` is taken as the one that ended; `value` yields an empty job
        // beyond the list, and an empty job deletes nothing.
        DeleteFailedConversion(FRunner.EncodeJobs().value(FRunner.FilesDone()));
    } else {
        ShowStepState(QStringLiteral("Done"), 100);
    }
}

// FFmpeg leaves what it wrote before it failed; the output's name is the run's own (it never
// takes an existing file), so nothing but that wreck goes.
void TDownloadProcess::DeleteFailedConversion(const TEncodeJob& job) {
    // Only a "[Converting]" step whose result path names an existing regular file is touched.
    if (job.EncodingInformation != QLatin1String("[Converting]") || job.FinalFilePath.isEmpty() ||
        !QFileInfo(job.FinalFilePath).isFile())
        return;
    if (QFile::remove(job.FinalFilePath))
        AddToLog(TAppLog::MainChannel, QStringLiteral("Deleted unfinished file: ") +
                                           QFileInfo(job.FinalFilePath).fileName());
}

} // namespace brivantor
