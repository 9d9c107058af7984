/*
 * Sets up the main window and ties the program's panels together. FormCreate builds the menus
 * first, then the three main tabs with their panels, the converter run, the DVD pages, the run
 * lock, the player and tool windows, and after those the log window and the About box. Later steps
 * use members made by earlier ones, so the order matters. On the first show, FormShow loads the
 * saved profiles and window state, handles the start arguments and emits firstShown. Each normal
 * exit goes through closeEvent, which asks about running work, stops it, saves state and quits. An
 * interrupt signal takes a shorter path with no question.
 */
#include "app/MainForm.h"

#include "app/AboutForm.h"
#include "app/AppCore.h"
#include "app/DownloaderUpdate.h"
#include "app/RunLock.h"
#include "app/UpdateChecker.h"
#include "app/WindowPlacement.h"
#include "downloader/DownloadProcess.h"
#include "downloader/DownloadRun.h"
#include "downloader/DownloaderPanel.h"
#include "dvd/DVDRipProcess.h"
#include "dvd/DVDRun.h"
#include "dvd/DvdJobsPage.h"
#include "dvd/DvdRipperPanel.h"
#include "log/AppLog.h"
#include "log/LogBook.h"
#include "log/LogBundle.h"
#include "log/LogForm.h"
#include "platform/InterruptWatcher.h"
#include "platform/ShellActions.h"
#include "platform/UserPrompt.h"
#include "platform/WindowLock.h"
#include "player/PreviewForm.h"
#include "player/RangeEditorForm.h"
#include "run/BatchMonitor.h"
#include "run/ConverterRun.h"
#include "run/ConvertingView.h"
#include "run/EncodeBar.h"
#include "settings/ConversionPanel.h"
#include "settings/EffectForm.h"
#include "settings/MainMenus.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsStore.h"
#include "sources/SourceAdder.h"
#include "sources/SourceList.h"
#include "sources/SourcePanel.h"
#include "tools/DubForm.h"
#include "tools/ImageAudiotoVideoForm.h"
#include "tools/VideoToGifForm.h"
#include "tools/WatermarkForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace brivantor {

namespace {

// Serves as both the object name and the key under which the window placement is stored and
// restored.
const QString kWindowName = QStringLiteral("MainForm");
const QString kSupportedSitesLink =
    QStringLiteral("https://github.com/yt-dlp/yt-dlp/blob/master/supportedsites.md");
// JPEG quality of the screenshot put into a log bundle.
constexpr int ScreenshotQuality = 85;

} // namespace

TMainForm::TMainForm(TAppCore& core, TUserPrompt& prompt, const QStringList& arguments,
                     QWidget* parent)
    : QMainWindow(parent), FCore(core), FPrompt(prompt),
      FStartArguments(TStartArguments::parse(arguments)) {
    setObjectName(kWindowName);
    FormCreate();
    FInterrupts = new TInterruptWatcher(this);
    connect(FInterrupts, &TInterruptWatcher::interrupted, this, [this](int count) {
        // Only the first interrupt acts; later counts are ignored, so ending and saving are not
        // repeated.
        if (count == 1)
            EndOnSignal(FInterrupts->lastSignal());
    });
}

TMainForm::~TMainForm() {
    // The pages go before the runs that report to the lock do.
    FRunLock.reset();
}

