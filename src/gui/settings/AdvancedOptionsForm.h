/*
 * Declares a settings dialog that shows one conversion settings record from a shared store in
 * combo boxes, check boxes, line edits, spin boxes and sliders, grouped into video, audio and
 * custom groups plus codec pages in a tab widget. The Create* builders return the widgets for
 * those groups and pages, and each on* helper ties one control's change to a function that writes
 * the new value into a ConversionSettings. ShowValues goes the other way, pushing the record into
 * the controls before ApplyEnabling sets which of them are usable.
 */
#pragma once

#include "settings/SettingsDialog.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace brivantor {

class TSettingsStore;
struct ConversionSettings;

// The "Codec Options" window: video, audio and custom options and the General, x264, x265,
// ProRes and FLAC tabs. It edits the conversion settings of the store directly; closing saves
// them and emits `closed`.
class TAdvancedOptionsForm : public TSettingsDialog {
    Q_OBJECT
public:
    // Keeps only a reference to the store, so the store must outlive the form; the conversion
    // panel passes its own store here.
    TAdvancedOptionsForm(TSettingsStore& store, QWidget* parent = nullptr);

    // Shows the record in the controls and applies every enabling rule.
    void ShowValues();

protected:
    bool closing() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CreateVideoGroup();
    QWidget* CreateAudioGroup();
    QWidget* CreateCustomGroup();
    QWidget* CreateTabs();
    QWidget* CreateX264Page();
    QWidget* CreateVP9AV1Page();
    QWidget* CreateProResPage();
    QWidget* CreateFlacPage();
    void ApplyEnabling();
    void VideoSizeListChange(int index);
    // Each binder pairs one control with a setter: onRow hands it the selected row, onText the
    // text of a combo box or line edit, and onCheck the checked state.
    void onRow(QComboBox* list, std::function<void(ConversionSettings&, int)> store);
    void onText(QComboBox* list, std::function<void(ConversionSettings&, const QString&)> store);
    void onText(QLineEdit* edit, std::function<void(ConversionSettings&, const QString&)> store);
    void onCheck(QCheckBox* check, std::function<void(ConversionSettings&, bool)> store);

    // The same store the conversion panel and its other windows edit, so a change made here is
    // seen by them too.
    TSettingsStore& FStore;
    QComboBox* FVideoBitrateList = nullptr;
    QComboBox* FVideoSizeList = nullptr;
    QLineEdit* FWidthEdit = nullptr;
    QLineEdit* FHeightEdit = nullptr;
    QComboBox* FVideoFPSList = nullptr;
    QComboBox* FVideoAspectRatioList = nullptr;
    QCheckBox* FForceASRBtn = nullptr;
    QCheckBox* FVideoCBrBtn = nullptr;
    QComboBox* FAudioBitrateList = nullptr;
    QComboBox* FAudioChannelsList = nullptr;
    QComboBox* FAudioSampleRateList = nullptr;
    QCheckBox* FFFmpegVideoCustomBtn = nullptr;
    QLineEdit* FFFmpegVideoCustomEdit = nullptr;
    QCheckBox* FFFmpegAudioCustomBtn = nullptr;
    QLineEdit* FFFmpegAudioCustomEdit = nullptr;
    QCheckBox* FMencoderVideoCustomBtn = nullptr;
    QLineEdit* FMencoderVideoCustomEdit = nullptr;
    QCheckBox* FMencoderAudioCustomBtn = nullptr;
    QLineEdit* FMencoderAudioCustomEdit = nullptr;
    QLineEdit* FFFmpegCommandEdit = nullptr;
    QLineEdit* FMencoderCommandEdit = nullptr;
    QCheckBox* FNoAudioIdBtn = nullptr;
    QCheckBox* FX264Btn = nullptr;
    QComboBox* FX264ProfileList = nullptr;
    QComboBox* FX264PresetList = nullptr;
    QComboBox* FX264LevelList = nullptr;
    QComboBox* FX264TuneList = nullptr;
    QCheckBox* FX264CRFBtn = nullptr;
    QSpinBox* FX264CRFEdit = nullptr;
    QCheckBox* FX265Btn = nullptr;
    QComboBox* FX265PresetList = nullptr;
    QCheckBox* FVP9QualityBtn = nullptr;
    QSpinBox* FVP9CRFEdit = nullptr;
    QCheckBox* FAV1QualityBtn = nullptr;
    QSpinBox* FAV1CRFEdit = nullptr;
    QSpinBox* FAV1PresetEdit = nullptr;
    QCheckBox* FTenBitBtn = nullptr;
    QComboBox* FProResProfileList = nullptr;
    QSlider* FProResQualitySlider = nullptr;
    QLineEdit* FProResQualityEdit = nullptr;
    QSlider* FFlacSlider = nullptr;
    QLineEdit* FFlacLevelEdit = nullptr;
};

} // namespace brivantor
