#pragma once

#include "CliCommand.h"
#include "CommandSession.h"
#include "ConsolePrompt.h"
#include "downloader/DownloadList.h"
#include "platform/InterruptWatcher.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace brivantor {

class TAppCore;
class TCommandOptions;
class TSettingsStore;

// What the downloader's commands share: the core with its settings as the main window has them,
// the credentials options ("--user U --password-stdin"; the password is read from the first line
// of standard input so it never appears in a process list) and a download list set up as the tab
// sets it up. From the start of the command's own work to its end, Ctrl+C, SIGTERM and SIGHUP
// abort the link adding (its queries are killed and the credentials file removed); the command
// then ends with `ExitStopped`.
class TDownloaderSetup {
public:
    TDownloaderSetup(const TCliContext& context,
                     TConsolePrompt::TAnswer answer = TConsolePrompt::TAnswer::Ask);

    static void AddCredentialOptions(TCommandOptions& options);
    // Prints `problem` and the command's usage line on stderr; returns the usage exit code.
    static int UsageError(const TCliCommand& command, const QString& problem);

    // What every downloader command does before its own work: takes the credentials the options
    // name (the password from standard input), starts up with the settings and sets `list` up as
    // the tab does. The exit code to end with when one of these failed (the reason is on stderr);
    // nothing when the command goes on.
    std::optional<int> Begin(const TCliCommand& command, const TCommandOptions& options,
                             TDownloadList& list);
    // The same for a command that takes exactly one URL: a usage error unless `options` hold one.
    std::optional<int> BeginWithOneLink(const TCliCommand& command, const TCommandOptions& options,
                                        TDownloadList& list);
    // A stop signal came since `Begin` took the credentials.
    bool stopped() const { return FInterrupts && FInterrupts->count() > 0; }
    // The lines of the main log written since the command began.
    QStringList MainLogText() const;

    TConsolePrompt& prompt() { return FSession.prompt(); }
    TAppCore& core() { return FSession.core(); }
    TSettingsStore& store() { return FSession.store(); }
    const TUserPass& credentials() const { return FCredentials; }

private:
    // Returns the problem for a usage error (a user without --password-stdin or the reverse, an
    // empty password); empty when all is well.
    QString TakeCredentials(const TCommandOptions& options);
    void SetUp(TDownloadList& list);

    TCommandSession FSession;
    TUserPass FCredentials;
    // Made once the password is read: a signal while standard input is read ends the program
    // as usual, and nothing needs cleaning then.
    std::unique_ptr<TInterruptWatcher> FInterrupts;
};

} // namespace brivantor