void TMainForm::FormCreate() {
    setWindowTitle(FCore.applicationTitle());
    ApplySkin();
    // The tray icon is made before the pages, because the converter run is given it there.
    FTrayIcon = new QSystemTrayIcon(TrayPicture(), this);
    FTrayIcon->setToolTip(FCore.applicationTitle());
    // Menus come before pages, since the panels add their actions to them.
    CreateMenus();
    CreatePages();
    FStatusMain = new QLabel(this);
    FStatusSide = new QLabel(this);
    statusBar()->addWidget(FStatusMain, 1);
    statusBar()->addPermanentWidget(FStatusSide);
    // The placement file is set here so that the restore at the end of FormCreate can read it.
    TWindowPlacement::setFile(FCore.folders().positionFile());
    FCore.Create();
    // The log window hooks into the converter, downloader and DVD runs, so it must come after
    // CreatePages has made them.
    CreateLogWindow();
    FUpdateChecker = new TUpdateChecker(FPrompt, this);
    FDownloaderUpdate = new TDownloaderUpdate(this);
    connect(FDownloaderUpdate, &TDownloaderUpdate::finished, this,
            [this](const QString& answer, bool failed) {
                // The downloader update reports one text and a failure flag, and the flag alone
                // picks the error or information box.
                if (failed)
                    FPrompt.message(QStringLiteral("Error"), answer, TMessageIcon::Error);
                else
                    FPrompt.message(QStringLiteral("Info"), answer, TMessageIcon::Information);
            });
    FAboutForm = new TAboutForm(FCore.applicationTitle(), FCore.branding().globalVars(), this);
    // Releases the window lock that AboutMenuClick takes before showing the dialog.
    connect(FAboutForm, &TAboutForm::finished, this, [this] { TWindowLock::Release(this); });
    // A default size that the restore below replaces when a saved placement exists.
    resize(1120, 680);
    TWindowPlacement::restore(this, kWindowName);
}

// A tray icon without a picture is never shown, and a window sent to the tray would have no way
// back; the style's own picture stands in when the program has no icon.
QIcon TMainForm::TrayPicture() const {
    const QIcon icon = QApplication::windowIcon();
    return icon.isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : icon;
}

void TMainForm::ApplySkin() {
    const QString skin = FCore.branding().globalVars().SkinName;
    // The skin is applied only when a style of that name exists, ignoring case; an empty or
    // unknown name leaves the current style.
    if (!skin.isEmpty() && QStyleFactory::keys().contains(skin, Qt::CaseInsensitive))
        QApplication::setStyle(skin);
}

void TMainForm::CreateMenus() {
    FFileMenu = menuBar()->addMenu(QStringLiteral("File"));
    FFileMenu->addAction(QStringLiteral("Exit"), this, &TMainForm::ExitMenuClick);
    FEditMenu = menuBar()->addMenu(QStringLiteral("Edit"));
    FToolsMenu = menuBar()->addMenu(QStringLiteral("Tools"));
    FHelpMenu = menuBar()->addMenu(QStringLiteral("Help"));
    CreateHelpMenu();
}

void TMainForm::CreateHelpMenu() {
    const TGlobalVars& links = FCore.branding().globalVars();
    // Each action captures its own link by value, so every menu entry opens the link it was made
    // with.
    const auto addLink = [this](const QString& caption, const QString& link) {
        FHelpMenu->addAction(caption, this, [this, link] { OpenHelpLink(link); });
    };
    addLink(QStringLiteral("Homepage"), links.HelpHomePageLink);
    addLink(QStringLiteral("More free tools"), links.HelpMoreFreeToolsLink);
    addLink(QStringLiteral("Contact technical support"), links.HelpSupportLink);
    addLink(QStringLiteral("Report a bug"), links.HelpSupportLink);
    FHelpMenu->addSeparator();
    addLink(QStringLiteral("Supported video sites"), kSupportedSitesLink);
    FHelpMenu->addAction(QStringLiteral("Update video downloader"), this,
                         &TMainForm::UpdateDownloaderMenuClick);
    FHelpMenu->addSeparator();
    FHelpMenu->addAction(QStringLiteral("Generate logs"), this, &TMainForm::GenerateLogsMenuClick);
    FHelpMenu->addAction(QStringLiteral("About"), this, &TMainForm::AboutMenuClick);
}

