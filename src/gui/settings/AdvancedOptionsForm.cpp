/*
 * A dialog that edits the ConversionSettings held by a TSettingsStore, writing each change
 * straight into FStore.conversion() with no separate copy. Each Create helper builds a group or
 * tab page, keeps its controls in members and wires them to setters through onRow, onText and
 * onCheck or direct connects. ShowValues copies the settings into the controls, and ApplyEnabling
 * recomputes which controls are enabled from the settings alone. List and check-box changes re-run
 * ApplyEnabling, while text and spin changes do not. The settings are saved only in closing.
 */
#include "settings/AdvancedOptionsForm.h"

#include "settings/FormControls.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brivantor {

namespace {

using L = TConversionLists;
using C = TFormControls;

} // namespace

// FStore is a reference, so the store must outlive the dialog.
TAdvancedOptionsForm::TAdvancedOptionsForm(TSettingsStore& store, QWidget* parent)
    : TSettingsDialog(parent), FStore(store) {
    setObjectName(QStringLiteral("AdvancedOptionsForm"));
    setWindowTitle(QStringLiteral("Codec Options"));
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    groups->addWidget(CreateVideoGroup());
    groups->addWidget(CreateAudioGroup());
    layout->addLayout(groups);
    layout->addWidget(CreateCustomGroup());
    layout->addWidget(CreateTabs());
    QPushButton* closeBtn = C::button(this, QStringLiteral("CloseBtn"), QStringLiteral("Close"));
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeBtn);
    layout->addLayout(buttons);
    // Runs last because it touches every control member; showEvent runs it again so that reopening
    // the dialog reflects the current store.
    ShowValues();
}

QWidget* TAdvancedOptionsForm::CreateVideoGroup() {
    auto* group = new QGroupBox(QStringLiteral("Video Options"), this);
    auto* grid = new QGridLayout(group);
    FVideoBitrateList =
        C::list(group, QStringLiteral("VideobitrateList"), L::VideoBitrates(), true);
    FVideoSizeList = C::list(group, QStringLiteral("VideoSizeList"), L::VideoSizes());
    FWidthEdit = C::digitEdit(group, QStringLiteral("WidthEdit"));
    FHeightEdit = C::digitEdit(group, QStringLiteral("HeightEdit"));
    FVideoFPSList = C::list(group, QStringLiteral("VideoFPSList"), L::VideoFPS());
    FVideoAspectRatioList =
        C::list(group, QStringLiteral("VideoAspectRatioList"), L::VideoAspects());
    FForceASRBtn = C::check(group, QStringLiteral("ForceASRBtn"), QStringLiteral("Force"));
    FVideoCBrBtn = C::check(group, QStringLiteral("VideoCBrBtn"), QStringLiteral("CBR"));
    C::addRow(grid, QStringLiteral("Video Bitrate:"), FVideoBitrateList);
    // rowCount() - 1 is the grid's last row, the one just filled, so the check box sits in column
    // 2 beside the bitrate list.
    grid->addWidget(FVideoCBrBtn, grid->rowCount() - 1, 2);
    C::addRow(grid, QStringLiteral("Common sizes:"), FVideoSizeList);
    C::addRow(grid, QStringLiteral("Size:"), C::sizeFields(group, FWidthEdit, FHeightEdit));
    C::addRow(grid, QStringLiteral("FPS:"), FVideoFPSList);
    C::addRow(grid, QStringLiteral("Aspect Ratio:"), FVideoAspectRatioList);
    grid->addWidget(FForceASRBtn, grid->rowCount() - 1, 2);

    onText(FVideoBitrateList, [](ConversionSettings& s, const QString& t) { s.VideoBitrate = t; });
    // The size list has its own handler because picking a size also rewrites width and height.
    connect(FVideoSizeList, &QComboBox::currentIndexChanged, this,
            &TAdvancedOptionsForm::VideoSizeListChange);
    onText(FWidthEdit, [](ConversionSettings& s, const QString& t) { s.VWidth = t; });
    onText(FHeightEdit, [](ConversionSettings& s, const QString& t) { s.VHeight = t; });
    onRow(FVideoFPSList, [](ConversionSettings& s, int row) { s.VideoFPSIndex = row; });
    onRow(FVideoAspectRatioList, [](ConversionSettings& s, int row) { s.VideoAspectIndex = row; });
    onCheck(FForceASRBtn, [](ConversionSettings& s, bool on) { s.ForceAspect = on; });
    onCheck(FVideoCBrBtn, [](ConversionSettings& s, bool on) { s.VideoCBR = on; });
    return group;
}

