/*
 * Implements the "profiles" command, which prints the profile names in list order. It builds an
 * application core from the program folder and the system's folder roots and tool search path.
 * From the core it gets the settings paths. TProfiles then loads the built-in and user profiles.
 */
#include "ProfilesCommand.h"

#include "CliOutput.h"
#include "ConsolePrompt.h"
#include "ExitCode.h"
#include "app/AppCore.h"
#include "settings/SettingsStore.h"

namespace brivantor {

QString TProfilesCommand::description() const {
    return QStringLiteral(
        "Prints the profile names, one a line, in the order of the main window's \"Profiles:\" "
        "list: the built-in profiles, then the user's. A name serves as --profile NAME.\nExit "
        "code 0; 1 when the built-in Profiles folder is missing.");
}

// No options are read. A core is built here instead of a full command session, because only the
// folder paths are needed. When LoadProfiles fails it has already reported through the prompt, and
// the command ends with the failure code.
int TProfilesCommand::Run(const TCommandOptions&, const TCliContext& context) {
    TConsolePrompt prompt;
    const TAppCore core(
        prompt, context.branding,
        {context.programFolder, TFolderRoots::fromSystem(), TToolLocations::systemSearchPath()});
    const TSettingsStore::TPaths paths = TSettingsStore::pathsOf(core);
    const TProfiles profiles(paths.programFolder, paths.appDataFolder);
    QStringList names;
    if (!profiles.LoadProfiles(names, prompt))
        return ExitFailed;
    for (const QString& name : names)
        TCliOutput::Line(name);
    return ExitOk;
}

} // namespace brivantor
