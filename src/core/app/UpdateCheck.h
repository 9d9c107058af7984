#pragma once

#include <QByteArray>
#include <QString>

namespace brivantor {

class TUserPrompt;

// The start-up check for a newer version: where the version file is published and what its
// content means. The download itself belongs to the window; every failure ends the check
// silently.
class TUpdateCheck {
public:
    // The build number of this program; a published number above it is newer.
    static constexpr int BuildNumber = 1;
    static constexpr const char* VersionFileName = "version.txt";

    // `HelpHomePageLink` with "/" appended when missing, then "version.txt".
    static QString VersionFileUrl(const QString& homePageLink);
    // True when the body holds exactly one line of ASCII digits naming a build above ours.
    static bool OffersNewerVersion(const QByteArray& body);
    // The completion: asks "There is a new version. Would you like to download it?" when the body
    // offers a newer build. True when the user answered Yes.
    static bool UpdateCheckerDoneStream(const QByteArray& body, TUserPrompt& prompt);
};

} // namespace brivantor
