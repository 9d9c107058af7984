/*
 * Builds the Settings window as four tabs over the store's ProgramSettings. Each page builder
 * creates its controls and connects them to lambdas that write straight into the settings object,
 * through a reference taken from FStore.program(). ShowValues then copies the settings into the
 * controls with signal-blocking helpers, so filling them writes nothing back. Reset reloads the
 * controls after the store resets. The settings are saved when the window closes and again when it
 * is destroyed.
 */
#include "settings/SettingsForm.h"

#include "app/AppCore.h"
#include "platform/UserPrompt.h"
#include "settings/FontList.h"
#include "settings/FormControls.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brivantor {

namespace {

using L = TConversionLists;
using C = TFormControls;

QStringList fontNames(const TFontInfoList& fonts) {
    QStringList names;
    for (const TFontInfoPair& font : fonts)
        names << font.FontName;
    return names;
}

} // namespace

TSettingsForm::TSettingsForm(TAppCore& core, TSettingsStore& store, QWidget* parent)
    : TSettingsDialog(parent), FCore(core), FStore(store) {
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("Settings"));
    // Both loads come before any page is built, since the pages read their items, such as the font
    // names, from FStore.program().
    FStore.LoadFontList(TFontList::LoadFontList());
    FStore.LoadProgramSettings();

    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("SettingsPages"));
    FPages->addTab(CreateGeneralPage(), QStringLiteral("General"));
    FPages->addTab(CreateSubtitlePage(), QStringLiteral("Subtitle"));
    FPages->addTab(CreateEncodingPage(), QStringLiteral("Encoding"));
    FPages->addTab(CreateDownloaderPage(), QStringLiteral("Video Downloader"));
    layout->addWidget(FPages);

    QPushButton* resetBtn = C::button(this, QStringLiteral("ResetBtn"), QStringLiteral("Reset"));
    resetBtn->setToolTip(QStringLiteral("Reset settings to their default values"));
    QPushButton* closeBtn = C::button(this, QStringLiteral("CloseBtn"), QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetBtn);
    buttons->addStretch();
    buttons->addWidget(closeBtn);
    layout->addLayout(buttons);
    connect(resetBtn, &QPushButton::clicked, this, &TSettingsForm::ResetBtnClick);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::close);

    // Values are shown once every page is built and connected. The show helpers block signals, so
    // the lambdas do not fire while the controls are filled.
    ShowValues();
    FPages->setCurrentIndex(GeneralPage);
}

TSettingsForm::~TSettingsForm() {
    // Settings are saved here as well as in closing, so they are written even if the form is
    // destroyed without going through done.
    FStore.SaveProgramSettings();
}

QWidget* TSettingsForm::CreateGeneralPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    // The lambdas below capture this reference, so the store's ProgramSettings object must outlive
    // the form and stay at the same address.
    ProgramSettings& p = FStore.program();
    FUpdateBtn =
        C::check(page, QStringLiteral("UpdateBtn"), QStringLiteral("Check updates on startup"));
    // Row 0 spans the label and field columns, so the check box lines up with the rows addRow adds
    // below it.
    grid->addWidget(FUpdateBtn, 0, 0, 1, 2);
    FAudioLanguagesEdit = C::textEdit(page, QStringLiteral("AudioLanguagesEdit"));
    FSubtitleLanguagesEdit = C::textEdit(page, QStringLiteral("SubtitleLanguagesEdit"));
    C::addRow(grid, QStringLiteral("Default audio track language:"), FAudioLanguagesEdit);
    C::addRow(grid, QStringLiteral("Default subtitle track language:"), FSubtitleLanguagesEdit);
    QPushButton* clearBtn = C::button(page, QStringLiteral("ClearTempBtn"),
                                      QStringLiteral("Clear temporary files folder"));
    grid->addWidget(clearBtn, grid->rowCount(), 0, 1, 2);
    // Stretching the empty row after the last one keeps the rows packed at the top of the tab.
    grid->setRowStretch(grid->rowCount(), 1);
    // Each control writes its own field as soon as it changes, so the store holds what the form
    // shows without a separate apply step.
    connect(FUpdateBtn, &QCheckBox::toggled, this, [&p](bool on) { p.CheckUpdates = on; });
    connect(FAudioLanguagesEdit, &QLineEdit::textChanged, this,
            [&p](const QString& text) { p.DefaultAudioLanguages = text; });
    connect(FSubtitleLanguagesEdit, &QLineEdit::textChanged, this,
            [&p](const QString& text) { p.DefaultSubtitleLanguages = text; });
    // Clearing goes straight to the core and changes no setting.
    connect(clearBtn, &QPushButton::clicked, this, [this] { FCore.ClearTempFolder(); });
    return page;
}

