#pragma once

#include "run/RunHost.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brivantor {

class TAppCore;
class TBatchAddForm;
class TDownloadList;
class TDownloadRun;
class TDownloadUIItem;
class TSettingsStore;
class TUserPrompt;
class TVideoAddingForm;

// The "Video Downloader" tab: the link box and add commands, the credentials panel (never
// saved), one frame per entry, "Download" and "Stop" with the overall progress. It forwards
// everything to the core's download list and download run; the window side of a run (caption,
// tray, post-download action) is `windowHost`'s.
class TDownloaderPanel : public QWidget, public TRunHost {
    Q_OBJECT
public:
    TDownloaderPanel(TAppCore& core, TUserPrompt& prompt, TSettingsStore& store,
                     TRunHost& windowHost, QWidget* parent = nullptr);
    ~TDownloaderPanel() override;

    TDownloadList& list() { return *FList; }
    TDownloadRun& run() { return *FRun; }
    const QList<TDownloadUIItem*>& frames() const { return FVideoDownloadListItems; }

    void AddSingleLinkBtnClick();
    void A3Click(const QString& answer);
    void A2Click(const QString& answer);
    void BatchAdd(const QStringList& links, bool singleLink);
    void StartDownloadBtnClick();
    bool StopDownloadBtnClick();
    void ClearLinksBtnClick();
    void PassBtnClick();
    void StopForClose();
    // Scrolls the frames by whole lines, down for a positive count.
    void ScrollFrames(int lines);

    QLineEdit* LinkEdit = nullptr;
    QComboBox* LinkTypeList = nullptr;
    QPushButton* AddSingleLinkBtn = nullptr;
    QPushButton* AddLinkBtn = nullptr;
    QPushButton* ClearLinksBtn = nullptr;
    QPushButton* PassBtn = nullptr;
    QWidget* PassPnl = nullptr;
    QLineEdit* UserEdit = nullptr;
    QLineEdit* PassEdit = nullptr;
    QPushButton* DownloadSettingsBtn = nullptr;
    QCheckBox* ConvertDownloadedBtn = nullptr;
    QComboBox* PostEncodeList = nullptr;
    QPushButton* StartDownloadBtn = nullptr;
    QPushButton* StopDownloadBtn = nullptr;
    QProgressBar* OverallBar = nullptr;
    QLabel* OverallLabel = nullptr;

Q_SIGNALS:
    // "Settings": the program settings window on its "Video Downloader" page.
    void settingsRequested();
    // A download run started (busy) or ended.
    void busyChanged(bool busy);

private:
    void CreateControls();
    QWidget* CreateLinkRow();
    QWidget* CreatePassPanel();
    QWidget* CreateRunRow();
    void ApplyListSettings();
    template <typename Adding> void WithAddingWindow(const QString& info, Adding adding);
    void AddPlaylist(const QString& link, bool logFound);
    void ItemAdded(int index);
    void ItemRemoved(int index);
    void Relayout();
    void SetDownloadControlsBusy();
    void SetDownloadControlsIdle();
    void ShowStepState(int entry, const QString& text, int percent);

    // TRunHost: what the tab shows itself, the rest goes to the window.
    void ShowConvertingView() override {}
    void ShowNormalView() override {}
    void SetEncodeEnabled(bool enabled) override;
    void ShowProgress(int position, int maximum) override;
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

    TAppCore& FCore;
    TUserPrompt& FPrompt;
    TSettingsStore& FStore;
    TRunHost& FWindowHost;
    TDownloadList* FList = nullptr;
    TDownloadRun* FRun = nullptr;
    TVideoAddingForm* FAddingForm = nullptr;
    TBatchAddForm* FBatchAddForm = nullptr;
    QScrollArea* FListScroll = nullptr;
    QWidget* FListArea = nullptr;
    QVBoxLayout* FListLayout = nullptr;
    QList<TDownloadUIItem*> FVideoDownloadListItems;
    bool FAdding = false;
};

} // namespace brivantor
