/*
 * Declares the settings window as a TSettingsDialog subclass holding one QTabWidget of four pages,
 * each built by its own Create...Page method, with a pointer kept to every editor control the form
 * reads or writes. ShowValues, ResetBtnClick and ProcessResetBtnClick are the public entry points,
 * and closing overrides the base dialog's hook. The core and the settings store are held by
 * reference, so both must outlive the form.
 */
#pragma once

#include "settings/SettingsDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QTabWidget;

namespace brivantor {

class TAppCore;
class TSettingsStore;

// The "Settings" window: the program settings on the General, Subtitle, Encoding and Video
// Downloader tabs. Created once: it lists the fonts and loads the settings; every close and the
// end of the program save them.
class TSettingsForm : public TSettingsDialog {
    Q_OBJECT
public:
    // Explicit values 0 to 3, one per page, in the same order as the tabs the class comment lists.
    enum TPage { GeneralPage = 0, SubtitlePage = 1, EncodingPage = 2, DownloaderPage = 3 };

    TSettingsForm(TAppCore& core, TSettingsStore& store, QWidget* parent = nullptr);
    ~TSettingsForm() override;

    QTabWidget* pages() const { return FPages; }
    void ShowValues();
    void ResetBtnClick();
    void ProcessResetBtnClick();

protected:
    bool closing() override;

private:
    QWidget* CreateGeneralPage();
    QWidget* CreateSubtitlePage();
    QWidget* CreateEncodingPage();
    QWidget* CreateDownloaderPage();
    void HelpLabelClick();

    TAppCore& FCore;
    TSettingsStore& FStore;
    // Every control pointer starts null, so none may be used before the page that holds it has
    // been created.
    QTabWidget* FPages = nullptr;
    QCheckBox* FUpdateBtn = nullptr;
    QLineEdit* FAudioLanguagesEdit = nullptr;
    QLineEdit* FSubtitleLanguagesEdit = nullptr;
    QComboBox* FLanguageList = nullptr;
    QComboBox* FFontList = nullptr;
    QComboBox* FAutoScaleList = nullptr;
    QLineEdit* FDefaultScaleEdit = nullptr;
    QSlider* FSubPosSlider = nullptr;
    QLineEdit* FSubPosEdit = nullptr;
    QCheckBox* FSSABtn = nullptr;
    QComboBox* FProcessList = nullptr;
    QCheckBox* FThreadsBtn = nullptr;
    QComboBox* FPostEncodeList = nullptr;
    QCheckBox* FUnfinishedBtn = nullptr;
    QCheckBox* FX264Btn = nullptr;
    QCheckBox* FFolderStructBtn = nullptr;
    QCheckBox* FCopyDateBtn = nullptr;
    QCheckBox* FTrimBtn = nullptr;
    QCheckBox* FPlaySoundBtn = nullptr;
    QComboBox* FOverwriteList = nullptr;
    QLineEdit* FFormatEdit = nullptr;
    QCheckBox* FDashAudioBtn = nullptr;
    QSlider* FDownloadCountSlider = nullptr;
    QLineEdit* FDownloadCountEdit = nullptr;
    QCheckBox* FDoubleDownloadBtn = nullptr;
    QCheckBox* FNoThumbsBtn = nullptr;
};

} // namespace brivantor
