#include "downloader/DownloadProcess.h"

#include "downloader/DownloaderParsers.h"
#include "run/MyProcess.h"

namespace brivantor {

namespace {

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
    job.FinalFilePath = step.ResultFile;
    job.RunOnlyAfterSuccess = step.RunOnlyAfterSuccess;
    FRunner.EncodeJobs().append(job);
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
    if (FRunner.CommandCount() > 0)
        Q_EMIT stepState(FileIndex(), text, percent);
}

void TDownloadProcess::ProcessRead(const QString& text) {
    FConsoleOutput = text.trimmed();
    ShowStepState(text, DownloadPercent(text));
}

void TDownloadProcess::ProcessTerminate(int exitCode) {
    if (FRunner.StoppedByUser())
        ShowStepState(QStringLiteral("Stopped"), 0);
    else if (exitCode != 0)
        ShowStepState(QStringLiteral("Error code: ") +
                          QString::number(static_cast<unsigned int>(exitCode)),
                      0);
    else
        ShowStepState(QStringLiteral("Done"), 100);
}

} // namespace brivantor
