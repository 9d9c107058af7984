#include "DownloaderSetup.h"

#include "CommandSetup.h"
#include "downloader/DownloaderQueries.h"
#include "log/AppLog.h"

#include <QTextStream>
#include <cstdio>

namespace brivantor {

TDownloaderSetup::TDownloaderSetup(const QString& programFolder, const TBranding& branding,
                                   TConsolePrompt::TAnswer answer)
    : FPrompt(answer),
      FCore(std::make_unique<TAppCore>(FPrompt, branding,
                                       TAppCore::TSetup{programFolder, TFolderRoots::fromSystem(),
                                                        TToolLocations::systemSearchPath()})) {}

bool TDownloaderSetup::Create() {
    if (!FCore->Create())
        return false;
    FStore = std::make_unique<TSettingsStore>(TSettingsStore::pathsOf(*FCore), FPrompt);
    TCommandSetup::LoadSettings(*FStore);
    return true;
}

bool TDownloaderSetup::TakeCredentials(QStringList& arguments, TUserPass& credentials) {
    const qsizetype user = arguments.indexOf(QStringLiteral("--user"));
    const bool fromStdin = arguments.removeAll(QStringLiteral("--password-stdin")) > 0;
    if (user < 0)
        return !fromStdin;
    if (user + 1 >= arguments.size() || !fromStdin)
        return false;
    credentials.UserName = arguments.at(user + 1);
    arguments.remove(user, 2);
    QTextStream input(stdin);
    credentials.Password = input.readLine();
    return !credentials.Password.isEmpty();
}

void TDownloaderSetup::SetUp(TDownloadList& list) const {
    TLinkAddSettings settings;
    settings.YoutubedlPath = FCore->tools().FYoutubedlPath;
    settings.TempFolder = FCore->folders().FTempFolder;
    settings.PreferredFormat = FStore->program().PreferredFormat;
    settings.NoThumbnails = FStore->program().NoThumbnails;
    settings.WatchHost = TDownloaderQueries::WatchHost();
    settings.Credentials = FCredentials;
    list.setSettings(settings);
}

QStringList TDownloaderSetup::MainLogText() const {
    return TAppLog::instance().page(TLogPage::MainLog);
}

void TDownloaderSetup::PrintOut(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void TDownloaderSetup::PrintError(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

} // namespace brivantor