void TMainForm::CreateLogWindow() {
    FLogBook = new TLogBook(TAppLog::instance(), FCore.folders().FLogFolder, this);
    // The lambda runs only when the log book asks, by which time FConverterRun exists.
    FLogBook->setEncoders([this](int index) -> const TMyProcess* {
        return &FConverterRun->monitor().Encoder(index);
    });
    // Showing the window writes each download runner's lines to its log file, as the end of a
    // download run does, so the page shows a run still going on.
    FLogBook->setDownloadLines([this] {
        // One entry per download runner; at() checks each index against the array size.
        std::array<QStringList, TAppLog::DownloadRunnerCount> lines;
        for (int index = 0; index < TAppLog::DownloadRunnerCount; ++index)
            lines.at(index) = FDownloaderPanel->run().runner(index).GetConsoleOutput();
        return lines;
    });
    // The DVD jobs have a single runner, so its console lines are returned directly.
    FLogBook->setDVDConsoleLines([this] { return FDvdJobs->run().runner().GetConsoleOutput(); });
    FLogForm = new TLogForm(*FLogBook, FPrompt, this);
    connect(FConverterRun, &TConverterRun::logRequested, this, &TMainForm::ShowLogForm);
}

void TMainForm::CreatePages() {
    FViewStack = new QStackedWidget(this);
    // The tabs must stay in this order: converterPage, downloaderPage and dvdPage fetch them by
    // index 0, 1 and 2.
    FMainPages = new QTabWidget(FViewStack);
    FMainPages->setObjectName(QStringLiteral("MainPages"));
    for (const QString& caption :
         {QStringLiteral("Video Converter"), QStringLiteral("Video Downloader"),
          QStringLiteral("DVD Ripper")}) {
        auto* page = new QWidget(FMainPages);
        // Each page gets a layout now, so later code can call layout()->addWidget on it without a
        // null check.
        new QVBoxLayout(page);
        FMainPages->addTab(page, caption);
    }
    FViewStack->addWidget(FMainPages);
    setCentralWidget(FViewStack);

    auto* converterSplitter = new QSplitter(Qt::Horizontal, converterPage());
    converterSplitter->setObjectName(QStringLiteral("ConverterSplitter"));
    FSourcePanel = new TSourcePanel(FCore, FPrompt, converterSplitter);
    FConversionPanel = new TConversionPanel(FCore, FPrompt, converterSplitter);
    // Extra width is split 3 to 2, so 500 spare pixels give 300 to the source list and 200 to the
    // settings.
    converterSplitter->setStretchFactor(0, 3);
    converterSplitter->setStretchFactor(1, 2);
    converterPage()->layout()->addWidget(converterSplitter);
    const TMainMenus menus{FFileMenu, FEditMenu, FToolsMenu, FHelpMenu};
    FSourcePanel->populateMenus(menus);
    FConversionPanel->populateMenus(menus);
    FToolsMenu->addAction(QStringLiteral("Scripts folder"), this,
                          &TMainForm::ScriptsFolderMenuClick);
    // The folder the add dialogs last opened is part of the remembered window state.
    connect(&FSourcePanel->adder(), &TSourceAdder::addingFinished, this, [this] {
        FConversionPanel->store().windowState().LastDir = FSourcePanel->adder().lastOpenedDir();
    });
    // Called whenever the settings side needs the names, so it always sees the list as it is then.
    FConversionPanel->setSourceNamesProvider(
        [this] { return FSourcePanel->sourceList().FileNames(); });
    // The converter run gets the widgets it switches between during a run, including the view
    // stack and the tray icon.
    FConverterRun = new TConverterRun(
        {this, FTrayIcon, FSourcePanel, FConversionPanel, converterPage(), FMainPages, FViewStack},
        FCore, FPrompt);
    connect(this, &TMainForm::firstShown, FConverterRun, &TConverterRun::FirstShown);
    // A request to exit from the converter goes through ExitMenuClick, so it takes the same close
    // path as the menu.
    connect(FConverterRun, &TConverterRun::exitRequested, this, &TMainForm::ExitMenuClick);
    FDownloaderPanel = new TDownloaderPanel(FCore, FPrompt, FConversionPanel->store(),
                                            *FConverterRun, downloaderPage());
    downloaderPage()->layout()->addWidget(FDownloaderPanel);
    connect(FDownloaderPanel, &TDownloaderPanel::settingsRequested, this,
            [this] { FConversionPanel->SettingsBtnClick(TSettingsForm::DownloaderPage); });
    // The DVD jobs page takes the converter run, and the run lock connects to the downloader and
    // DVD jobs, so these calls must come after both exist.
    CreateDvdPages();
    CreateRunLock();
    CreatePlayerWindows(menus);
    CreateToolWindows();
}

