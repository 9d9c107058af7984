/*
 * Builds the converter tab from a profile row, a codec grid, an output row, a button grid and a
 * summary tree, and creates the settings store and four dialog windows that share it. Control
 * changes write straight into the store's ConversionSettings record through lambdas and then
 * refresh the summary or the enabling rules. ShowValues runs the other way, pushing the record
 * back into the controls. The store's profilesReloaded and conversionChanged signals refresh the
 * panel. Dialogs open through OpenWindow, which locks the main window to them, and WindowClosed
 * enables it again unless the codec options window is still visible.
 */
#include "settings/ConversionPanel.h"

#include "app/AppCore.h"
#include "platform/ShellActions.h"
#include "platform/WindowLock.h"
#include "settings/AdvancedOptionsForm.h"
#include "settings/EffectForm.h"
#include "settings/FormControls.h"
#include "settings/MainMenus.h"
#include "settings/ProfileForm.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsStore.h"
#include "settings/SummaryTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brivantor {

namespace {

using L = TConversionLists;
using C = TFormControls;

} // namespace

// FStore takes the panel as its QObject parent, so QWidget's destructor frees it, and that happens
// only after ~TConversionPanel's body has deleted the windows.
TConversionPanel::TConversionPanel(TAppCore& core, TUserPrompt& prompt, QWidget* parent)
    : QWidget(parent), FCore(core), FPrompt(prompt),
      FStore(new TSettingsStore(TSettingsStore::pathsOf(core), prompt, this)) {
    setObjectName(QStringLiteral("ConversionPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateProfileRow());
    layout->addWidget(CreateCodecGrid());
    layout->addWidget(CreateOutputRow());
    layout->addWidget(CreateButtons());
    layout->addWidget(new QLabel(QStringLiteral("Option summary:"), this));
    FMainSummaryList = new QTreeWidget(this);
    FMainSummaryList->setObjectName(QStringLiteral("MainSummaryList"));
    FMainSummaryList->setHeaderHidden(true);
    layout->addWidget(FMainSummaryList, 1);

    // The order matters: the record is loaded before the windows are built, and CreateWindows must
    // run before ShowValues because ApplyEnablingRules calls into FAdvancedOptionsForm.
    FStore->LoadSettings();
    CreateWindows();
    connect(FStore, &TSettingsStore::profilesReloaded, this, &TConversionPanel::ShowProfiles);
    connect(FStore, &TSettingsStore::conversionChanged, this, [this] {
        ShowValues();
        UpdateSummary();
    });
    ShowValues();
}

TConversionPanel::~TConversionPanel() {
    // The windows save through the store when they go, so they go first.
    delete FProfileForm;
    delete FAdvancedOptionsForm;
    delete FEffectForm;
    delete FSettingsForm;
}

QWidget* TConversionPanel::CreateProfileRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Starts empty; ShowProfiles fills it whenever the store reports reloaded profiles.
    FProfileList = C::list(row, QStringLiteral("ProfileList"), {});
    auto* applyBtn = C::button(row, QStringLiteral("ApplyProfileBtn"), QStringLiteral("Apply"));
    auto* editBtn = C::button(row, QStringLiteral("EditProfileBtn"), QStringLiteral("New/Edit"));
    layout->addWidget(new QLabel(QStringLiteral("Profiles:"), row));
    layout->addWidget(FProfileList, 1);
    layout->addWidget(applyBtn);
    layout->addWidget(editBtn);
    // activated is emitted only on a user's choice, so repopulating the list or showing a row from
    // code never applies a profile.
    connect(FProfileList, &QComboBox::activated, this, &TConversionPanel::ProfileListChange);
    connect(applyBtn, &QPushButton::clicked, this, &TConversionPanel::ApplyProfileBtnClick);
    connect(editBtn, &QPushButton::clicked, this, &TConversionPanel::EditProfileBtnClick);
    return row;
}

QWidget* TConversionPanel::CreateCodecGrid() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    FVideoEncoderList = C::list(box, QStringLiteral("VideoEncoderList"), L::VideoCodecs());
    FAudioEncoderList = C::list(box, QStringLiteral("AudioEncoderList"), L::AudioCodecs());
    FContainerList = C::list(box, QStringLiteral("ContainerList"), L::Containers());
    FEncoderList = C::list(box, QStringLiteral("EncoderList"), L::Encoders());
    C::addRow(grid, QStringLiteral("Video Codec:"), FVideoEncoderList);
    C::addRow(grid, QStringLiteral("Audio Codec:"), FAudioEncoderList);
    C::addRow(grid, QStringLiteral("Container:"), FContainerList);
    C::addRow(grid, QStringLiteral("Encoder:"), FEncoderList);
    FDoTwoPassBtn =
        C::check(box, QStringLiteral("DoTwoPassBtn"), QStringLiteral("Do two pass encoding"));
    FEnableSubBtn =
        C::check(box, QStringLiteral("EnableSubBtn"), QStringLiteral("Enable subtitles"));
    FExportScriptBtn =
        C::check(box, QStringLiteral("ExportScriptBtn"), QStringLiteral("Export to script"));
    // rowCount() is read afresh on each pass, so each check box lands on its own new row spanning
    // both columns below the codec rows.
    for (QCheckBox* check : {FDoTwoPassBtn, FEnableSubBtn, FExportScriptBtn})
        grid->addWidget(check, grid->rowCount(), 0, 1, 2);

    // Every lambda below keeps a reference to this record, which relies on conversion() returning
    // the same object for the store's lifetime; the store is a child of the panel, so it outlives
    // these connections.
    ConversionSettings& s = FStore->conversion();
    connect(FVideoEncoderList, &QComboBox::currentIndexChanged, this,
            &TConversionPanel::VideoEncoderListChange);
    connect(FAudioEncoderList, &QComboBox::currentIndexChanged, this,
            &TConversionPanel::AudioEncoderListChange);
    connect(FContainerList, &QComboBox::currentIndexChanged, this, [this, &s](int row) {
        s.ContainerIndex = row;
        UpdateSummary();
    });
    connect(FEncoderList, &QComboBox::currentIndexChanged, this, [this, &s](int row) {
        s.EncoderIndex = row;
        UpdateSummary();
    });
    // Two-pass and export-to-script only update the record; unlike the other controls they do not
    // refresh the summary.
    connect(FDoTwoPassBtn, &QCheckBox::toggled, this, [&s](bool on) { s.TwoPass = on; });
    connect(FEnableSubBtn, &QCheckBox::toggled, this, [this, &s](bool on) {
        s.EnableSubtitles = on;
        UpdateSummary();
    });
    connect(FExportScriptBtn, &QCheckBox::toggled, this, [&s](bool on) { s.ExportScript = on; });
    return box;
}

