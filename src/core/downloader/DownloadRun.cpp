/*
 * Turns the download list into commands and runs them. `BuildCommands` resets the runners and
 * counters, writes the credentials file, builds one `TDownloadChain` per item, skips items already
 * downloaded and spreads the chains over the runners by entry index. `StartDownloadBtnClick` then
 * hands the run to the `TBatchMonitor`, whose `runEnded` leads here to remove the credentials and
 * save the logs. The credentials file is removed when no command was made, when the run fails to
 * start and when the run ends. Skipped videos are added into the progress and the caption, so that
 * the gauge covers the whole list.
 */
#include "downloader/DownloadRun.h"

#include "app/AppCore.h"
#include "cmdline/CommandLineText.h"
#include "downloader/DownloadProcess.h"
#include "downloader/DownloaderQueries.h"
#include "log/AppLog.h"
#include "platform/PrivateFolder.h"
#include "platform/UserPrompt.h"
#include "run/MyProcess.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace brivantor {

namespace {

void log(const QString& text) {
    AddToLog(TAppLog::MainChannel, text);
}

// No audio and no video makes no file; copying both streams, or the audio alone, of a download
// converts nothing.
bool UnusableCodecPair(const ConversionSettings& conversion) {
    const int audio = conversion.AudioCodecIndex;
    const int video = conversion.VideoCodecIndex;
    // For example, audio `acDirectCopy` with video `vcNone` is unusable, while `acDirectCopy` with
    // any encoding video codec is usable.
    return (audio == acNone && video == vcNone) ||
           (audio == acDirectCopy && (video == vcDirectCopy || video == vcNone));
}

} // namespace

TDownloadRun::TDownloadRun(TAppCore& core, TUserPrompt& prompt, QObject* parent)
    : QObject(parent), FCore(core), FPrompt(prompt), FMonitor(core, prompt, FUnshownRows, this) {
    TRunTexts texts = TRunTexts::Download();
    // A conversion after a download is told as a conversion failure.
    texts.FailureSummary = [this](const QList<TFailedOutput>& failed) {
        // With 3 failed outputs of which 1 is a conversion result, the text reads " failed to
        // download 2 files. It failed to convert 1 downloaded files. Please check logs."
        const qsizetype converted =
            std::count_if(failed.cbegin(), failed.cend(), [this](const TFailedOutput& output) {
                return FConvertedOutputs.contains(output.Path);
            });
        const qsizetype downloaded = failed.size() - converted;
        QStringList parts;
        if (downloaded > 0)
            parts << QStringLiteral(" failed to download ") + QString::number(downloaded) +
                         QStringLiteral(" files.");
        if (converted > 0)
            parts << QStringLiteral(" failed to convert ") + QString::number(converted) +
                         QStringLiteral(" downloaded files.");
        return parts.join(QStringLiteral(" It")) + QStringLiteral(" Please check logs.");
    };
    FMonitor.setTexts(texts);
    FMonitor.setHost(this);
    // Each runner wraps the monitor's encoder of the same index, and its frame updates are
    // forwarded unchanged.
    for (int index = 0; index < RunnerCount; ++index) {
        FRunners[index] = new TDownloadProcess(FMonitor.Encoder(index), this);
        connect(FRunners[index], &TDownloadProcess::stepState, this, &TDownloadRun::stepState);
    }
    connect(&FMonitor, &TBatchMonitor::runEnded, this, &TDownloadRun::RunEnded);
}

TDownloadRun::~TDownloadRun() {
    FMonitor.setHost(nullptr);
}

bool TDownloadRun::PrepareOutputFolder(const QString& folder) {
    // An existing folder is accepted as it is; the "Downloaded" and "Converted" subfolders are
    // created only together with a new folder.
    if (QFileInfo(folder).isDir())
        return true;
    QDir root;
    if (root.mkpath(folder) &&
        root.mkpath(TCommandLineText::Join(folder, QStringLiteral("Downloaded"))) &&
        root.mkpath(TCommandLineText::Join(folder, QStringLiteral("Converted"))))
        return true;
    FPrompt.message(QStringLiteral("Error"), QStringLiteral("Cannot create output folder."),
                    TMessageIcon::Error);
    return false;
}