void TMainForm::CreateDvdPages() {
    FDVDPages = new QTabWidget(dvdPage());
    FDVDPages->setObjectName(QStringLiteral("DVDPages"));
    FDvdRipperPanel = new TDvdRipperPanel(FPrompt, FCore.tools().FMPlayerPath, FDVDPages);
    FDVDPages->addTab(FDvdRipperPanel, QStringLiteral("DVD"));
    FDVDJobsPage = new QWidget(FDVDPages);
    FDVDJobsPage->setObjectName(QStringLiteral("DVDJobsPage"));
    new QVBoxLayout(FDVDJobsPage);
    FDVDPages->addTab(FDVDJobsPage, QStringLiteral("DVD Jobs"));
    dvdPage()->layout()->addWidget(FDVDPages);
    CreateDvdJobsPage();
}

void TMainForm::CreateDvdJobsPage() {
    FDvdJobs =
        new TDvdJobsPage(FCore, FPrompt, FConversionPanel->store(), *FConverterRun, FDVDJobsPage);
    FDVDJobsPage->layout()->addWidget(FDvdJobs);
    connect(FDvdRipperPanel, &TDvdRipperPanel::addToJobsRequested, FDvdJobs, [this] {
        // Adding a job may switch two passes off for VP8; the converter shows it too.
        FDvdJobs->AddToJobs(FDvdRipperPanel->tab());
        FConversionPanel->ShowValues();
    });
    connect(FDvdRipperPanel, &TDvdRipperPanel::startJobsRequested, FDvdJobs,
            &TDvdJobsPage::DVDBatchStartBtnClick);
    // Brings the jobs page forward by switching the outer tab first and then the inner DVD tab.
    connect(FDvdJobs, &TDvdJobsPage::showRequested, this, [this] {
        FMainPages->setCurrentWidget(dvdPage());
        FDVDPages->setCurrentWidget(FDVDJobsPage);
    });
}

void TMainForm::CreateRunLock() {
    // The ripper panel and the jobs page are listed on their own rather than as the whole DVD tab,
    // and busy reports name one of these four widgets.
    FRunLock =
        std::make_unique<TRunLock>(menuBar(), QList<QWidget*>{converterPage(), downloaderPage(),
                                                              FDvdRipperPanel, FDVDJobsPage});
    // Each run reports busy or idle with its own page as the key the lock knows.
    connect(FDvdJobs, &TDvdJobsPage::busyChanged, this,
            [this](bool busy) { SetRunBusy(FDVDJobsPage, busy); });
    connect(FDownloaderPanel, &TDownloaderPanel::busyChanged, this,
            [this](bool busy) { SetRunBusy(downloaderPage(), busy); });
    TBatchMonitor& conversion = FConverterRun->monitor();
    connect(&conversion, &TBatchMonitor::runStarted, this,
            [this] { SetRunBusy(converterPage(), true); });
    connect(&conversion, &TBatchMonitor::runEnded, this,
            [this] { SetRunBusy(converterPage(), false); });
}

void TMainForm::SetRunBusy(QWidget* runPage, bool busy) {
    // FRunLock is reset in the destructor, and a busy report arriving after that is ignored.
    if (FRunLock)
        FRunLock->SetBusy(runPage, busy);
}