QWidget* TConversionPanel::CreateOutputRow() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    FDirectoryEdit = C::textEdit(box, QStringLiteral("DirectoryEdit"));
    FBrowseBtn = C::button(box, QStringLiteral("BrowseBtn"), QStringLiteral("Browse"));
    FOpenBtn = C::button(box, QStringLiteral("OpenBtn"), QStringLiteral("Open"));
    FUseSourceChkBtn =
        C::check(box, QStringLiteral("UseSourceChkBtn"), QStringLiteral("Same as source"));
    grid->addWidget(new QLabel(QStringLiteral("Output Path:"), box), 0, 0);
    grid->addWidget(FDirectoryEdit, 0, 1);
    grid->addWidget(FBrowseBtn, 0, 2);
    grid->addWidget(FOpenBtn, 0, 3);
    grid->addWidget(FUseSourceChkBtn, 1, 1, 1, 3);
    ConversionSettings& s = FStore->conversion();
    connect(FDirectoryEdit, &QLineEdit::textChanged, this,
            [&s](const QString& text) { s.OutputFolder = text; });
    connect(FUseSourceChkBtn, &QCheckBox::toggled, this, [this, &s](bool on) {
        s.UseSourceFolder = on;
        // Re-runs the enabling rules so the folder edit and its Browse and Open buttons follow the
        // check box at once.
        ApplyEnablingRules();
    });
    connect(FBrowseBtn, &QPushButton::clicked, this, &TConversionPanel::BrowseBtnClick);
    connect(FOpenBtn, &QPushButton::clicked, this, &TConversionPanel::OpenBtnClick);
    return box;
}

