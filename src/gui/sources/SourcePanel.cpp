#include "sources/SourcePanel.h"

#include "app/MainMenus.h"

namespace brivantor {

TSourcePanel::TSourcePanel(TAppCore& core, TUserPrompt& prompt, QWidget* parent)
    : QWidget(parent), FCore(core), FPrompt(prompt) {
    setObjectName(QStringLiteral("SourcePanel"));
}

void TSourcePanel::populateMenus(const TMainMenus&) {}

void TSourcePanel::AddListFile(const QString&) {}

} // namespace brivantor
