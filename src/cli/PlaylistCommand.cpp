#include "PlaylistCommand.h"

#include "DownloaderSetup.h"
#include "downloader/DownloadList.h"
#include "downloader/DownloaderQueries.h"

#include <QUrl>

namespace brivantor {

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

} // namespace

int runPlaylistCommand(const QStringList& arguments, const QString& programFolder,
                       const TBranding& branding) {
    QStringList rest = arguments;
    TDownloaderSetup setup(programFolder, branding);
    TUserPass credentials;
    if (!TDownloaderSetup::TakeCredentials(rest, credentials) || rest.size() != 1 ||
        rest.first().startsWith(QLatin1Char('-'))) {
        TDownloaderSetup::PrintError(
            QStringLiteral("usage: brivantor-cli playlist [--user U --password-stdin] URL"));
        return ExitUsage;
    }
    setup.setCredentials(credentials);
    if (!setup.Create())
        return ExitFailed;
    TDownloadList list;
    setup.SetUp(list);
    const QStringList links = list.PlaylistLinks(rest.first());
    if (links.isEmpty()) {
        TDownloaderSetup::PrintError(QStringLiteral("Could not get any links from playlist."));
        return ExitFailed;
    }
    // The watch link ends in the percent-encoded id.
    for (const QString& link : links)
        TDownloaderSetup::PrintOut(
            QUrl::fromPercentEncoding(link.section(QStringLiteral("?v="), -1).toUtf8()) +
            QLatin1Char(' ') + link);
    return 0;
}

} // namespace brivantor