QWidget* TAdvancedOptionsForm::CreateAudioGroup() {
    auto* group = new QGroupBox(QStringLiteral("Audio Options"), this);
    auto* grid = new QGridLayout(group);
    FAudioBitrateList =
        C::list(group, QStringLiteral("AudioBitrateList"), L::AudioBitrates(), true);
    FAudioChannelsList = C::list(group, QStringLiteral("AudioChannelsList"), L::AudioChannels());
    FAudioSampleRateList =
        C::list(group, QStringLiteral("AudioSampleRateList"), L::AudioSampleRates());
    C::addRow(grid, QStringLiteral("Audio Bitrate:"), FAudioBitrateList);
    C::addRow(grid, QStringLiteral("Channels:"), FAudioChannelsList);
    C::addRow(grid, QStringLiteral("S. Rate (Hz):"), FAudioSampleRateList);
    // A stretch on the empty row below the last control keeps the three rows at the top of the
    // group.
    grid->setRowStretch(grid->rowCount(), 1);
    onText(FAudioBitrateList, [](ConversionSettings& s, const QString& t) { s.AudioBitrate = t; });
    onRow(FAudioChannelsList, [](ConversionSettings& s, int row) { s.AudioChannelsIndex = row; });
    onRow(FAudioSampleRateList,
          [](ConversionSettings& s, int row) { s.AudioSampleRateIndex = row; });
    return group;
}

QWidget* TAdvancedOptionsForm::CreateCustomGroup() {
    auto* group = new QGroupBox(QStringLiteral("Custom Options"), this);
    auto* grid = new QGridLayout(group);
    // Builds a check box and edit pair on a new grid row, the check box in column 0 and the edit
    // in column 1, and assigns them to the members passed by reference. Object names come from the
    // prefix, for example "FFmpegVideoCustom" gives "FFmpegVideoCustomBtn" and
    // "FFmpegVideoCustomEdit".
    const auto addSwitched = [&](const QString& name, const QString& caption, QCheckBox*& check,
                                 QLineEdit*& edit) {
        check = C::check(group, name + QStringLiteral("Btn"), caption);
        edit = C::textEdit(group, name + QStringLiteral("Edit"));
        const int row = grid->rowCount();
        grid->addWidget(check, row, 0);
        grid->addWidget(edit, row, 1);
    };
    addSwitched(QStringLiteral("FFmpegVideoCustom"), QStringLiteral("FFmpeg custom video options:"),
                FFFmpegVideoCustomBtn, FFFmpegVideoCustomEdit);
    addSwitched(QStringLiteral("FFmpegAudioCustom"), QStringLiteral("FFmpeg custom audio options"),
                FFFmpegAudioCustomBtn, FFFmpegAudioCustomEdit);
    addSwitched(QStringLiteral("MencoderVideoCustom"),
                QStringLiteral("MEncoder custom video options:"), FMencoderVideoCustomBtn,
                FMencoderVideoCustomEdit);
    addSwitched(QStringLiteral("MencoderAudioCustom"),
                QStringLiteral("MEncoder custom audio options:"), FMencoderAudioCustomBtn,
                FMencoderAudioCustomEdit);
    FFFmpegCommandEdit = C::textEdit(group, QStringLiteral("FFmpegCommandEdit"));
    FMencoderCommandEdit = C::textEdit(group, QStringLiteral("MencoderCommandEdit"));
    C::addRow(grid, QStringLiteral("FFMpeg:"), FFFmpegCommandEdit);
    C::addRow(grid, QStringLiteral("MEncoder:"), FMencoderCommandEdit);
    auto* note =
        new QLabel(QStringLiteral("Please note that arguments above will not be checked!"), group);
    // The note spans both columns of the row below the last field.
    grid->addWidget(note, grid->rowCount(), 0, 1, 2);

    // Each toggle re-runs ApplyEnabling, which enables or disables the matching edit.
    onCheck(FFFmpegVideoCustomBtn,
            [](ConversionSettings& s, bool on) { s.CustomFFmpegVideoOn = on; });
    onText(FFFmpegVideoCustomEdit,
           [](ConversionSettings& s, const QString& t) { s.CustomFFmpegVideo = t; });
    onCheck(FFFmpegAudioCustomBtn,
            [](ConversionSettings& s, bool on) { s.CustomFFmpegAudioOn = on; });
    onText(FFFmpegAudioCustomEdit,
           [](ConversionSettings& s, const QString& t) { s.CustomFFmpegAudio = t; });
    onCheck(FMencoderVideoCustomBtn,
            [](ConversionSettings& s, bool on) { s.CustomMEncoderVideoOn = on; });
    onText(FMencoderVideoCustomEdit,
           [](ConversionSettings& s, const QString& t) { s.CustomMEncoderVideo = t; });
    onCheck(FMencoderAudioCustomBtn,
            [](ConversionSettings& s, bool on) { s.CustomMEncoderAudioOn = on; });
    onText(FMencoderAudioCustomEdit,
           [](ConversionSettings& s, const QString& t) { s.CustomMEncoderAudio = t; });
    onText(FFFmpegCommandEdit,
           [](ConversionSettings& s, const QString& t) { s.CustomFFmpegCommand = t; });
    onText(FMencoderCommandEdit,
           [](ConversionSettings& s, const QString& t) { s.CustomMEncoderCommand = t; });
    return group;
}

