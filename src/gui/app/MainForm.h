#pragma once

#include "app/StartArguments.h"

#include <QMainWindow>
#include <memory>

class QTabWidget;
class QLabel;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;

namespace brivantor {

class TAppCore;
class TAboutForm;
class TDownloaderUpdate;
class TLogBook;
class TLogForm;
class TUpdateChecker;
class TConversionPanel;
class TConverterRun;
class TDownloaderPanel;
class TDvdJobsPage;
class TDvdRipperPanel;
class TPreviewForm;
class TRangeEditorForm;
class TRunLock;
class TToolWindow;
class TSourcePanel;
class TDubForm;
class TImageAudiotoVideoForm;
class TVideoToGifForm;
class TWatermarkForm;
class TUserPrompt;
class TInterruptWatcher;
struct TMainMenus;

// The main window: three tabs (converter, downloader, DVD ripper), the main menu and the status
// bar. It shows the core's state and forwards the user's commands to it.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm(TAppCore& core, TUserPrompt& prompt, const QStringList& arguments,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    TAppCore& core() { return FCore; }
    TAboutForm* aboutForm() const { return FAboutForm; }
    QTabWidget* mainPages() const { return FMainPages; }
    QMenu* fileMenu() const { return FFileMenu; }
    QMenu* editMenu() const { return FEditMenu; }
    QMenu* toolsMenu() const { return FToolsMenu; }
    QMenu* helpMenu() const { return FHelpMenu; }
    const TStartArguments& startArguments() const { return FStartArguments; }
    TSourcePanel* sourcePanel() const { return FSourcePanel; }
    TConversionPanel* conversionPanel() const { return FConversionPanel; }
    // The normal view (the tabs) and the converting view take turns in the window.
    QStackedWidget* viewStack() const { return FViewStack; }
    TConverterRun* converterRun() const { return FConverterRun; }
    TVideoToGifForm* videoToGifForm() const { return FVideoToGifForm; }
    TWatermarkForm* watermarkForm() const { return FWatermarkForm; }
    TImageAudiotoVideoForm* imageAudiotoVideoForm() const { return FImageAudiotoVideoForm; }
    TDubForm* dubForm() const { return FDubForm; }
    QList<TToolWindow*> toolWindows() const;
    TDownloaderPanel* downloaderPanel() const { return FDownloaderPanel; }
    // The DVD Ripper tab: its "DVD" and "DVD Jobs" pages.
    QTabWidget* dvdPages() const { return FDVDPages; }
    TDvdRipperPanel* dvdRipperPanel() const { return FDvdRipperPanel; }
    QWidget* dvdJobsPage() const { return FDVDJobsPage; }
    // What the "DVD Jobs" page holds: the jobs list and the DVD batch.
    TDvdJobsPage* dvdJobs() const { return FDvdJobs; }
    QSystemTrayIcon* trayIcon() const { return FTrayIcon; }
    bool shownOnce() const { return FShownOnce; }
    // What Ctrl+C, SIGTERM or SIGHUP do: every run and link query stops (the credentials file
    // goes with them) and the window cleans up as closing does, without asking; then
    // `endedBySignal` is sent.
    void EndOnSignal(int signalNumber);
    TPreviewForm* previewForm() const { return FPreviewForm; }
    TRangeEditorForm* rangeEditorForm() const { return FRangeEditorForm; }
    TLogBook* logBook() const { return FLogBook; }
    TLogForm* logForm() const { return FLogForm; }
    TUpdateChecker* updateChecker() const { return FUpdateChecker; }
    TDownloaderUpdate* downloaderUpdate() const { return FDownloaderUpdate; }

    // Pages that later windows fill; each starts empty.
    QWidget* converterPage() const;
    QWidget* downloaderPage() const;
    QWidget* dvdPage() const;