bool TDownloadRun::AlreadyDownloaded(const QString& finalFile, const QString& name, int entry) {
    // The skip happens only when double downloads are disabled and the file exists with an audio
    // stream; a file without audio is downloaded again.
    if (!FOptions.NoDoubleDownload || !QFileInfo::exists(finalFile) ||
        !TBatchMonitor::HasAudioStream(finalFile))
        return false;
    log(QStringLiteral("Ignoring \"") + name + QStringLiteral("\" because it contains audio."));
    Q_EMIT stepState(entry, QStringLiteral("Already downloaded"), 100);
    // Counted so that the progress and the caption still cover the whole list.
    ++FSkippedVideoCount;
    return true;
}

// The renaming tool deletes and renames the files the list names, so the list is written only
// into the program's private folder as it stands right now.
bool TDownloadRun::WriteRenameList(const TDownloadChain& chain) {
    if (!TPrivateFolder::Verify(QFileInfo(chain.RenameListPath).path()))
        return false;
    QSaveFile file(chain.RenameListPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Lines are joined with '\n', end with one, and are written as UTF-8; the file appears only if
    // the commit succeeds.
    file.write(chain.RenameListLines.join(QLatin1Char('\n')).toUtf8() + '\n');
    if (!file.commit())
        return false;
    // Registered with the core's list of temporary files to delete.
    FCore.FTempFilesToDelete << chain.RenameListPath;
    return true;
}

void TDownloadRun::AddChain(const TDownloadChain& chain, int entry, bool writeFiles) {
    // A chain whose rename list cannot be written is dropped whole, so no step of it is queued; a
    // run that writes no files queues the steps without writing the list.
    if (!chain.RenameListPath.isEmpty() && writeFiles && !WriteRenameList(chain)) {
        log(QStringLiteral("Cannot create command lines for \"") + chain.FinalFile +
            QStringLiteral("\": cannot write ") + chain.RenameListPath);
        return;
    }
    // Entries are dealt out by remainder: with a count of 2, entries 0, 2 and 4 go to runner 0 and
    // entries 1 and 3 to runner 1. The count is clamped to at least 1, so the remainder is always
    // defined.
    TDownloadProcess& runner = *FRunners.at(entry % FOptions.DownloadCount);
    for (const TDownloadStep& step : chain.Steps) {
        runner.AddCommand(step, entry, chain.FinalFile);
        ++FCommandCount;
        if (step.Label == QLatin1String("[Converting]"))
            FConvertedOutputs << step.ResultFile;
    }
    // Later chains are built against these taken names, so two entries do not claim the same file.
    FTakenFiles << chain.UsedFiles;
    FCore.FFilesToCheck << chain.FilesToCheck;
    if (chain.AudioExpected)
        FOutputsNeedingAudio << chain.FinalFile;
}

bool TDownloadRun::BuildCommands(const QList<TDownloadItem>& items,
                                 const TDownloadRunOptions& options,
                                 const ConversionSettings& conversion, bool writeFiles) {
    if (items.isEmpty()) {
        FPrompt.message(QStringLiteral("Error"), QStringLiteral("Please add links first."),
                        TMessageIcon::Error);
        return false;
    }
    FOptions = options;
    // A requested count of 0 becomes 1, and one above `RunnerCount` becomes `RunnerCount`.
    FOptions.DownloadCount = std::clamp(options.DownloadCount, 1, RunnerCount);
    const QString folder = conversion.OutputFolder;
    if (writeFiles && !PrepareOutputFolder(folder))
        return false;
    // The monitor and every runner are reset before any entry is marked "Waiting...", so no job
    // from a previous run remains.
    FMonitor.ResetRun();
    for (TDownloadProcess* runner : FRunners)
        runner->ResetValues();
    for (int entry = 0; entry < items.size(); ++entry)
        Q_EMIT stepState(entry, QStringLiteral("Waiting..."), 0);
    FCommandCount = 0;
    FSkippedVideoCount = 0;
    FOutputsNeedingAudio.clear();
    FTakenFiles.clear();
    FConvertedOutputs.clear();
    if (writeFiles)
        QFile::remove(QDir(FCore.folders().FLogFolder).filePath(QStringLiteral("cmd.txt")));
    const bool unusable = UnusableCodecPair(conversion);
    if (unusable)
        log(QStringLiteral("Skipping downloaded video encoding. Selected audio and video codec "
                           "combination cannot be used."));
    QString error;
    if (writeFiles &&
        !FCredentials.Write(FCore.folders().FTempFolder, options.Credentials, error)) {
        FPrompt.message(QStringLiteral("Error"), error, TMessageIcon::Error);
        return false;
    }
    TDownloadChainSettings settings;
    settings.OutputFolder = folder;
    // When files are written, the fragment of the file just written is used; otherwise the
    // fragment names the path the credentials file would have, or an empty path when no
    // credentials are set.
    settings.Credentials =
        writeFiles
            ? FCredentials.Fragment()
            : TDownloaderQueries::Credentials(
                  options.Credentials.isSet() ? QDir(FCore.folders().FTempFolder)
                                                    .filePath(QStringLiteral("{credentials}.conf"))
                                              : QString());
    const TToolLocations& tools = FCore.tools();
    settings.YoutubedlPath = tools.FYoutubedlPath;
    settings.FFmpegPath = tools.FFFMpegPath;
    settings.Mp4BoxPath = tools.FMp4BoxPath;
    settings.RenamePath = tools.FRenamePath;
    settings.TempFolder = FCore.folders().FTempFolder;
    settings.DashAudio = options.DashAudio;
    // A null conversion means the chains only download, either because conversion is off or
    // because the codec pair is unusable.
    settings.Conversion = options.ConvertDownloaded && !unusable ? &conversion : nullptr;
    for (int entry = 0; entry < items.size(); ++entry) {
        // Keeps the window responsive while a long list is built.
        QCoreApplication::processEvents();
        const TDownloadItem& item = items.at(entry);
        const TDownloadEntry chainEntry{item.Link,           item.OutputFileName, item.Formats,
                                        item.FormatIntegers, item.FormatIndex,    item.Subtitle(),
                                        item.LinkType};
        const TDownloadChain chain =
            TDownloadChainBuilder::Build(chainEntry, entry, settings, FTakenFiles);
        if (!chain.Error.isEmpty()) {
            log(QStringLiteral("Cannot create command lines for \"") + item.Link +
                QStringLiteral("\": ") + chain.Error);
            Q_EMIT stepState(entry, QStringLiteral("Failed"), 0);
            continue;
        }
        if (!chain.Note.isEmpty())
            log(chain.Note);
        // The check uses the chain's natural file, and a skipped entry is shown as "Already
        // downloaded".
        if (AlreadyDownloaded(chain.NaturalFile, QFileInfo(chain.NaturalFile).fileName(), entry))
            continue;
        AddChain(chain, entry, writeFiles);
    }
    FMonitor.setOutputsNeedingAudio(FOutputsNeedingAudio);
    WriteCommandLogs(writeFiles);
    // Logged on every build, even when the count is 0.
    log(QStringLiteral("Ignoring ") + QString::number(FSkippedVideoCount) +
        QStringLiteral(" files."));
    if (FCommandCount == 0) {
        // No run follows, so the credentials file written above is removed here.
        FCredentials.Remove();
        FPrompt.message(QStringLiteral("Info"),
                        QStringLiteral("Did not create any commands. Perhaps you already "
                                       "downloaded all videos? Check logs pls."),
                        TMessageIcon::Information);
        return false;
    }
    return true;
}

QList<TRunnerCommands> TDownloadRun::RunnerCommands() const {
    // One entry per runner in runner order, empty runners included, each with its programs and
    // command lines paired by index.
    QList<TRunnerCommands> result;
    for (const TDownloadProcess* runner : FRunners) {
        TRunnerCommands commands;
        for (const TEncodeJob& job : runner->runner().EncodeJobs()) {
            commands.Programs << job.ProcessPath;
            commands.CommandLines << job.CommandLine;
        }
        result << commands;
    }
    return result;
}

// The lines never hold the password: it lives only in the credentials file.
void TDownloadRun::WriteCommandLogs(bool writeCmdFile) {
    TAppLog& appLog = TAppLog::instance();
    appLog.clearPage(TLogPage::DownloadLog);
    QStringList cmdLines;
    // Every runner gets a section in the log page, even one without lines; cmd.txt is written only
    // for a run that writes files and has commands.
    for (int index = 0; index < RunnerCount; ++index) {
        const QStringList lines = FRunners.at(index)->CommandLines();
        appLog.appendToPage(TLogPage::DownloadLog,
                            QStringList{QStringLiteral("Command lines") +
                                        QString::number(index + 1) + QLatin1Char(':')} +
                                lines);
        cmdLines << QStringLiteral("Download process") + QString::number(index + 1) +
                        QStringLiteral(": ") + lines.join(QLatin1Char('\n'));
    }
    if (!writeCmdFile || FCommandCount == 0)
        return;
    QFile file(QDir(FCore.folders().FLogFolder).filePath(QStringLiteral("cmd.txt")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(cmdLines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

bool TDownloadRun::StartDownloadBtnClick(const QList<TDownloadItem>& items,
                                         const TDownloadRunOptions& options,
                                         const ConversionSettings& conversion) {
    // A second start while a run is going does nothing.
    if (FMonitor.running() || !BuildCommands(items, options, conversion))
        return false;
    TRunSettings settings;
    settings.DeleteUnfinished = false;
    settings.CopyDate = false;
    settings.PlaySound = options.PlaySound;
    settings.OutputFolder = conversion.OutputFolder;
    if (!FMonitor.StartRun(settings, options.PostEncodeAction)) {
        // The run never started, so `RunEnded` will not remove the credentials file; it is removed
        // here instead.
        FCredentials.Remove();
        return false;
    }
    return true;
}

bool TDownloadRun::StopDownloadBtnClick() {
    return FMonitor.StopBtnClick();
}

void TDownloadRun::StopRun() {
    FMonitor.StopRun();
}

void TDownloadRun::RunEnded(const TRunReport& report) {
    // Removed on every end, while the console logs are saved only for a completed run.
    FCredentials.Remove();
    std::array<QStringList, TAppLog::DownloadRunnerCount> lines;
    for (int index = 0; index < RunnerCount; ++index)
        lines[index] = FRunners.at(index)->GetConsoleOutput();
    if (report.Completed)
        TAppLog::SaveDownloadLogs(FCore.folders().FLogFolder, lines);
    Q_EMIT runEnded(report);
}

void TDownloadRun::ShowProgress(int position, int maximum) {
    // A maximum of 0 is passed through as 0/0 without the skipped count.
    if (maximum == 0) {
        FHost->ShowProgress(0, 0);
        return;
    }
    // Skipped videos count as done, so 2 of 5 with 3 skipped shows as 5 of 8.
    FHost->ShowProgress(position + FSkippedVideoCount, maximum + FSkippedVideoCount);
}

void TDownloadRun::SetCaption(const QString& caption) {
    // Only a caption ending in '%' is recomputed, and never without commands, which keeps the
    // divisor above 0.
    if (!caption.endsWith(QLatin1Char('%')) || FCommandCount == 0) {
        FHost->SetCaption(caption);
        return;
    }
    const int done = FMonitor.position() + FSkippedVideoCount;
    const int total = FCommandCount + FSkippedVideoCount;
    // With the monitor at 2 of 4 commands and 2 skipped, the caption is 4 * 100 / 6, which is 66%.
    FHost->SetCaption(QString::number(done * 100 / total) + QLatin1Char('%'));
}

} // namespace brivantor