QWidget* TSettingsForm::CreateSubtitlePage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    ProgramSettings& p = FStore.program();
    FLanguageList = C::list(page, QStringLiteral("LanguageList"), L::SubtitleCodePages());
    // Rows follow the order of p.FFontInfos, so the row index stored below points back into that
    // list.
    FFontList = C::list(page, QStringLiteral("FontList"), fontNames(p.FFontInfos));
    FAutoScaleList = C::list(page, QStringLiteral("AutoScaleList"), L::SubtitleAutoScales());
    FDefaultScaleEdit = C::digitEdit(page, QStringLiteral("DefaultScaleEdit"));
    FSubPosSlider =
        C::slider(page, QStringLiteral("SubPosSlider"), 0, ProgramSettings::SubtitlePositionMax);
    FSubPosEdit = C::mirror(page, QStringLiteral("SubPosEdit"));
    FSSABtn = C::check(page, QStringLiteral("SSABtn"),
                       QStringLiteral("Don't override SSA or ASS subtitle styles"));
    C::addRow(grid, QStringLiteral("Language:"), FLanguageList);
    C::addRow(grid, QStringLiteral("Fonts:"), FFontList);
    C::addRow(grid, QStringLiteral("Auto-scale method:"), FAutoScaleList);
    C::addRow(grid, QStringLiteral("Default scale:"), FDefaultScaleEdit);
    C::addRow(grid, QStringLiteral("Subtitle position:"), FSubPosSlider);
    // Placed in column 2 of the row addRow just used, so the mirror sits to the right of its
    // slider.
    grid->addWidget(FSubPosEdit, grid->rowCount() - 1, 2);
    grid->addWidget(FSSABtn, grid->rowCount(), 0, 1, 3);
    grid->setRowStretch(grid->rowCount(), 1);
    // Lists store their row index as the setting: selecting the third code page stores 2, and
    // ShowValues reads it back with showRow.
    connect(FLanguageList, &QComboBox::currentIndexChanged, this,
            [&p](int row) { p.SubtitleCodePageIndex = row; });
    connect(FFontList, &QComboBox::currentIndexChanged, this,
            [&p](int row) { p.SubtitleFontIndex = row; });
    connect(FAutoScaleList, &QComboBox::currentIndexChanged, this,
            [&p](int row) { p.SubtitleAutoScale = row; });
    connect(FDefaultScaleEdit, &QLineEdit::textChanged, this,
            [&p](const QString& text) { p.SubtitleDefaultScale = text; });
    // Moving the slider stores SubtitlePosition and updates the mirror. This mirror stays
    // read-only and is not opened for typing.
    C::onSlider(FSubPosSlider, FSubPosEdit, [&p](int value) { p.SubtitlePosition = value; });
    connect(FSSABtn, &QCheckBox::toggled, this, [&p](bool on) { p.KeepSSAStyles = on; });
    return page;
}

