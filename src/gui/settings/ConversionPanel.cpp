#include "settings/ConversionPanel.h"

#include "app/MainMenus.h"

namespace brivantor {

TConversionPanel::TConversionPanel(TAppCore& core, TUserPrompt& prompt, QWidget* parent)
    : QWidget(parent), FCore(core), FPrompt(prompt) {
    setObjectName(QStringLiteral("ConversionPanel"));
}

void TConversionPanel::populateMenus(const TMainMenus&) {}
void TConversionPanel::LoadProfilesAndWindowState() {}
void TConversionPanel::ApplyEnablingRules() {}
void TConversionPanel::UpdateSummary() {}
void TConversionPanel::SaveCodecOptions() {}
void TConversionPanel::SaveWindowState() {}

} // namespace brivantor