QWidget* TConversionPanel::CreateButtons() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* optionsBtn = C::button(box, QStringLiteral("AdvancedOptionsBtn"),
                                 QStringLiteral("Video and Audio Options"));
    auto* filtersBtn = C::button(box, QStringLiteral("EffectsBtn"), QStringLiteral("Filters"));
    auto* settingsBtn = C::button(box, QStringLiteral("SettingsBtn"), QStringLiteral("Settings"));
    FSubtitleOptionsBtn =
        C::button(box, QStringLiteral("SubtitleOptionsBtn"), QStringLiteral("Subtitle Options"));
    grid->addWidget(optionsBtn, 0, 0);
    grid->addWidget(filtersBtn, 0, 1);
    grid->addWidget(settingsBtn, 1, 0);
    grid->addWidget(FSubtitleOptionsBtn, 1, 1);
    FToolsBtn = C::button(box, QStringLiteral("ToolsBtn"), QStringLiteral("Tools"));
    grid->addWidget(FToolsBtn, 2, 0);
    connect(FToolsBtn, &QPushButton::clicked, this, &TConversionPanel::ToolsBtnClick);
    connect(optionsBtn, &QPushButton::clicked, this, &TConversionPanel::AdvancedOptionsBtnClick);
    connect(filtersBtn, &QPushButton::clicked, this, &TConversionPanel::EffectsMenuClick);
    // The lambda calls SettingsBtnClick with its default of -1, so the window opens on the tab it
    // showed last.
    connect(settingsBtn, &QPushButton::clicked, this, [this] { SettingsBtnClick(); });
    connect(FSubtitleOptionsBtn, &QPushButton::clicked, this,
            [this] { SettingsBtnClick(TSettingsForm::SubtitlePage); });
    return box;
}

void TConversionPanel::CreateWindows() {
    FProfileForm = new TProfileForm(*FStore, this);
    FSettingsForm = new TSettingsForm(FCore, *FStore, this);
    FEffectForm = new TEffectForm(*FStore, this);
    FAdvancedOptionsForm = new TAdvancedOptionsForm(*FStore, this);
    // Only the settings and codec options windows refresh the summary when they close; the codec
    // options window also redisplays the panel first, since it edits the record this panel shows.
    connect(FProfileForm, &TProfileForm::closed, this, [this] { WindowClosed(false); });
    connect(FSettingsForm, &TSettingsForm::closed, this, [this] { WindowClosed(true); });
    connect(FEffectForm, &TEffectForm::closed, this, [this] { WindowClosed(false); });
    connect(FAdvancedOptionsForm, &TAdvancedOptionsForm::closed, this, [this] {
        ShowValues();
        WindowClosed(true);
    });
}

// Either menu may be absent; FToolsMenu is stored even when null, and ToolsBtnClick then does
// nothing.
void TConversionPanel::populateMenus(const TMainMenus& menus) {
    if (menus.edit)
        menus.edit->addAction(QStringLiteral("Settings"), this, [this] { SettingsBtnClick(); });
    FToolsMenu = menus.tools;
    if (menus.tools) {
        menus.tools->addAction(QStringLiteral("Custom Options"), this,
                               &TConversionPanel::AdvancedOptionsBtnClick);
        menus.tools->addAction(QStringLiteral("Video-Audio Effects"), this,
                               &TConversionPanel::EffectsMenuClick);
    }
}

void TConversionPanel::ToolsBtnClick() {
    if (FToolsMenu)
        FToolsMenu->popup(FToolsBtn->mapToGlobal(QPoint(0, FToolsBtn->height())));
}

void TConversionPanel::LoadProfilesAndWindowState() {
    // Profiles are reloaded before the window state is read, and ShowValues then shows the record
    // as both left it.
    FStore->ReloadProfiles(-1);
    FStore->LoadWindowState();
    ShowValues();
    // The main tab widget is looked up by object name anywhere under the top-level window; if none
    // is found the active tab is not restored.
    if (auto* pages = window()->findChild<QTabWidget*>(QStringLiteral("MainPages")))
        pages->setCurrentIndex(FStore->windowState().ActiveTab);
}

void TConversionPanel::SaveWindowState() {
    // Mirrors the restore step: the current main tab is copied into the window state before it is
    // saved, and only if the tab widget is found.
    if (auto* pages = window()->findChild<QTabWidget*>(QStringLiteral("MainPages")))
        FStore->windowState().ActiveTab = pages->currentIndex();
    FStore->SaveWindowState();
}

void TConversionPanel::SaveCodecOptions() {
    FStore->SaveSettings();
}

// Ends with ApplyEnablingRules, which also makes the codec options window redisplay the record.
void TConversionPanel::ShowValues() {
    const ConversionSettings& s = FStore->conversion();
    C::showRow(FVideoEncoderList, s.VideoCodecIndex);
    C::showRow(FAudioEncoderList, s.AudioCodecIndex);
    C::showRow(FContainerList, s.ContainerIndex);
    C::showRow(FEncoderList, s.EncoderIndex);
    C::showChecked(FDoTwoPassBtn, s.TwoPass);
    C::showChecked(FEnableSubBtn, s.EnableSubtitles);
    C::showChecked(FExportScriptBtn, s.ExportScript);
    C::showText(FDirectoryEdit, s.OutputFolder);
    C::showChecked(FUseSourceChkBtn, s.UseSourceFolder);
    ApplyEnablingRules();
}

