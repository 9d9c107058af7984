/*
 * Implements the "playlist" command, which prints the videos of a playlist or user page.
 * TDownloaderSetup checks the options, reads any credentials and prepares the download list for a
 * single link. TDownloadList::PlaylistVideos does the lookup. Each video found is then written as
 * one "id link" line.
 */
#include "PlaylistCommand.h"

#include "CliOutput.h"
#include "CommandOptions.h"
#include "DownloaderSetup.h"
#include "ExitCode.h"
#include "downloader/DownloadList.h"

namespace brivantor {

QString TPlaylistCommand::description() const {
    return QStringLiteral(
        "Lists the videos of a playlist or user page as \"Add Playlist\" on the Video "
        "Downloader tab finds them: one line each, the video id and the link it is added by "
        "(the watch link on the watch host, the video's own link on other sites). With --user "
        "the password is read from the first line of standard input and never stands on a "
        "command line.\nExit code 0 when the page listed videos; 1 when it listed none or the "
        "start-up failed; 2 for a usage error; 130 when stopped by Ctrl+C, SIGTERM or SIGHUP.");
}

void TPlaylistCommand::DefineOptions(TCommandOptions& options) const {
    TDownloaderSetup::AddCredentialOptions(options);
    options.TakeSources();
}

int TPlaylistCommand::Run(const TCommandOptions& options, const TCliContext& context) {
    TDownloaderSetup setup(context);
    TDownloadList list;
    // BeginWithOneLink yields an exit code when the command must end before the lookup, for
    // example on a usage error; no value means go on.
    if (const std::optional<int> exitCode = setup.BeginWithOneLink(*this, options, list))
        return *exitCode;
    const QList<TPlaylistVideo> videos = list.PlaylistVideos(options.sources().first());
    // A stop is checked before emptiness, so an interrupted lookup ends with the stopped code even
    // though it found no videos.
    if (setup.stopped())
        return ExitStopped;
    if (videos.isEmpty()) {
        TCliOutput::ErrorLine(QStringLiteral("Could not get any links from playlist."));
        return ExitFailed;
    }
    for (const TPlaylistVideo& video : videos)
        TCliOutput::Line(video.Id + QLatin1Char(' ') + video.Link);
    return ExitOk;
}

} // namespace brivantor