QWidget* TSettingsForm::CreateEncodingPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    ProgramSettings& p = FStore.program();
    FProcessList = C::list(page, QStringLiteral("ProcessList"), L::ProcessCounts());
    QPushButton* processResetBtn =
        C::button(page, QStringLiteral("ProcessResetBtn"), QStringLiteral("Reset"));
    processResetBtn->setToolTip(QStringLiteral("Reset value to number of CPU cores"));
    C::addRow(grid, QStringLiteral("Number of processes:"), FProcessList);
    grid->addWidget(processResetBtn, grid->rowCount() - 1, 2);
    FThreadsBtn =
        C::check(page, QStringLiteral("ThreadsBtn"), QStringLiteral("Use extra threads options"));
    auto* helpLabel = new QLabel(QStringLiteral("<a href=\"#\">?</a>"), page);
    helpLabel->setObjectName(QStringLiteral("HelpLabel"));
    // The row is taken once, before either widget is added, so the check box and the help link
    // land on the same row. Calling rowCount after the first addWidget would move the link down a
    // row.
    const int threadsRow = grid->rowCount();
    grid->addWidget(FThreadsBtn, threadsRow, 0, 1, 2);
    grid->addWidget(helpLabel, threadsRow, 2);
    FPostEncodeList = C::list(page, QStringLiteral("PostEncodeList"), L::PostEncodeActions());
    C::addRow(grid, QStringLiteral("Post-encode action:"), FPostEncodeList);
    // Builds one check box on its own full-width row and writes its state into the bool member the
    // pointer names. For example, toggling the box for &ProgramSettings::PlaySound on sets
    // p.PlaySound to true. The QCheckBox* is passed by reference, so the form's field is set too.
    const auto addCheck = [&](QCheckBox*& check, const QString& name, const QString& caption,
                              bool ProgramSettings::*field) {
        check = C::check(page, name, caption);
        grid->addWidget(check, grid->rowCount(), 0, 1, 3);
        connect(check, &QCheckBox::toggled, this, [&p, field](bool on) { p.*field = on; });
    };
    addCheck(FUnfinishedBtn, QStringLiteral("UnfinishedBtn"),
             QStringLiteral("Delete unfinished files"), &ProgramSettings::DeleteUnfinished);
    addCheck(FX264Btn, QStringLiteral("X264Btn"),
             QStringLiteral("Use single process for x264 (recommended)"),
             &ProgramSettings::SingleProcessX264);
    addCheck(FFolderStructBtn, QStringLiteral("FolderStructBtn"),
             QStringLiteral("Do not create folder structure in output"),
             &ProgramSettings::NoFolderStructure);
    addCheck(FCopyDateBtn, QStringLiteral("CopyDateBtn"),
             QStringLiteral("Copy date info from source"), &ProgramSettings::CopyDate);
    addCheck(FTrimBtn, QStringLiteral("TrimBtn"), QStringLiteral("Do not use trimming"),
             &ProgramSettings::DontTrim);
    addCheck(FPlaySoundBtn, QStringLiteral("PlaySoundBtn"),
             QStringLiteral("Play a sound after encoding"), &ProgramSettings::PlaySound);
    FOverwriteList = C::list(page, QStringLiteral("OverwriteList"), L::OverwriteChoices());
    C::addRow(grid, QStringLiteral("If output file already exists:"), FOverwriteList);
    grid->setRowStretch(grid->rowCount(), 1);
    // The process list's row is stored as ProcessNumber itself, so row 3 stores 3.
    connect(FProcessList, &QComboBox::currentIndexChanged, this,
            [&p](int row) { p.ProcessNumber = row; });
    connect(processResetBtn, &QPushButton::clicked, this, &TSettingsForm::ProcessResetBtnClick);
    connect(FThreadsBtn, &QCheckBox::toggled, this, [&p](bool on) { p.UseThreads = on; });
    connect(helpLabel, &QLabel::linkActivated, this, &TSettingsForm::HelpLabelClick);
    connect(FPostEncodeList, &QComboBox::currentIndexChanged, this,
            [&p](int row) { p.PostEncodeAction = row; });
    connect(FOverwriteList, &QComboBox::currentIndexChanged, this,
            [&p](int row) { p.OverwriteChoice = row; });
    return page;
}

QWidget* TSettingsForm::CreateDownloaderPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    ProgramSettings& p = FStore.program();
    FFormatEdit = C::textEdit(page, QStringLiteral("FormatEdit"));
    C::addRow(grid, QStringLiteral("Preferred format:"), FFormatEdit);
    FDashAudioBtn =
        C::check(page, QStringLiteral("DashAudioBtn"),
                 QStringLiteral("When a \"DASH\" video is selected download audio too"));
    grid->addWidget(FDashAudioBtn, grid->rowCount(), 0, 1, 3);
    FDownloadCountSlider =
        C::slider(page, QStringLiteral("DownloadCountSlider"), ProgramSettings::DownloadCountMin,
                  ProgramSettings::DownloadCountMax);
    FDownloadCountEdit = C::mirror(page, QStringLiteral("DownloadCountEdit"));
    C::addRow(grid, QStringLiteral("Parallel download count:"), FDownloadCountSlider);
    grid->addWidget(FDownloadCountEdit, grid->rowCount() - 1, 2);
    FDoubleDownloadBtn =
        C::check(page, QStringLiteral("DoubleDownloadBtn"),
                 QStringLiteral("Don't download again if  local file contains audio"));
    FNoThumbsBtn =
        C::check(page, QStringLiteral("NoThumbsBtn"), QStringLiteral("Don't load thumbs"));
    grid->addWidget(FDoubleDownloadBtn, grid->rowCount(), 0, 1, 3);
    grid->addWidget(FNoThumbsBtn, grid->rowCount(), 0, 1, 3);
    grid->setRowStretch(grid->rowCount(), 1);
    connect(FFormatEdit, &QLineEdit::textChanged, this,
            [&p](const QString& text) { p.PreferredFormat = text; });
    connect(FDashAudioBtn, &QCheckBox::toggled, this, [&p](bool on) { p.DashAudio = on; });
    C::onSlider(FDownloadCountSlider, FDownloadCountEdit,
                [&p](int value) { p.DownloadCount = value; });
    // Unlike the subtitle position, this mirror becomes editable. A typed count moves the slider,
    // whose valueChanged then stores DownloadCount through onSlider.
    C::typedIntoSlider(FDownloadCountEdit, FDownloadCountSlider);
    connect(FDoubleDownloadBtn, &QCheckBox::toggled, this,
            [&p](bool on) { p.NoDoubleDownload = on; });
    connect(FNoThumbsBtn, &QCheckBox::toggled, this, [&p](bool on) { p.NoThumbnails = on; });
    return page;
}

