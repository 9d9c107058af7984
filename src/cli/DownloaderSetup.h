#pragma once

#include "CliCommand.h"
#include "CommandSession.h"
#include "ConsolePrompt.h"
#include "downloader/DownloadList.h"

#include <QStringList>

namespace brivantor {

class TAppCore;
class TCommandOptions;
class TSettingsStore;

// What the downloader's commands share: the core with its settings as the main window has them,
// the credentials options ("--user U --password-stdin"; the password is read from the first line
// of standard input so it never appears in a process list) and a download list set up as the tab
// sets it up.
class TDownloaderSetup {
public:
    TDownloaderSetup(const TCliContext& context,
                     TConsolePrompt::TAnswer answer = TConsolePrompt::TAnswer::Ask);

    static void AddCredentialOptions(TCommandOptions& options);
    // Takes the credentials the options name, reading the password from standard input. Returns
    // the problem for a usage error (a user without --password-stdin or the reverse, an empty
    // password); empty when all is well.
    QString TakeCredentials(const TCommandOptions& options);
    // Prints `problem` and the command's usage line on stderr; returns the usage exit code.
    static int UsageError(const TCliCommand& command, const QString& problem);

    // Start-up checks and settings; false when the start-up failed (its message is on stderr).
    bool Create();
    // Applies the settings and the credentials to `list`.
    void SetUp(TDownloadList& list);
    // The lines of the main log written since the command began.
    QStringList MainLogText() const;

    TConsolePrompt& prompt() { return FSession.prompt(); }
    TAppCore& core() { return FSession.core(); }
    TSettingsStore& store() { return FSession.store(); }
    const TUserPass& credentials() const { return FCredentials; }

private:
    TCommandSession FSession;
    TUserPass FCredentials;
};

} // namespace brivantor
