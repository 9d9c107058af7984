#include "ProfilesCommand.h"

#include "ConsolePrompt.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "settings/SettingsStore.h"

#include <cstdio>

namespace brivantor {

int runProfilesCommand(const TBranding& branding, const QString& programFolder) {
    TConsolePrompt prompt;
    const TAppCore core(
        prompt, branding,
        {programFolder, TFolderRoots::fromSystem(), TToolLocations::systemSearchPath()});
    const TSettingsStore::TPaths paths = TSettingsStore::pathsOf(core);
    const TProfiles profiles(paths.programFolder, paths.appDataFolder);
    QStringList names;
    if (!profiles.LoadProfiles(names, prompt))
        return 1;
    for (const QString& name : names)
        std::printf("%s\n", qPrintable(name));
    return 0;
}

bool takeProfileOption(QStringList& arguments, TSettingsStore& store) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--profile"));
    if (at < 0)
        return true;
    if (at + 1 >= arguments.size()) {
        store.prompt().message(QStringLiteral("Error"),
                               QStringLiteral("--profile needs a profile name"),
                               TMessageIcon::Error);
        return false;
    }
    const QString name = arguments.at(at + 1);
    arguments.remove(at, 2);
    return store.ChooseProfile(name);
}

} // namespace brivantor