QWidget* TAdvancedOptionsForm::CreateTabs() {
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("OptionPages"));
    auto* general = new QWidget(pages);
    auto* generalLayout = new QVBoxLayout(general);
    FNoAudioIdBtn = C::check(general, QStringLiteral("NoAudioIdBtn"),
                             QStringLiteral("No audio id option with MEncoder when converting from "
                                            "mpeg sources (mpeg, vob, dat)"));
    generalLayout->addWidget(FNoAudioIdBtn);
    generalLayout->addStretch();
    onCheck(FNoAudioIdBtn, [](ConversionSettings& s, bool on) { s.NoAudioIdForMpeg = on; });
    pages->addTab(general, QStringLiteral("General"));
    pages->addTab(CreateX264Page(), QStringLiteral("x264"));

    auto* x265 = new QWidget(pages);
    auto* x265Grid = new QGridLayout(x265);
    FX265Btn =
        C::check(x265, QStringLiteral("X265Btn"), QStringLiteral("Use advanced x265 options"));
    // The x265 preset list is filled with the same names as the x264 preset list.
    FX265PresetList = C::list(x265, QStringLiteral("X265PresetList"), L::X264Presets());
    // The check box spans both columns of row 0, above the preset row.
    x265Grid->addWidget(FX265Btn, 0, 0, 1, 2);
    C::addRow(x265Grid, QStringLiteral("Preset:"), FX265PresetList);
    x265Grid->setRowStretch(x265Grid->rowCount(), 1);
    onCheck(FX265Btn, [](ConversionSettings& s, bool on) { s.X265Advanced = on; });
    onRow(FX265PresetList, [](ConversionSettings& s, int row) { s.X265PresetIndex = row; });
    pages->addTab(x265, QStringLiteral("x265"));
    pages->addTab(CreateVP9AV1Page(), QStringLiteral("VP9 / AV1"));
    pages->addTab(CreateProResPage(), QStringLiteral("ProRes"));
    pages->addTab(CreateFlacPage(), QStringLiteral("FLAC"));
    return pages;
}

QWidget* TAdvancedOptionsForm::CreateX264Page() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    FX264Btn =
        C::check(page, QStringLiteral("X264Btn"), QStringLiteral("Use advanced x264 options"));
    grid->addWidget(FX264Btn, 0, 0, 1, 2);
    FX264ProfileList = C::list(page, QStringLiteral("X264ProfileList"), L::X264Profiles());
    FX264PresetList = C::list(page, QStringLiteral("X264PresetList"), L::X264Presets());
    FX264LevelList = C::list(page, QStringLiteral("X264LevelList"), L::X264Levels());
    FX264TuneList = C::list(page, QStringLiteral("X264TuneList"), L::X264Tunes());
    C::addRow(grid, QStringLiteral("Profile:"), FX264ProfileList);
    C::addRow(grid, QStringLiteral("Preset:"), FX264PresetList);
    C::addRow(grid, QStringLiteral("Level:"), FX264LevelList);
    C::addRow(grid, QStringLiteral("Tune:"), FX264TuneList);
    FX264CRFBtn =
        C::check(page, QStringLiteral("X264CRFBtn"), QStringLiteral("Use CRF instead of bitrate"));
    FX264CRFEdit = C::spin(page, QStringLiteral("X264CRFEdit"), 0, ConversionSettings::X264CRFMax);
    const int row = grid->rowCount();
    grid->addWidget(FX264CRFBtn, row, 0);
    grid->addWidget(FX264CRFEdit, row, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    onCheck(FX264Btn, [](ConversionSettings& s, bool on) { s.X264Advanced = on; });
    onRow(FX264ProfileList, [](ConversionSettings& s, int row) { s.X264ProfileIndex = row; });
    onRow(FX264PresetList, [](ConversionSettings& s, int row) { s.X264PresetIndex = row; });
    onRow(FX264LevelList, [](ConversionSettings& s, int row) { s.X264LevelIndex = row; });
    onRow(FX264TuneList, [](ConversionSettings& s, int row) { s.X264TuneIndex = row; });
    onCheck(FX264CRFBtn, [](ConversionSettings& s, bool on) { s.X264UseCRF = on; });
    // X264CRF is stored as text, so a value of 23 is stored as "23"; ShowValues turns it back with
    // toInt(), which gives 0 for text that is not a number.
    connect(FX264CRFEdit, &QSpinBox::valueChanged, this,
            [this](int value) { FStore.conversion().X264CRF = QString::number(value); });
    return page;
}

