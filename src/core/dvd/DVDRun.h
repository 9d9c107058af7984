#pragma once

#include "dvd/DVDJobBuilder.h"
#include "dvd/DVDJobList.h"
#include "run/BatchMonitor.h"
#include "run/ProgressList.h"
#include "run/RunHost.h"

#include <QObject>

namespace brivantor {

class TAppCore;
class TDVDRipProcess;
class TUserPrompt;
struct ConversionSettings;

// What a DVD batch reads when it starts.
struct TDVDRunOptions {
    QString OutputFolder; // opened by the post-encode action "Open Output Folder"
    bool PlaySound = true;
    int PostEncodeAction = peNothing; // the DVD tab's own "Post-encode action:"
};

// The DVD jobs list and its batch: "Add to DVD jobs list", "Start", "Stop", "Remove" and
// "Clear". A run never rips over an existing file: a job whose files exist when the run starts
// is built again under the next free name, and a stopped or failed job leaves none of its files.
// The jobs run one after another on one DVD runner; the 500 ms tick shows the running command's
// percentage, the whole run's (which never goes back), the step label with the time taken and the
// console line. Completion, the output test, the notice, the sound and the post-encode action are
// the converter's (`TBatchMonitor`), with the ripper's texts; the window side of a run (caption,
// tray, taskbar) is the host's.
class TDVDRun : public QObject, private TRunHost {
    Q_OBJECT
public:
    TDVDRun(TAppCore& core, TUserPrompt& prompt, QObject* parent = nullptr);
    ~TDVDRun() override;

    void setHost(TRunHost* host) { FHost = host != nullptr ? host : &FNoHost; }
    TDVDJobList& jobs() { return FJobs; }
    TDVDJobBuilder& builder() { return FBuilder; }
    TDVDRipProcess& runner() { return *FRunner; }
    TBatchMonitor& monitor() { return FMonitor; }
    bool running() const { return FMonitor.running(); }

    // "Add to DVD jobs list": false when the choices were refused (after saying why).
    bool DVDAddtoBatchBtnClick(ConversionSettings& settings, const TDVDJobChoices& choices);
    // "Start" and "Start DVD jobs": false when nothing started.
    bool DVDBatchStartBtnClick(const TDVDRunOptions& options);
    // "Stop" on either page: asks first; true when the run was stopped.
    bool DVDStopBtnClick();
    // Stops a run without asking (closing the program, Ctrl+C).
    void StopRun();
    // "Remove": the selected rows with their jobs; nothing while a run goes on.
    void DVDBatchRemoveBtnClick(const QList<int>& rows);
    // "Clear": asks, then empties the list; nothing while a run goes on.
    void DVDBatchClearBtnClick();

    // The display of the run: the running command's bar, the whole run's bar (both 0..100),
    // the info label and the console line.
    int StepPosition() const { return FStepPosition; }
    int TotalPosition() const { return FTotalPosition; }
    QString InfoText() const { return FInfoText; }
    QString ConsoleText() const { return FConsoleText; }
    // The whole run's share for `ended` commands of `total` with the running one at
    // `stepPercent`: each command weighs the same.
    static int TotalPercent(int ended, int total, int stepPercent);

    // The 500 ms tick of a running batch (the batch monitor's).
    void DVDPosTimerTimer();

Q_SIGNALS:
    // The controls a run disables (busy) or enables again (idle).
    void busyChanged(bool busy);
    void displayChanged();
    void runEnded(const brivantor::TRunReport& report);

private:
    bool QueueJobs();
    void RenameTakenOutputs();
    void SetDVDControlsIdle();

    // TRunHost: the monitor's calls, with the run's own percentage.
    // The host shows the "DVD Jobs" page for the converting view.
    void ShowConvertingView() override { FHost->ShowConvertingView(); }
    void ShowNormalView() override { FHost->ShowNormalView(); }
    void SetEncodeEnabled(bool enabled) override;
    void ShowProgress(int position, int maximum) override;
    void ShowElapsed(const QString& time) override { FHost->ShowElapsed(time); }
    void SetCaption(const QString& caption) override;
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
    TDVDJobList FJobs;
    TDVDJobBuilder FBuilder;
    // The runner's rows per command; the ripper shows its rows per job instead.
    TProgressList FUnshownRows;
    TBatchMonitor FMonitor;
    TDVDRipProcess* FRunner = nullptr;
    TRunHost FNoHost;
    TRunHost* FHost = &FNoHost;
    int FStepPosition = 0;
    int FTotalPosition = 0;
    QString FInfoText;
    QString FConsoleText;
};

} // namespace brivantor