void TMainForm::CreatePlayerWindows(const TMainMenus& menus) {
    TSourceList& list = FSourcePanel->sourceList();
    FPreviewForm = new TPreviewForm(list, FPrompt, FCore.tools().FMPlayerPath,
                                    FCore.folders().settingsFile(), this, this);
    FRangeEditorForm = new TRangeEditorForm(list, FPrompt, FCore.tools().FMPlayerPath, this);
    connect(FSourcePanel, &TSourcePanel::previewRequested, this, &TMainForm::FileListDblClick);
    connect(FConversionPanel->effectForm(), &TEffectForm::previewRequested, this,
            &TMainForm::PreviewFromEffects);
    // "Preview" in the Edit menu and "Delays" in Tools both open the preview for the selected
    // source.
    const auto previewSelected = [this] { FileListDblClick(FSourcePanel->selectedSource()); };
    // A missing menu in the set just leaves its actions out.
    if (menus.edit)
        menus.edit->addAction(QStringLiteral("Preview"), QKeySequence(QStringLiteral("Ctrl+P")),
                              this, previewSelected);
    if (menus.tools) {
        menus.tools->addAction(QStringLiteral("Trim (Enable/disable under settings window)"), this,
                               &TMainForm::EditRangeBtnClick);
        menus.tools->addAction(QStringLiteral("Delays"), this, previewSelected);
    }
}

void TMainForm::FileListDblClick(int row) {
    // A negative row means no source is chosen, so nothing opens.
    if (row < 0)
        return;
    const TSettingsStore& store = FConversionPanel->store();
    FPreviewForm->Open(row, store.conversion(), store.program(), this);
}

void TMainForm::PreviewFromEffects(int row) {
    const TSettingsStore& store = FConversionPanel->store();
    // Differs from a double-click only in the last argument, which is the effect form rather than
    // the main window.
    FPreviewForm->Open(row, store.conversion(), store.program(), FConversionPanel->effectForm());
}

void TMainForm::EditRangeBtnClick() {
    const int row = FSourcePanel->selectedSource();
    // Nothing opens when no source is selected.
    if (row < 0)
        return;
    const TSettingsStore& store = FConversionPanel->store();
    FRangeEditorForm->Open(row, store.conversion(), store.program(), this);
}

void TMainForm::CreateToolWindows() {
    TSettingsStore& store = FConversionPanel->store();
    FVideoToGifForm = new TVideoToGifForm(FCore, FPrompt, this);
    FWatermarkForm = new TWatermarkForm(FCore, FPrompt, store, this);
    FImageAudiotoVideoForm = new TImageAudiotoVideoForm(FCore, FPrompt, store, this);
    FDubForm = new TDubForm(FCore, FPrompt, store, this);
    // show, raise and activate bring forward a tool window that is already open as well as one
    // that is hidden.
    const auto open = [](TToolWindow* window) {
        window->show();
        window->raise();
        window->activateWindow();
    };
    FToolsMenu->addSeparator();
    FToolsMenu->addAction(QStringLiteral("Image and Audio to Video"), this,
                          [=, this] { open(FImageAudiotoVideoForm); });
    FToolsMenu->addAction(QStringLiteral("Dub Video"), this, [=, this] { open(FDubForm); });
    FToolsMenu->addAction(QStringLiteral("Video to GIF"), this,
                          [=, this] { open(FVideoToGifForm); });
    FToolsMenu->addAction(QStringLiteral("Watermark"), this, [=, this] { open(FWatermarkForm); });
}

// The close query and StopEverythingForClose both use this list, so a tool window left out would
// be neither asked about nor closed.
QList<TToolWindow*> TMainForm::toolWindows() const {
    return {FVideoToGifForm, FWatermarkForm, FImageAudiotoVideoForm, FDubForm};
}

QWidget* TMainForm::converterPage() const {
    // Relies on the tab order set in CreatePages.
    return FMainPages->widget(0);
}
QWidget* TMainForm::downloaderPage() const {
    return FMainPages->widget(1);
}
QWidget* TMainForm::dvdPage() const {
    return FMainPages->widget(2);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FormShow runs only once; showing the window again, for example from the tray, reloads
    // nothing.
    if (FShownOnce)
        return;
    FShownOnce = true;
    FormShow();
}