void TSettingsForm::ShowValues() {
    // Every control is set through a show helper, so none of the write-back lambdas run and
    // displaying the settings does not change the store.
    const ProgramSettings& p = FStore.program();
    C::showChecked(FUpdateBtn, p.CheckUpdates);
    C::showText(FAudioLanguagesEdit, p.DefaultAudioLanguages);
    C::showText(FSubtitleLanguagesEdit, p.DefaultSubtitleLanguages);
    C::showRow(FLanguageList, p.SubtitleCodePageIndex);
    C::showRow(FFontList, p.SubtitleFontIndex);
    C::showRow(FAutoScaleList, p.SubtitleAutoScale);
    C::showText(FDefaultScaleEdit, p.SubtitleDefaultScale);
    // showSlider shows the slider's clamped value. A stored position outside the range therefore
    // shows the nearest bound, while the setting keeps its own value.
    C::showSlider(FSubPosSlider, FSubPosEdit, p.SubtitlePosition);
    C::showChecked(FSSABtn, p.KeepSSAStyles);
    C::showRow(FProcessList, p.ProcessNumber);
    C::showChecked(FThreadsBtn, p.UseThreads);
    C::showRow(FPostEncodeList, p.PostEncodeAction);
    C::showChecked(FUnfinishedBtn, p.DeleteUnfinished);
    C::showChecked(FX264Btn, p.SingleProcessX264);
    C::showChecked(FFolderStructBtn, p.NoFolderStructure);
    C::showChecked(FCopyDateBtn, p.CopyDate);
    C::showChecked(FTrimBtn, p.DontTrim);
    C::showChecked(FPlaySoundBtn, p.PlaySound);
    C::showRow(FOverwriteList, p.OverwriteChoice);
    C::showText(FFormatEdit, p.PreferredFormat);
    C::showChecked(FDashAudioBtn, p.DashAudio);
    C::showSlider(FDownloadCountSlider, FDownloadCountEdit, p.DownloadCount);
    C::showChecked(FDoubleDownloadBtn, p.NoDoubleDownload);
    C::showChecked(FNoThumbsBtn, p.NoThumbnails);
}

void TSettingsForm::ResetBtnClick() {
    // The controls are refreshed only when the store reports a reset; a false result leaves them
    // as they were.
    if (FStore.ResetProgramSettings())
        ShowValues();
}

void TSettingsForm::ProcessResetBtnClick() {
    // ResetProcessNumber is given the store's processor count. The list then shows the resulting
    // ProcessNumber with signals blocked, since the value is already stored and the list's lambda
    // would only write it again.
    FStore.program().ResetProcessNumber(FStore.processorCount());
    C::showRow(FProcessList, FStore.program().ProcessNumber);
}

void TSettingsForm::HelpLabelClick() {
    // The message names the application through FCore.applicationTitle and is shown through the
    // store's prompt.
    FStore.prompt().message(QStringLiteral("Info"),
                            QStringLiteral("If you select this, ") + FCore.applicationTitle() +
                                QStringLiteral(" will try to use your PC's all CPU power."),
                            TMessageIcon::Information);
}

bool TSettingsForm::closing() {
    // Saving and then returning true means this window never refuses to close.
    FStore.SaveProgramSettings();
    return true;
}

} // namespace brivantor
