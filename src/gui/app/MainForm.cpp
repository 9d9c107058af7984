#include "app/MainForm.h"

#include "app/AboutForm.h"
#include "app/AppCore.h"
#include "app/WindowPlacement.h"
#include "downloader/DownloaderPanel.h"
#include "platform/ShellActions.h"
#include "platform/UserPrompt.h"
#include "player/PreviewForm.h"
#include "player/RangeEditorForm.h"
#include "run/ConverterRun.h"
#include "settings/ConversionPanel.h"
#include "settings/EffectForm.h"
#include "settings/MainMenus.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsStore.h"
#include "sources/SourceAdder.h"
#include "sources/SourceList.h"
#include "sources/SourcePanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleFactory>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace brivantor {

namespace {

const QString kWindowName = QStringLiteral("MainForm");

} // namespace

TMainForm::TMainForm(TAppCore& core, TUserPrompt& prompt, const QStringList& arguments,
                     QWidget* parent)
    : QMainWindow(parent), FCore(core), FPrompt(prompt),
      FStartArguments(TStartArguments::parse(arguments)) {
    setObjectName(kWindowName);
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
    setWindowTitle(FCore.applicationTitle());
    ApplySkin();
    FTrayIcon = new QSystemTrayIcon(QApplication::windowIcon(), this);
    FTrayIcon->setToolTip(FCore.applicationTitle());
    CreateMenus();
    CreatePages();
    FStatusMain = new QLabel(this);
    FStatusSide = new QLabel(this);
    statusBar()->addWidget(FStatusMain, 1);
    statusBar()->addPermanentWidget(FStatusSide);
    TWindowPlacement::setFile(FCore.folders().positionFile());
    FCore.Create();
    FAboutForm = new TAboutForm(FCore.applicationTitle(), FCore.branding().globalVars(), this);
    connect(FAboutForm, &TAboutForm::finished, this, [this] {
        setEnabled(true);
        raise();
        activateWindow();
    });
    resize(1120, 680);
    TWindowPlacement::restore(this, kWindowName);
}

void TMainForm::ApplySkin() {
    const QString skin = FCore.branding().globalVars().SkinName;
    if (!skin.isEmpty() && QStyleFactory::keys().contains(skin, Qt::CaseInsensitive))
        QApplication::setStyle(skin);
}

void TMainForm::CreateMenus() {
    FFileMenu = menuBar()->addMenu(QStringLiteral("File"));
    FFileMenu->addAction(QStringLiteral("Exit"), this, &TMainForm::ExitMenuClick);
    FEditMenu = menuBar()->addMenu(QStringLiteral("Edit"));
    FToolsMenu = menuBar()->addMenu(QStringLiteral("Tools"));
    FHelpMenu = menuBar()->addMenu(QStringLiteral("Help"));
    FHelpMenu->addAction(QStringLiteral("Homepage"), this, [this] {
        TShellActions::OpenLink(FCore.branding().globalVars().HelpHomePageLink);
    });
    FHelpMenu->addAction(QStringLiteral("About"), this, &TMainForm::AboutMenuClick);
}

