#pragma once

#include <QStringList>

namespace brivantor {

class TAppCore;
class TSettingsStore;
class TSourceList;
class TUserPrompt;

// The steps the command-line commands that work on sources take alike.
class TCommandSetup {
public:
    // The settings as the main window has them when it is first shown.
    static void LoadSettings(TSettingsStore& store);
    // Adds `paths` to `list` as the main window adds the paths of its command line (a ".txt" file
    // among them is read as a list file); the message of every refused path goes to stderr.
    static void AddSources(TAppCore& core, TSourceList& list, TUserPrompt& prompt,
                           const QStringList& paths);
};

} // namespace brivantor