QWidget* TAdvancedOptionsForm::CreateVP9AV1Page() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    FVP9QualityBtn = C::check(page, QStringLiteral("VP9QualityBtn"),
                              QStringLiteral("VP9: constant quality (CRF) instead of bitrate"));
    FVP9CRFEdit = C::spin(page, QStringLiteral("VP9CRFEdit"), 0, ConversionSettings::QualityCRFMax);
    FAV1QualityBtn = C::check(page, QStringLiteral("AV1QualityBtn"),
                              QStringLiteral("AV1: CRF instead of bitrate"));
    FAV1CRFEdit = C::spin(page, QStringLiteral("AV1CRFEdit"), 0, ConversionSettings::QualityCRFMax);
    FAV1PresetEdit =
        C::spin(page, QStringLiteral("AV1PresetEdit"), 0, ConversionSettings::AV1PresetMax);
    grid->addWidget(FVP9QualityBtn, 0, 0);
    grid->addWidget(FVP9CRFEdit, 0, 1);
    grid->addWidget(FAV1QualityBtn, 1, 0);
    grid->addWidget(FAV1CRFEdit, 1, 1);
    C::addRow(grid, QStringLiteral("AV1 preset (0 slowest, 13 fastest):"), FAV1PresetEdit);
    FTenBitBtn = C::check(page, QStringLiteral("TenBitBtn"),
                          QStringLiteral("10-bit video with x265, VP9 and AV1"));
    grid->addWidget(FTenBitBtn, grid->rowCount(), 0, 1, 2);
    grid->setRowStretch(grid->rowCount(), 1);
    onCheck(FTenBitBtn, [](ConversionSettings& s, bool on) { s.TenBit = on; });
    onCheck(FVP9QualityBtn, [](ConversionSettings& s, bool on) { s.VP9Quality = on; });
    onCheck(FAV1QualityBtn, [](ConversionSettings& s, bool on) { s.AV1Quality = on; });
    // Unlike the x264 value, the VP9 and AV1 values are stored as plain integers.
    connect(FVP9CRFEdit, &QSpinBox::valueChanged, this,
            [this](int value) { FStore.conversion().VP9CRF = value; });
    connect(FAV1CRFEdit, &QSpinBox::valueChanged, this,
            [this](int value) { FStore.conversion().AV1CRF = value; });
    connect(FAV1PresetEdit, &QSpinBox::valueChanged, this,
            [this](int value) { FStore.conversion().AV1Preset = value; });
    return page;
}

QWidget* TAdvancedOptionsForm::CreateProResPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    FProResProfileList = C::list(page, QStringLiteral("ProResProfileList"), L::ProResProfiles());
    C::addRow(grid, QStringLiteral("Profile:"), FProResProfileList);
    FProResQualitySlider = C::slider(page, QStringLiteral("ProResQualitySlider"), 0,
                                     ConversionSettings::ProResQualityMax);
    FProResQualityEdit = C::mirror(page, QStringLiteral("ProResQualityEdit"));
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("0 (Best quality)"), page), row, 0);
    grid->addWidget(FProResQualitySlider, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("32 (Worst quality)"), page), row, 2);
    grid->addWidget(FProResQualityEdit, row + 1, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    onRow(FProResProfileList, [](ConversionSettings& s, int row) { s.ProResProfileIndex = row; });
    // The setter writes ProResQuality directly and does not re-run ApplyEnabling.
    C::onSlider(FProResQualitySlider, FProResQualityEdit,
                [this](int value) { FStore.conversion().ProResQuality = value; });
    return page;
}

