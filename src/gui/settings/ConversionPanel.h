#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace brivantor {

class TAdvancedOptionsForm;
class TAppCore;
class TEffectForm;
class TProfileForm;
class TSettingsForm;
class TSettingsStore;
class TUserPrompt;
struct TMainMenus;

// The converter tab's codec, container, profile and output controls with the option summary. It
// owns the settings store of the program and the "Codec Options", "Filters", "Settings" and
// "Profile Editor" windows; the main window is disabled while one of them is open.
class TConversionPanel : public QWidget {
    Q_OBJECT
public:
    TConversionPanel(TAppCore& core, TUserPrompt& prompt, QWidget* parent = nullptr);
    ~TConversionPanel() override;

    void populateMenus(const TMainMenus& menus);
    // First showing of the main window: the profile list, then the remembered window state.
    void LoadProfilesAndWindowState();
    // "Same as source" and the codec enabling rules.
    void ApplyEnablingRules();
    void UpdateSummary();
    // Shows the stored settings again, after something other than this panel changed them.
    void ShowValues();
    // Closing: the codec options are saved when the window is asked to close, the main-window
    // state when it closes.
    void SaveCodecOptions();
    void SaveWindowState();

    TSettingsStore& store() { return *FStore; }
    TAdvancedOptionsForm* advancedOptionsForm() const { return FAdvancedOptionsForm; }
    TEffectForm* effectForm() const { return FEffectForm; }
    TSettingsForm* settingsForm() const { return FSettingsForm; }
    TProfileForm* profileForm() const { return FProfileForm; }
    QTreeWidget* summaryList() const { return FMainSummaryList; }
    QPushButton* toolsButton() const { return FToolsBtn; }

    // The controls the main tabs enable on the converter tab only.
    void SetConverterControlsEnabled(bool enabled);
    // Where the filters window gets the source list's file names from.
    void setSourceNamesProvider(std::function<QStringList()> provider) {
        FSourceNames = std::move(provider);
    }

    void VideoEncoderListChange(int index);
    void AudioEncoderListChange(int index);
    void ProfileListChange(int index);
    void ApplyProfileBtnClick();
    void AdvancedOptionsBtnClick();
    void EffectsMenuClick();
    // The settings window on a tab (-1: the tab it showed last).
    void SettingsBtnClick(int page = -1);
    void EditProfileBtnClick();
    // The "Tools" button: the main window's Tools menu, just below the button's left edge.
    void ToolsBtnClick();

private:
    QWidget* CreateProfileRow();
    QWidget* CreateCodecGrid();
    QWidget* CreateOutputRow();
    QWidget* CreateButtons();
    void CreateWindows();
    void ShowProfiles();
    void OpenWindow(QWidget* form);
    void WindowClosed(bool refreshSummary);
    void BrowseBtnClick();
    void OpenBtnClick();

    TAppCore& FCore;
    TUserPrompt& FPrompt;
    TSettingsStore* FStore = nullptr;
    std::function<QStringList()> FSourceNames;
    QComboBox* FProfileList = nullptr;
    QComboBox* FVideoEncoderList = nullptr;
    QComboBox* FAudioEncoderList = nullptr;
    QComboBox* FContainerList = nullptr;
    QComboBox* FEncoderList = nullptr;
    QCheckBox* FDoTwoPassBtn = nullptr;
    QCheckBox* FEnableSubBtn = nullptr;
    QCheckBox* FExportScriptBtn = nullptr;
    QLineEdit* FDirectoryEdit = nullptr;
    QPushButton* FBrowseBtn = nullptr;
    QPushButton* FOpenBtn = nullptr;
    QCheckBox* FUseSourceChkBtn = nullptr;
    QPushButton* FSubtitleOptionsBtn = nullptr;
    QPushButton* FToolsBtn = nullptr;
    QMenu* FToolsMenu = nullptr;
    QTreeWidget* FMainSummaryList = nullptr;
    TAdvancedOptionsForm* FAdvancedOptionsForm = nullptr;
    TEffectForm* FEffectForm = nullptr;
    TSettingsForm* FSettingsForm = nullptr;
    TProfileForm* FProfileForm = nullptr;
};

} // namespace brivantor