    void AboutMenuClick();
    void ExitMenuClick();
    // The preview of the selected source (the "Preview" button, a double click, "Delays") and
    // from the effects window; the trim editor of the selected source.
    void FileListDblClick(int row);
    void PreviewFromEffects(int row);
    void EditRangeBtnClick();
    // The "Logs"/"Log" buttons: shows the log window, recomposing its pages.
    void ShowLogForm();
    // "Generate logs": the support bundle on the desktop, with a screenshot of this window.
    bool GenerateLogsMenuClick();
    // The screenshot of the bundle: the window's client area as a progressive JPEG, quality 85.
    bool SaveScreenshot(const QString& path);
    void ScriptsFolderMenuClick();
    // A Help menu page in the user's browser; says so when the desktop has none to open it.
    void OpenHelpLink(const QString& link);
    void UpdateDownloaderMenuClick();

Q_SIGNALS:
    // Emitted once, when the window is first shown, after the start arguments were read.
    void firstShown(const brivantor::TStartArguments& arguments);
    // Ctrl+C, SIGTERM or SIGHUP ended the window's work (`EndOnSignal`); the program ends with
    // `exitCode` (128 + the signal's number).
    void endedBySignal(int exitCode);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // On the downloader tab a wheel step anywhere in the window scrolls the frames by one line.
    void wheelEvent(QWheelEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormCloseQuery();
    void FormClose();
    void CreateMenus();
    void CreatePages();
    void CreateHelpMenu();
    void CreateLogWindow();
    void StartUpdateCheck();
    void CreateToolWindows();
    void CreateDvdPages();
    bool SummaryHasFocus() const;
    void CreateDvdJobsPage();
    void CreateRunLock();
    // What every kind of run locks, for a run on `runPage`.
    void SetRunBusy(QWidget* runPage, bool busy);
    // Closing while downloads, a DVD batch or a tool still run: asks first, as a conversion does.
    // True when the window may close.
    bool RunsCloseQuery();
    // Closing: every run and player ends, and no window of ours stays behind.
    void StopRuns();
    void StopEverythingForClose();
    void ApplySkin();
    QIcon TrayPicture() const;
    void CreatePlayerWindows(const TMainMenus& menus);

    TAppCore& FCore;
    TUserPrompt& FPrompt;
    TStartArguments FStartArguments;
    QTabWidget* FMainPages = nullptr;
    QStackedWidget* FViewStack = nullptr;
    TConverterRun* FConverterRun = nullptr;
    TVideoToGifForm* FVideoToGifForm = nullptr;
    TWatermarkForm* FWatermarkForm = nullptr;
    TImageAudiotoVideoForm* FImageAudiotoVideoForm = nullptr;
    TDubForm* FDubForm = nullptr;
    TDownloaderPanel* FDownloaderPanel = nullptr;
    QTabWidget* FDVDPages = nullptr;
    TDvdRipperPanel* FDvdRipperPanel = nullptr;
    QWidget* FDVDJobsPage = nullptr;
    TDvdJobsPage* FDvdJobs = nullptr;
    QMenu* FFileMenu = nullptr;
    QMenu* FEditMenu = nullptr;
    QMenu* FToolsMenu = nullptr;
    QMenu* FHelpMenu = nullptr;
    QLabel* FStatusMain = nullptr;
    QLabel* FStatusSide = nullptr;
    int FWheelRest = 0; // wheel turns of less than a step, kept for the next event
    QSystemTrayIcon* FTrayIcon = nullptr;
    TAboutForm* FAboutForm = nullptr;
    TSourcePanel* FSourcePanel = nullptr;
    TConversionPanel* FConversionPanel = nullptr;
    TPreviewForm* FPreviewForm = nullptr;
    TRangeEditorForm* FRangeEditorForm = nullptr;
    TLogBook* FLogBook = nullptr;
    TLogForm* FLogForm = nullptr;
    TUpdateChecker* FUpdateChecker = nullptr;
    TDownloaderUpdate* FDownloaderUpdate = nullptr;
    std::unique_ptr<TRunLock> FRunLock;
    bool FShownOnce = false;
    TInterruptWatcher* FInterrupts = nullptr;
};

} // namespace brivantor