QWidget* TAdvancedOptionsForm::CreateFlacPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    FFlacSlider =
        C::slider(page, QStringLiteral("FlacSlider"), 0, ConversionSettings::FlacCompressionMax);
    FFlacLevelEdit = C::mirror(page, QStringLiteral("FlacLevelEdit"));
    grid->addWidget(FFlacSlider, 0, 0, 1, 2);
    C::addRow(grid, QStringLiteral("Compression level:"), FFlacLevelEdit);
    grid->setRowStretch(grid->rowCount(), 1);
    // As with ProRes, the compression level goes straight into the store without an ApplyEnabling
    // pass.
    C::onSlider(FFlacSlider, FFlacLevelEdit,
                [this](int value) { FStore.conversion().FlacCompression = value; });
    return page;
}

// The setter is copied into the lambda, so it lives as long as the connection. After the row is
// stored, ApplyEnabling runs because the enabling rules read the settings that just changed.
void TAdvancedOptionsForm::onRow(QComboBox* list,
                                 std::function<void(ConversionSettings&, int)> store) {
    connect(list, &QComboBox::currentIndexChanged, this, [this, store](int row) {
        store(FStore.conversion(), row);
        ApplyEnabling();
    });
}

// currentTextChanged fires both for typed text and for a newly selected row, so either way the
// text is what gets stored.
void TAdvancedOptionsForm::onText(QComboBox* list,
                                  std::function<void(ConversionSettings&, const QString&)> store) {
    connect(list, &QComboBox::currentTextChanged, this,
            [this, store](const QString& text) { store(FStore.conversion(), text); });
}

void TAdvancedOptionsForm::onText(QLineEdit* edit,
                                  std::function<void(ConversionSettings&, const QString&)> store) {
    connect(edit, &QLineEdit::textChanged, this,
            [this, store](const QString& text) { store(FStore.conversion(), text); });
}

// Like onRow, this refreshes enabling after storing, so a toggle such as FX264Btn enables or
// disables its dependent controls at once.
void TAdvancedOptionsForm::onCheck(QCheckBox* check,
                                   std::function<void(ConversionSettings&, bool)> store) {
    connect(check, &QCheckBox::toggled, this, [this, store](bool on) {
        store(FStore.conversion(), on);
        ApplyEnabling();
    });
}

// The settings derive width and height from the chosen size; the edits are then refreshed from
// them, and enabling is recomputed because sizeFieldsEnabled reads the settings.
void TAdvancedOptionsForm::VideoSizeListChange(int index) {
    ConversionSettings& s = FStore.conversion();
    s.VideoSizeListChange(index);
    C::showText(FWidthEdit, s.VWidth);
    C::showText(FHeightEdit, s.VHeight);
    ApplyEnabling();
}

