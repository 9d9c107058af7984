#pragma once

#include "CliCommand.h"
#include "ConsolePrompt.h"

#include <QStringList>
#include <memory>

namespace brivantor {

class TAppCore;
class TSettingsStore;
class TSourceList;

// The core as the commands that work on sources set it up: a console prompt that --yes/--no
// answer, the main window's start-up and saved settings, and a source list filled the way the
// main window fills it from its command line.
class TCommandSession {
public:
    TCommandSession(const TCliContext& context, TConsolePrompt::TAnswer answer);
    ~TCommandSession();

    // The main window's start-up (tools, folders, MediaInfo), then the settings as the window
    // has them when first shown. False when the start-up failed; its message is on stderr.
    bool Start();
    // Applies the profile as choosing it in the main window's list does; an empty name applies
    // none. False, after the message, when it cannot be applied.
    bool ApplyProfile(const QString& name);
    // Adds `paths` (a ".txt" file among them is read as a list file); the paths not taken are
    // listed once on stderr at the end. Returns how many were not taken.
    int AddSources(const QStringList& paths);

    TConsolePrompt& prompt() { return FPrompt; }
    TAppCore& core() { return *FCore; }
    TSettingsStore& store() { return *FStore; }
    TSourceList& sources() { return *FSources; }

private:
    TConsolePrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
    std::unique_ptr<TSettingsStore> FStore;
    std::unique_ptr<TSourceList> FSources;
};

} // namespace brivantor