void TMainForm::CreatePages() {
    FViewStack = new QStackedWidget(this);
    FMainPages = new QTabWidget(FViewStack);
    FMainPages->setObjectName(QStringLiteral("MainPages"));
    for (const QString& caption :
         {QStringLiteral("Video Converter"), QStringLiteral("Video Downloader"),
          QStringLiteral("DVD Ripper")}) {
        auto* page = new QWidget(FMainPages);
        new QVBoxLayout(page);
        FMainPages->addTab(page, caption);
    }
    FViewStack->addWidget(FMainPages);
    setCentralWidget(FViewStack);

    auto* converterSplitter = new QSplitter(Qt::Horizontal, converterPage());
    converterSplitter->setObjectName(QStringLiteral("ConverterSplitter"));
    FSourcePanel = new TSourcePanel(FCore, FPrompt, converterSplitter);
    FConversionPanel = new TConversionPanel(FCore, FPrompt, converterSplitter);
    converterSplitter->setStretchFactor(0, 3);
    converterSplitter->setStretchFactor(1, 2);
    converterPage()->layout()->addWidget(converterSplitter);
    const TMainMenus menus{FFileMenu, FEditMenu, FToolsMenu, FHelpMenu};
    FSourcePanel->populateMenus(menus);
    FConversionPanel->populateMenus(menus);
    // The folder the add dialogs last opened is part of the remembered window state.
    connect(&FSourcePanel->adder(), &TSourceAdder::addingFinished, this, [this] {
        FConversionPanel->store().windowState().LastDir = FSourcePanel->adder().lastOpenedDir();
    });
    FConversionPanel->setSourceNamesProvider(
        [this] { return FSourcePanel->sourceList().FileNames(); });
    FConverterRun = new TConverterRun(
        {this, FTrayIcon, FSourcePanel, FConversionPanel, converterPage(), FMainPages, FViewStack},
        FCore, FPrompt);
    connect(this, &TMainForm::firstShown, FConverterRun, &TConverterRun::FirstShown);
    connect(FConverterRun, &TConverterRun::exitRequested, this, &TMainForm::ExitMenuClick);
    FDownloaderPanel = new TDownloaderPanel(FCore, FPrompt, FConversionPanel->store(),
                                            *FConverterRun, downloaderPage());
    downloaderPage()->layout()->addWidget(FDownloaderPanel);
    connect(FDownloaderPanel, &TDownloaderPanel::settingsRequested, this,
            [this] { FConversionPanel->SettingsBtnClick(TSettingsForm::DownloaderPage); });
    CreatePlayerWindows(menus);
}

void TMainForm::CreatePlayerWindows(const TMainMenus& menus) {
    TSourceList& list = FSourcePanel->sourceList();
    FPreviewForm = new TPreviewForm(list, FPrompt, FCore.tools().FMPlayerPath,
                                    FCore.folders().settingsFile(), this, this);
    FRangeEditorForm = new TRangeEditorForm(list, FPrompt, FCore.tools().FMPlayerPath, this);
    connect(FSourcePanel, &TSourcePanel::previewRequested, this, &TMainForm::FileListDblClick);
    connect(FConversionPanel->effectForm(), &TEffectForm::previewRequested, this,
            &TMainForm::PreviewFromEffects);
    const auto previewSelected = [this] { FileListDblClick(FSourcePanel->selectedSource()); };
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
    if (row < 0)
        return;
    const TSettingsStore& store = FConversionPanel->store();
    FPreviewForm->Open(row, store.conversion(), store.program(), this);
}

void TMainForm::PreviewFromEffects(int row) {
    const TSettingsStore& store = FConversionPanel->store();
    FPreviewForm->Open(row, store.conversion(), store.program(), FConversionPanel->effectForm());
}

void TMainForm::EditRangeBtnClick() {
    const int row = FSourcePanel->selectedSource();
    if (row < 0)
        return;
    const TSettingsStore& store = FConversionPanel->store();
    FRangeEditorForm->Open(row, store.conversion(), store.program(), this);
}

QWidget* TMainForm::converterPage() const {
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
    if (FShownOnce)
        return;
    FShownOnce = true;
    FormShow();
}

void TMainForm::FormShow() {
    FConversionPanel->LoadProfilesAndWindowState();
    FSourcePanel->adder().setLastOpenedDir(FConversionPanel->store().windowState().LastDir);
    FCore.DeleteTempImages();
    FConversionPanel->ApplyEnablingRules();
    if (!FStartArguments.listFile.isEmpty())
        FSourcePanel->AddListFile(FStartArguments.listFile);
    else if (FStartArguments.namesMissingListFile())
        FPrompt.message(QStringLiteral("Error"),
                        QStringLiteral("Cannot find list file ") +
                            FStartArguments.ignoredFirstArgument,
                        TMessageIcon::Error);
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
    if (!FConverterRun->CloseQuery()) {
        event->ignore();
        return;
    }
    // A run in progress ends before anything is saved or cleaned.
    FConverterRun->StopForClose();
    FDownloaderPanel->StopForClose();
    FormCloseQuery();
    FormClose();
    event->accept();
}

void TMainForm::FormCloseQuery() {
    FConversionPanel->SaveCodecOptions();
}

void TMainForm::FormClose() {
    FCore.Close([this] { FConversionPanel->SaveWindowState(); });
    TWindowPlacement::store(this, kWindowName);
}

void TMainForm::AboutMenuClick() {
    setEnabled(false);
    FAboutForm->setEnabled(true);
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