void TMainForm::FormShow() {
    // Profiles and window state load first, because the update check and LastDir below both read
    // that state.
    FConversionPanel->LoadProfilesAndWindowState();
    StartUpdateCheck();
    FSourcePanel->adder().setLastOpenedDir(FConversionPanel->store().windowState().LastDir);
    FCore.DeleteTempImages();
    FConversionPanel->ApplyEnablingRules();
    // A list file given at start is added; if the arguments name a list file that is missing, an
    // error is shown instead.
    if (!FStartArguments.listFile.isEmpty())
        FSourcePanel->AddListFile(FStartArguments.listFile);
    else if (FStartArguments.namesMissingListFile())
        FPrompt.message(QStringLiteral("Error"),
                        QStringLiteral("Cannot find list file ") +
                            FStartArguments.ignoredFirstArgument,
                        TMessageIcon::Error);
    // The converter run receives the arguments through the connection made in CreatePages.
    Q_EMIT firstShown(FStartArguments);
    FConversionPanel->UpdateSummary();
    FCore.LogSystemInfo();
    // A one-pixel resize forces the layout to settle before the window comes to the front.
    resize(width() + 1, height());
    resize(width() - 1, height());
    raise();
    activateWindow();
}

// Every way out (the close box, "Exit", the post-encode action "Close") comes here, so the same
// state is saved each time.
void TMainForm::closeEvent(QCloseEvent* event) {
    // The converter is asked first; if it refuses, the other runs are not asked.
    if (!FConverterRun->CloseQuery() || !RunsCloseQuery()) {
        event->ignore();
        return;
    }
    // Runs stop before codec options and window state are saved, and the window accepts the close
    // only after that.
    StopEverythingForClose();
    FormCloseQuery();
    FormClose();
    event->accept();
    // A tool window or the tray icon left over would keep the program running with no main
    // window to come back to.
    QCoreApplication::quit();
}

bool TMainForm::RunsCloseQuery() {
    // One line per running job; with a download and one tool running, the text is those two lines,
    // "Stop and close?" and the note about deleting output files.
    QStringList running;
    if (FDownloaderPanel->run().running())
        running << QStringLiteral("Files are still being downloaded.");
    if (FDvdJobs->run().running())
        running << QStringLiteral("DVD titles are still being ripped.");
    bool deletesOutputs = false;
    for (const TToolWindow* tool : toolWindows()) {
        if (tool->run().running()) {
            running << QStringLiteral("\"%1\" is still running.").arg(tool->windowTitle());
            // Only a tool window's run sets the deletion note.
            deletesOutputs = true;
        }
    }
    if (running.isEmpty())
        return true;
    QString text = running.join(QLatin1Char('\n')) + QStringLiteral("\nStop and close?");
    if (deletesOutputs)
        text += QStringLiteral("\nThe unfinished output files will be deleted.");
    // The close goes ahead only when the user agrees.
    return FPrompt.question(QStringLiteral("Confirm"), text);
}

// A run in progress ends before anything is saved or cleaned.
void TMainForm::StopRuns() {
    FConverterRun->StopForClose();
    FDownloaderPanel->StopForClose();
    FDvdJobs->StopForClose();
}

void TMainForm::StopEverythingForClose() {
    StopRuns();
    // Closing a tool window stops its run and deletes what the run made.
    QList<QWidget*> windows{FPreviewForm, FRangeEditorForm, FLogForm, FAboutForm};
    for (TToolWindow* tool : toolWindows())
        windows << tool;
    // Only windows now visible are closed, so a hidden tool window's close handling does not run.
    for (QWidget* window : windows) {
        if (window->isVisible())
            window->close();
    }
    // The tray icon is hidden so it does not stay behind after the window.
    FTrayIcon->hide();
}

void TMainForm::EndOnSignal(int signalNumber) {
    // Nothing is asked here, but the same values are saved as on a normal close.
    StopRuns();
    FormCloseQuery();
    FormClose();
    hide();
    // The exit code follows the shell rule of 128 plus the signal number, so signal 2 gives 130.
    Q_EMIT endedBySignal(128 + signalNumber);
}

bool TMainForm::SummaryHasFocus() const {
    const QWidget* focused = QApplication::focusWidget();
    // Covers both summary views: the one on the settings side and the one in the converting view.
    return focused != nullptr && (focused == FConversionPanel->summaryList() ||
                                  focused == FConverterRun->convertingView()->summaryTree());
}

