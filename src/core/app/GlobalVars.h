#pragma once

#include <QString>

namespace brivantor {

// Branding values kept for the whole run; the application title (Name) is held separately.
struct TGlobalVars {
    QString Version;
    QString CopyRight;
    QString SkinName;
    QString HelpContectLink;
    QString HelpHowTosTutorialVideosLink;
    QString HelpHomePageLink;
    QString HelpMoreFreeToolsLink;
    QString HelpCheckForUpdatesLink;
    QString HelpSupportLink;
};

} // namespace brivantor