void TConversionPanel::ShowProfiles() {
    {
        // The blocker keeps clear and addItems from emitting index signals to any listener; the
        // remembered profile row is chosen only after the block ends.
        const QSignalBlocker blocker(FProfileList);
        FProfileList->clear();
        FProfileList->addItems(FStore->profileNames());
    }
    C::showRow(FProfileList, FStore->windowState().ProfileIndex);
}

void TConversionPanel::ApplyEnablingRules() {
    // The output folder controls are usable only while "Same as source" is off.
    const bool ownFolder = !FStore->conversion().UseSourceFolder;
    FDirectoryEdit->setEnabled(ownFolder);
    FBrowseBtn->setEnabled(ownFolder);
    FOpenBtn->setEnabled(ownFolder);
    // Refreshes the codec options window too, so this needs CreateWindows to have run first.
    FAdvancedOptionsForm->ShowValues();
}

void TConversionPanel::UpdateSummary() {
    // Rebuilds the whole summary tree from the conversion record and the program settings on every
    // call.
    TSummaryTree::Fill(FMainSummaryList,
                       TOptionSummary::UpdateSummary(FStore->conversion(), FStore->program()));
}

void TConversionPanel::SetConverterControlsEnabled(bool enabled) {
    // Each pointer is cast to QWidget* so the braced list has a single element type for the loop.
    for (QWidget* control :
         {static_cast<QWidget*>(FUseSourceChkBtn), static_cast<QWidget*>(FExportScriptBtn),
          static_cast<QWidget*>(FEnableSubBtn), static_cast<QWidget*>(FSubtitleOptionsBtn),
          static_cast<QWidget*>(FEncoderList)})
        control->setEnabled(enabled);
}

void TConversionPanel::VideoEncoderListChange(int index) {
    // Delegates to the record's own handler and then redisplays every control, whereas
    // AudioEncoderListChange only stores the index.
    FStore->conversion().VideoEncoderListChange(index);
    ShowValues();
    UpdateSummary();
}

void TConversionPanel::AudioEncoderListChange(int index) {
    // Stores the index, re-runs the enabling rules and refreshes the summary, without redisplaying
    // the other controls.
    FStore->conversion().AudioCodecIndex = index;
    ApplyEnablingRules();
    UpdateSummary();
}

void TConversionPanel::ProfileListChange(int index) {
    // The store applies the chosen profile to the record, and the panel then shows and summarises
    // the result.
    FStore->ProfileListChange(index);
    ShowValues();
    UpdateSummary();
}

void TConversionPanel::ApplyProfileBtnClick() {
    // Applies the row the list currently shows again, for example after the record was edited
    // since that profile was chosen.
    ProfileListChange(FProfileList->currentIndex());
}

void TConversionPanel::OpenWindow(QWidget* form) {
    // The main window is locked to the form before it shows; raise and activateWindow bring a form
    // that is already open to the front.
    TWindowLock::Lock(window(), form);
    form->show();
    form->raise();
    form->activateWindow();
}

void TConversionPanel::WindowClosed(bool refreshSummary) {
    // The settings window can close over the codec options window, which keeps the main window
    // disabled until it closes itself.
    if (!FAdvancedOptionsForm->isVisible())
        window()->setEnabled(true);
    if (refreshSummary)
        UpdateSummary();
}

void TConversionPanel::AdvancedOptionsBtnClick() {
    OpenWindow(FAdvancedOptionsForm);
}

void TConversionPanel::EffectsMenuClick() {
    // Without a provider the filters window gets an empty list, so its file list stays empty and
    // Preview does nothing.
    FEffectForm->SetFileNames(FSourceNames ? FSourceNames() : QStringList());
    OpenWindow(FEffectForm);
}

void TConversionPanel::SettingsBtnClick(int page) {
    // A negative page keeps whichever tab the window has.
    if (page >= 0)
        FSettingsForm->pages()->setCurrentIndex(page);
    OpenWindow(FSettingsForm);
}

void TConversionPanel::EditProfileBtnClick() {
    OpenWindow(FProfileForm);
}

void TConversionPanel::BrowseBtnClick() {
    // The dialog starts at the stored folder; cancelling returns an empty string, which leaves the
    // edit unchanged.
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Output Path:"),
                                                             FStore->conversion().OutputFolder);
    if (!folder.isEmpty())
        FDirectoryEdit->setText(IncludeBackslash(folder));
}

void TConversionPanel::OpenBtnClick() {
    // Opens the stored folder; the button is disabled while "Same as source" is checked.
    TShellActions::OpenLink(FStore->conversion().OutputFolder);
}

} // namespace brivantor
