#pragma once

#include "ConsolePrompt.h"
#include "app/AppCore.h"
#include "downloader/DownloadList.h"
#include "settings/SettingsStore.h"

#include <QStringList>
#include <memory>

namespace brivantor {

class TBranding;

// What the downloader's commands share: the core with its settings, the credentials options
// ("--user U --password-stdin"; the password is read from the first line of standard input so it
// never appears in a process list) and a download list set up as the tab sets it up.
class TDownloaderSetup {
public:
    TDownloaderSetup(const QString& programFolder, const TBranding& branding,
                     TConsolePrompt::TAnswer answer = TConsolePrompt::TAnswer::Ask);

    // Start-up checks; false when a tool is missing.
    bool Create();
    // Takes "--user U" and "--password-stdin" out of `arguments`; false on a usage error.
    static bool TakeCredentials(QStringList& arguments, TUserPass& credentials);
    void setCredentials(const TUserPass& credentials) { FCredentials = credentials; }
    // Applies the settings and the credentials to `list`.
    void SetUp(TDownloadList& list) const;
    // The lines of the main log written since the command began.
    QStringList MainLogText() const;

    TConsolePrompt& prompt() { return FPrompt; }
    TAppCore& core() { return *FCore; }
    TSettingsStore& store() { return *FStore; }
    const TUserPass& credentials() const { return FCredentials; }

    static void PrintOut(const QString& line);
    static void PrintError(const QString& line);

private:
    TConsolePrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
    std::unique_ptr<TSettingsStore> FStore;
    TUserPass FCredentials;
};

} // namespace brivantor
