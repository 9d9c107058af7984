#pragma once

#include "downloader/CredentialsFile.h"
#include "downloader/DownloadChain.h"
#include "downloader/DownloadItem.h"
#include "run/BatchMonitor.h"
#include "run/ProgressList.h"
#include "run/RunHost.h"

#include <QList>
#include <QObject>
#include <array>
#include <memory>

namespace brivantor {

class TAppCore;
class TDownloadProcess;
class TUserPrompt;
struct ConversionSettings;

// What a download run reads when it starts.
struct TDownloadRunOptions {
    int DownloadCount = 1; // parallel downloads, 1..8
    bool NoDoubleDownload = true;
    bool PlaySound = true;
    bool DashAudio = true;
    bool ConvertDownloaded = false;
    int PostEncodeAction = peNothing;
    TUserPass Credentials;
};

// One runner's commands, as `--print` and the logs show them.
struct TRunnerCommands {
    QStringList Programs; // empty for a command that names its own program
    QStringList CommandLines;
};

// The download run: every entry becomes a chain of commands (download, companion audio, mux,
// rename, conversion, remux or audio extraction) on runner entry mod count; up to eight runners
// run side by side. Progress, "Stop", the completion, the output test, the notice, the sound and
// the post-download action are the converter's (`TBatchMonitor`), with the downloader's texts.
class TDownloadRun : public QObject, private TRunHost {
    Q_OBJECT
public:
    static constexpr int RunnerCount = 8;

    TDownloadRun(TAppCore& core, TUserPrompt& prompt, QObject* parent = nullptr);
    ~TDownloadRun() override;

    void setHost(TRunHost* host) { FHost = host != nullptr ? host : &FNoHost; }
    TBatchMonitor& monitor() { return FMonitor; }
    TDownloadProcess& runner(int index) { return *FRunners.at(index); }

    // Builds every chain into the runners and writes the logs, without starting anything. False
    // (with the message shown) when the run cannot start.
    bool BuildCommands(const QList<TDownloadItem>& items, const TDownloadRunOptions& options,
                       const ConversionSettings& conversion, bool writeFiles = true);
    // "Download": builds and starts. False when nothing started.
    bool StartDownloadBtnClick(const QList<TDownloadItem>& items,
                               const TDownloadRunOptions& options,
                               const ConversionSettings& conversion);
    // "Stop": asks "Stop downloading?"; true when the run was stopped.
    bool StopDownloadBtnClick();
    void StopRun();
    bool running() const { return FMonitor.running(); }

    int CommandCount() const { return FCommandCount; }
    int SkippedCount() const { return FSkippedVideoCount; }
    QList<TRunnerCommands> RunnerCommands() const;

Q_SIGNALS:
    void stepState(int entryIndex, const QString& text, int percent);
    void runEnded(const brivantor::TRunReport& report);

private:
    bool PrepareOutputFolder(const QString& folder);
    bool AlreadyDownloaded(const QString& finalFile, const QString& name, int entry);
    void AddChain(const TDownloadChain& chain, int entry, bool writeFiles);
    bool WriteRenameList(const TDownloadChain& chain);
    void WriteCommandLogs(bool writeCmdFile);
    void RunEnded(const TRunReport& report);

    // TRunHost, forwarded with the skipped entries counted as done.
    void ShowProgress(int position, int maximum) override;
    void SetCaption(const QString& caption) override;
    void ShowConvertingView() override { FHost->ShowConvertingView(); }
    void ShowNormalView() override { FHost->ShowNormalView(); }
    void ShowElapsed(const QString& time) override { FHost->ShowElapsed(time); }
    void SetEncodeEnabled(bool enabled) override { FHost->SetEncodeEnabled(enabled); }
    void SetTrayHint(const QString& hint) override { FHost->SetTrayHint(hint); }
    void SetTrayIconVisible(bool visible) override { FHost->SetTrayIconVisible(visible); }
    void ShowTrayNotice(TNoticeKind kind, const QString& title, const QString& text) override {
        FHost->ShowTrayNotice(kind, title, text);
    }
    bool ShowsNotices() const override { return FHost->ShowsNotices(); }
    void RestoreFromTray() override { FHost->RestoreFromTray(); }
    void SaveMainWindowSettings() override { FHost->SaveMainWindowSettings(); }
    void CloseProgram() override { FHost->CloseProgram(); }
    bool OpenFolder(const QString& folder) override { return FHost->OpenFolder(folder); }

    TAppCore& FCore;
    TUserPrompt& FPrompt;
    // The runners' job rows; the downloader shows its steps in the entries' frames instead.
    TProgressList FUnshownRows;
    TBatchMonitor FMonitor;
    std::array<TDownloadProcess*, RunnerCount> FRunners{};
    TRunHost FNoHost;
    TRunHost* FHost = &FNoHost;
    TCredentialsFile FCredentials;
    TDownloadRunOptions FOptions;
    int FCommandCount = 0;
    int FSkippedVideoCount = 0;
    QStringList FOutputsNeedingAudio;
    // Every file the run's chains write so far; no later entry takes one of them.
    QStringList FTakenFiles;
    // The outputs of the run's conversions, so their failures are told as such.
    QStringList FConvertedOutputs;
};

} // namespace brivantor
