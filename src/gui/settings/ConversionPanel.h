#pragma once

#include <QWidget>

namespace brivantor {

class TAppCore;
class TUserPrompt;
struct TMainMenus;

// The converter tab's codec, container, profile and output controls with the option summary.
class TConversionPanel : public QWidget {
    Q_OBJECT
public:
    TConversionPanel(TAppCore& core, TUserPrompt& prompt, QWidget* parent = nullptr);

    void populateMenus(const TMainMenus& menus);
    // First showing of the main window: the profile list, then the remembered window state.
    void LoadProfilesAndWindowState();
    // "Same as source" and the codec enabling rules.
    void ApplyEnablingRules();
    void UpdateSummary();
    // Closing: the codec options are saved when the window is asked to close, the main-window
    // state when it closes.
    void SaveCodecOptions();
    void SaveWindowState();

private:
    TAppCore& FCore;
    TUserPrompt& FPrompt;
};

} // namespace brivantor
