/*
 * Does the shared start-up of the downloader commands in a fixed order: it checks the credential
 * options and reads the password from standard input, then creates the interrupt watcher, starts
 * the session and fills the download list's settings. The watcher is made only after the password
 * is read, so stopped() stays false until then. Any usage problem is printed with the command's
 * usage line and mapped to ExitUsage, and a failed session start maps to ExitFailed.
 */
#include "DownloaderSetup.h"

#include "CliOutput.h"
#include "CommandOptions.h"
#include "ExitCode.h"
#include "app/AppCore.h"
#include "log/AppLog.h"
#include "settings/SettingsStore.h"

#include <QTextStream>

namespace brivantor {

namespace {

const QString kUser = QStringLiteral("user");
const QString kPasswordStdin = QStringLiteral("password-stdin");

} // namespace

TDownloaderSetup::TDownloaderSetup(const TCliContext& context, TConsolePrompt::TAnswer answer)
    : FSession(context, answer) {}

void TDownloaderSetup::AddCredentialOptions(TCommandOptions& options) {
    options.AddValue(kUser, QStringLiteral("U"), QStringLiteral("Log in to the site as U."));
    options.AddFlag(kPasswordStdin,
                    QStringLiteral("Read the password from the first line of standard input "
                                   "(with --user)."));
}

QString TDownloaderSetup::TakeCredentials(const TCommandOptions& options) {
    const bool hasUser = options.isSet(kUser);
    const bool fromStdin = options.isSet(kPasswordStdin);
    // Giving only one of --user and --password-stdin is a usage error; giving neither means no
    // credentials.
    if (hasUser != fromStdin)
        return QStringLiteral("--user and --password-stdin go together.");
    if (!hasUser)
        return QString();
    FCredentials.UserName = options.value(kUser);
    QTextStream input(stdin);
    // Reads just the first line; end of input or an empty line leaves Password empty, and that is
    // refused next.
    FCredentials.Password = input.readLine();
    if (FCredentials.Password.isEmpty())
        return QStringLiteral("No password on standard input.");
    return QString();
}

int TDownloaderSetup::UsageError(const TCliCommand& command, const QString& problem) {
    TCliOutput::ErrorLine(QStringLiteral("brivantor-cli ") + command.name() + QStringLiteral(": ") +
                          problem);
    TCliOutput::ErrorLine(QStringLiteral("usage: ") + command.usageLine());
    return ExitUsage;
}

std::optional<int> TDownloaderSetup::Begin(const TCliCommand& command,
                                           const TCommandOptions& options, TDownloadList& list) {
    const QString problem = TakeCredentials(options);
    if (!problem.isEmpty())
        return UsageError(command, problem);
    // Created here so that stop signals count from this point on; an earlier signal ends the
    // program directly.
    FInterrupts = std::make_unique<TInterruptWatcher>();
    // The session start reports its own reason; this only maps a failure to ExitFailed.
    if (!FSession.Start())
        return ExitFailed;
    SetUp(list);
    return std::nullopt;
}

std::optional<int> TDownloaderSetup::BeginWithOneLink(const TCliCommand& command,
                                                      const TCommandOptions& options,
                                                      TDownloadList& list) {
    // Counts sources only; whether the one given is a URL is left to the adding.
    if (options.sources().size() != 1)
        return UsageError(command, QStringLiteral("Give one URL."));
    return Begin(command, options, list);
}

void TDownloaderSetup::SetUp(TDownloadList& list) {
    TAppCore& core = FSession.core();
    const TSettingsStore& settingsStore = FSession.store();
    TLinkAddSettings settings;
    // The list gets tool paths and folders from the core and link settings from the program
    // settings, plus a copy of the credentials.
    settings.YoutubedlPath = core.tools().FYoutubedlPath;
    settings.TempFolder = core.folders().FTempFolder;
    settings.PreferredFormat = settingsStore.program().PreferredFormat;
    settings.NoThumbnails = settingsStore.program().NoThumbnails;
    settings.WatchHost = settingsStore.program().WatchHost;
    settings.Credentials = FCredentials;
    list.setSettings(settings);
    // An interrupt calls Abort on the list, stopping the adding of links; the list is the
    // connection's receiver, so the connection ends when the list is destroyed.
    QObject::connect(FInterrupts.get(), &TInterruptWatcher::interrupted, &list,
                     &TDownloadList::Abort);
}

QStringList TDownloaderSetup::MainLogText() const {
    return TAppLog::instance().page(TLogPage::MainLog);
}

} // namespace brivantor
