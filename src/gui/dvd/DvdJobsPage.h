#pragma once

#include "run/RunHost.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace brivantor {

class TAppCore;
class TDVDRipperTab;
class TDVDRun;
class TSettingsStore;
class TUserPrompt;

// The "DVD Jobs" page of the DVD Ripper tab: the jobs list ("Job", "Progress" and the state
// images of the converter's list), "Start", "Stop", "Remove", "Clear", the running command's and
// the whole run's bars, the info label, the console line and the "Post-encode action:" list. It
// shows the core's DVD batch and forwards the user's commands to it; the window side of a run
// (caption, tray) is `windowHost`'s.
class TDvdJobsPage : public QWidget, public TRunHost {
    Q_OBJECT
public:
    TDvdJobsPage(TAppCore& core, TUserPrompt& prompt, TSettingsStore& store, TRunHost& windowHost,
                 QWidget* parent = nullptr);
    ~TDvdJobsPage() override;

    TDVDRun& run() { return *FRun; }

    // "Add to DVD jobs list" on the "DVD" page.
    void AddToJobs(const TDVDRipperTab& tab);
    // "Start" here and "Start DVD jobs" on the "DVD" page.
    void DVDBatchStartBtnClick();
    void DVDStopBtnClick();
    void DVDBatchRemoveBtnClick();
    void DVDBatchClearBtnClick();
    // Closing the window: a run is stopped and its tool's end handled.
    void StopForClose();

    QTreeView* DVDJobList = nullptr;
    QPushButton* DVDBatchStartBtn = nullptr;
    QPushButton* DVDStopBtn = nullptr;
    QPushButton* DVDBatchRemoveBtn = nullptr;
    QPushButton* DVDBatchClearBtn = nullptr;
    QProgressBar* DVDProgressBar = nullptr;
    QProgressBar* DVDTotalProgressBar = nullptr;
    QLabel* DVDInfoLabel = nullptr;
    QLineEdit* DVDConsoleEdit = nullptr;
    QComboBox* DVDPostEncodeList = nullptr;

Q_SIGNALS:
    // A run began (true) or ended (false): the window disables or enables what a run locks.
    void busyChanged(bool busy);
    // The page is to be shown (a run started).
    void showRequested();

private:
    void CreateControls();
    QWidget* CreateButtonRow();
    QWidget* CreateProgressRows();
    void SetBusy(bool busy);
    void ShowDisplay();

    // TRunHost: the page shows the run, the window its caption and tray.
    void ShowConvertingView() override { Q_EMIT showRequested(); }
    void SetEncodeEnabled(bool enabled) override { FWindowHost.SetEncodeEnabled(enabled); }
    void SetCaption(const QString& caption) override { FWindowHost.SetCaption(caption); }
    void SetTrayHint(const QString& hint) override { FWindowHost.SetTrayHint(hint); }
    void SetTrayIconVisible(bool visible) override { FWindowHost.SetTrayIconVisible(visible); }
    void ShowTrayNotice(TNoticeKind kind, const QString& title, const QString& text) override {
        FWindowHost.ShowTrayNotice(kind, title, text);
    }
    bool ShowsNotices() const override { return FWindowHost.ShowsNotices(); }
    void RestoreFromTray() override { FWindowHost.RestoreFromTray(); }
    void SaveMainWindowSettings() override { FWindowHost.SaveMainWindowSettings(); }
    void CloseProgram() override { FWindowHost.CloseProgram(); }
    bool OpenFolder(const QString& folder) override { return FWindowHost.OpenFolder(folder); }

    TSettingsStore& FStore;
    TRunHost& FWindowHost;
    TDVDRun* FRun = nullptr;
};

} // namespace brivantor