void TMainForm::wheelEvent(QWheelEvent* event) {
    // Wheel turns scroll the downloader only while its tab is shown and neither summary has focus;
    // anywhere else the normal handling applies.
    if (FViewStack->currentWidget() != FMainPages ||
        FMainPages->currentWidget() != downloaderPage() || SummaryHasFocus()) {
        QMainWindow::wheelEvent(event);
        return;
    }
    // FWheelRest carries partial turns forward: 60 then 90 makes 150, which gives one step and
    // leaves 30. -150 gives -1 step and leaves -30, since the division truncates toward zero.
    constexpr int StepAngle = QWheelEvent::DefaultDeltasPerStep;
    FWheelRest += event->angleDelta().y();
    const int steps = FWheelRest / StepAngle;
    FWheelRest -= steps * StepAngle;
    // Turning the wheel away from the user (a positive angle) scrolls up.
    FDownloaderPanel->ScrollFrames(-steps);
    event->accept();
}

void TMainForm::FormCloseQuery() {
    FConversionPanel->SaveCodecOptions();
}

void TMainForm::FormClose() {
    // The window state is saved through the callback that FCore.Close is given.
    FCore.Close([this] { FConversionPanel->SaveWindowState(); });
    // The placement is stored under the same key the restore in FormCreate uses.
    TWindowPlacement::store(this, kWindowName);
}

void TMainForm::StartUpdateCheck() {
    // The check runs only when update-on-start is set in the window state just loaded by FormShow.
    if (FConversionPanel->store().windowState().UpdateOnStart)
        FUpdateChecker->CheckUpdateThreadExecute(FCore.branding().globalVars().HelpHomePageLink,
                                                 FCore.folders().FAppDataFolder);
}

void TMainForm::ShowLogForm() {
    // show() on a visible window does nothing, so an open window is refreshed by hand.
    if (FLogForm->isVisible())
        FLogBook->Refresh();
    FLogForm->show();
    FLogForm->raise();
    FLogForm->activateWindow();
}

bool TMainForm::SaveScreenshot(const QString& path) {
    // Only the main window itself is grabbed, and it is written as progressive JPEG at
    // ScreenshotQuality.
    QImageWriter writer(path, "jpeg");
    writer.setQuality(ScreenshotQuality);
    writer.setProgressiveScanWrite(true);
    return writer.write(grab().toImage());
}

bool TMainForm::GenerateLogsMenuClick() {
    // The window state is saved first, so the settings file put in the bundle is up to date.
    FConversionPanel->SaveWindowState();
    return TLogBundle::GenerateLogs(
        FCore.applicationTitle(), TLogBundleContent::FromLog(TAppLog::instance()),
        FCore.folders().settingsFile(),
        [this](const QString& path) { return SaveScreenshot(path); }, FPrompt);
}

void TMainForm::OpenHelpLink(const QString& link) {
    // A link that fails to open gets an error message.
    if (!TShellActions::OpenLink(link))
        FPrompt.message(QStringLiteral("Error"),
                        QStringLiteral("Cannot open ") + link +
                            QStringLiteral(": no web browser is set up on this desktop."),
                        TMessageIcon::Error);
}

void TMainForm::ScriptsFolderMenuClick() {
    // Whether the scripts folder opened is not checked.
    TShellActions::OpenLink(FCore.PrepareScriptsFolder());
}

void TMainForm::UpdateDownloaderMenuClick() {
    FDownloaderUpdate->Start(FCore.tools().FYoutubedlPath);
}

void TMainForm::AboutMenuClick() {
    // The lock is taken before the dialog shows and released when the dialog finishes.
    TWindowLock::Lock(this, FAboutForm);
    FAboutForm->show();
    FAboutForm->raise();
}

void TMainForm::ExitMenuClick() {
    // A window hidden in the tray closes without being the last visible one, so the program is
    // told to end as well; outside the event loop (tests) that does nothing.
    if (close())
        QCoreApplication::quit();
}

} // namespace brivantor