// Setting a control to the value it already holds emits no change signal, so its handler and the
// ApplyEnabling inside it may not run; the final ApplyEnabling call makes enabling match the
// settings regardless.
void TAdvancedOptionsForm::ShowValues() {
    const ConversionSettings& s = FStore.conversion();
    C::showText(FVideoBitrateList, s.VideoBitrate);
    C::showRow(FVideoSizeList, s.VideoSizeIndex);
    C::showText(FWidthEdit, s.VWidth);
    C::showText(FHeightEdit, s.VHeight);
    C::showRow(FVideoFPSList, s.VideoFPSIndex);
    C::showRow(FVideoAspectRatioList, s.VideoAspectIndex);
    C::showChecked(FForceASRBtn, s.ForceAspect);
    C::showChecked(FVideoCBrBtn, s.VideoCBR);
    C::showText(FAudioBitrateList, s.AudioBitrate);
    C::showRow(FAudioChannelsList, s.AudioChannelsIndex);
    C::showRow(FAudioSampleRateList, s.AudioSampleRateIndex);
    C::showChecked(FFFmpegVideoCustomBtn, s.CustomFFmpegVideoOn);
    C::showText(FFFmpegVideoCustomEdit, s.CustomFFmpegVideo);
    C::showChecked(FFFmpegAudioCustomBtn, s.CustomFFmpegAudioOn);
    C::showText(FFFmpegAudioCustomEdit, s.CustomFFmpegAudio);
    C::showChecked(FMencoderVideoCustomBtn, s.CustomMEncoderVideoOn);
    C::showText(FMencoderVideoCustomEdit, s.CustomMEncoderVideo);
    C::showChecked(FMencoderAudioCustomBtn, s.CustomMEncoderAudioOn);
    C::showText(FMencoderAudioCustomEdit, s.CustomMEncoderAudio);
    C::showText(FFFmpegCommandEdit, s.CustomFFmpegCommand);
    C::showText(FMencoderCommandEdit, s.CustomMEncoderCommand);
    C::showChecked(FNoAudioIdBtn, s.NoAudioIdForMpeg);
    C::showChecked(FX264Btn, s.X264Advanced);
    C::showRow(FX264ProfileList, s.X264ProfileIndex);
    C::showRow(FX264PresetList, s.X264PresetIndex);
    C::showRow(FX264LevelList, s.X264LevelIndex);
    C::showRow(FX264TuneList, s.X264TuneIndex);
    C::showChecked(FX264CRFBtn, s.X264UseCRF);
    // A stored text that is not a number shows as 0.
    C::showValue(FX264CRFEdit, s.X264CRF.toInt());
    C::showChecked(FX265Btn, s.X265Advanced);
    C::showRow(FX265PresetList, s.X265PresetIndex);
    C::showChecked(FVP9QualityBtn, s.VP9Quality);
    C::showValue(FVP9CRFEdit, s.VP9CRF);
    C::showChecked(FAV1QualityBtn, s.AV1Quality);
    C::showValue(FAV1CRFEdit, s.AV1CRF);
    C::showValue(FAV1PresetEdit, s.AV1Preset);
    C::showChecked(FTenBitBtn, s.TenBit);
    C::showRow(FProResProfileList, s.ProResProfileIndex);
    C::showSlider(FProResQualitySlider, FProResQualityEdit, s.ProResQuality);
    C::showSlider(FFlacSlider, FFlacLevelEdit, s.FlacCompression);
    ApplyEnabling();
}

// Every state here comes from the settings, not from the widgets. With X264Advanced false, for
// example, the profile, preset, level and tune lists and the CRF check box are all disabled, while
// the CRF edit follows x264CRFEditEnabled.
void TAdvancedOptionsForm::ApplyEnabling() {
    const ConversionSettings& s = FStore.conversion();
    FVideoBitrateList->setEnabled(s.videoBitrateEnabled());
    // The casts give the braced list a single element type, QWidget*, since it mixes combo boxes
    // and check boxes.
    for (QWidget* control :
         {static_cast<QWidget*>(FVideoSizeList), static_cast<QWidget*>(FVideoFPSList),
          static_cast<QWidget*>(FVideoAspectRatioList), static_cast<QWidget*>(FForceASRBtn),
          static_cast<QWidget*>(FVideoCBrBtn)})
        control->setEnabled(s.videoOptionsEnabled());
    FWidthEdit->setEnabled(s.sizeFieldsEnabled());
    FHeightEdit->setEnabled(s.sizeFieldsEnabled());
    for (QComboBox* list : {FAudioBitrateList, FAudioChannelsList, FAudioSampleRateList})
        list->setEnabled(s.audioOptionsEnabled());
    for (QWidget* control :
         {static_cast<QWidget*>(FX264ProfileList), static_cast<QWidget*>(FX264PresetList),
          static_cast<QWidget*>(FX264LevelList), static_cast<QWidget*>(FX264TuneList),
          static_cast<QWidget*>(FX264CRFBtn)})
        control->setEnabled(s.X264Advanced);
    FX264CRFEdit->setEnabled(s.x264CRFEditEnabled());
    FX265PresetList->setEnabled(s.X265Advanced);
    FVP9CRFEdit->setEnabled(s.VP9Quality);
    FAV1CRFEdit->setEnabled(s.AV1Quality);
    FFFmpegVideoCustomEdit->setEnabled(s.CustomFFmpegVideoOn);
    FFFmpegAudioCustomEdit->setEnabled(s.CustomFFmpegAudioOn);
    FMencoderVideoCustomEdit->setEnabled(s.CustomMEncoderVideoOn);
    FMencoderAudioCustomEdit->setEnabled(s.CustomMEncoderAudioOn);
}

void TAdvancedOptionsForm::showEvent(QShowEvent* event) {
    // Refreshing before the base handler means the dialog appears already showing the store's
    // current values.
    ShowValues();
    QDialog::showEvent(event);
}

// Calls SaveSettings on every close and returns true unconditionally.
bool TAdvancedOptionsForm::closing() {
    FStore.SaveSettings();
    return true;
}

} // namespace brivantor
