/*
 * Builds the download list from links. Each link is first checked for a refusal reason; otherwise
 * an extractor runs its queries while a local event loop spins, and its results become a
 * `TDownloadItem` that is appended and announced by `itemAdded`. Playlists are first expanded into
 * watch links, and each of those is then added as a single link. `FStopAddingLink` is the abort
 * flag shared by every loop and by `WaitFor`, and `FRunning` points at the extractor being waited
 * on so that `Abort` can reach it. Thumbnail files are deleted when a link is not added, when its
 * entry is removed and when the list is cleared.
 */
#include "downloader/DownloadList.h"

#include "downloader/DownloaderQueries.h"
#include "downloader/YouTubeVideoInfoExtractor.h"
#include "log/AppLog.h"

#include <QEventLoop>
#include <QFile>

namespace brivantor {

namespace {

void log(const QString& text) {
    AddToLog(TAppLog::MainChannel, text);
}

} // namespace

TDownloadList::TDownloadList(QObject* parent) : QObject(parent) {}

// The thumbnails stay in the temporary folder, which is cleaned at start-up and at closing.
TDownloadList::~TDownloadList() = default;

// For formats {"MP4 720P", "WEBM 1080P"}, "webm" gives 1 and "flac" also gives 1, the last one.
int TDownloadList::PreferredFormatIndex(const QStringList& formats, const QString& preferred) {
    if (!preferred.isEmpty()) {
        for (int index = 0; index < formats.size(); ++index) {
            if (formats.at(index).contains(preferred, Qt::CaseInsensitive))
                return index;
        }
    }
    // An empty list gives -1, the same value `FormatIndex` holds when no format is chosen.
    return static_cast<int>(formats.size()) - 1;
}

void TDownloadList::Abort() {
    // The flag is set before the extractor is stopped, so `WaitFor` returns false once its loop
    // ends, and each batch loop stops before its next link.
    FStopAddingLink = true;
    if (FRunning)
        FRunning->StopAll();
}

// Runs the event loop until the extractor's queries have ended or the user aborts. True when
// its results may be read.
bool TDownloadList::WaitFor(TYouTubeVideoInfoExtractor& extractor) {
    // Set before the loop runs, so an `Abort` that arrives while the loop spins can stop this
    // extractor, which lives on the caller's stack.
    FRunning = &extractor;
    QEventLoop loop;
    // The signal is connected before the state is checked, so a finish that comes after the check
    // still quits the loop; the check covers queries that had already ended.
    connect(&extractor, &TYouTubeVideoInfoExtractor::finished, &loop, &QEventLoop::quit);
    const bool done = extractor.PlaylistStatus() == TYouTubeVideoInfoExtractor::TStatus::stDone ||
                      extractor.InfoDone();
    if (!done && !FStopAddingLink)
        loop.exec();
    FRunning = nullptr;
    // An abort discards the results even when the queries finished, so the caller adds nothing.
    if (FStopAddingLink) {
        extractor.StopAll();
        return false;
    }
    return true;
}

bool TDownloadList::AddDownloadLink(const QString& URL) {
    if (URL.isEmpty() || FStopAddingLink)
        return false;
    const QString refusal = TDownloaderQueries::LinkRefusal(URL);
    if (!refusal.isEmpty()) {
        log(QStringLiteral("Unable to add ") + URL + QStringLiteral(". (") + refusal +
            QLatin1Char(')'));
        return false;
    }
    TYouTubeVideoInfoExtractor extractor(URL, FSettings.YoutubedlPath, FSettings.TempFolder,
                                         FSettings.Credentials, !FSettings.NoThumbnails);
    extractor.Start();
    if (!WaitFor(extractor)) {
        // The thumbnail the aborted run may already have written is deleted.
        if (!extractor.ImageName().isEmpty())
            QFile::remove(extractor.ImageName());
        return false;
    }
    if (extractor.FormatList().isEmpty()) {
        log(QStringLiteral("Unable to add ") + URL +
            QStringLiteral(". (Couldn't find any formats)"));
        QFile::remove(extractor.ImageName());
        return false;
    }
    TDownloadItem item;
    item.Link = URL;
    item.Formats = extractor.FormatList();
    item.FormatIndex = PreferredFormatIndex(item.Formats, FSettings.PreferredFormat);
    item.FormatIntegers = extractor.FormatInts();
    item.ImagePath = extractor.ImageName();
    item.OutputExtensions = extractor.OutExt();
    // Entry 0 of the extensions is the initial choice, and entry 0 of the subtitles is "Do not
    // download subtitles", so `Subtitle()` starts out empty.
    item.OutputExtensionIndex = 0;
    item.OutputFileName = extractor.FileName();
    item.Subtitles = extractor.Subtitles();
    item.SubIndex = 0;
    item.LinkType = extractor.LinkType();
    FDownloadItems.append(item);
    // The new item's index is the last one, so a list of 3 items announces index 3.
    Q_EMIT itemAdded(count() - 1);
    return true;
}

QStringList TDownloadList::PlaylistLinks(const QString& URL) {
    if (FStopAddingLink)
        return {};
    const QString refusal = TDownloaderQueries::LinkRefusal(URL);
    // An empty URL returns nothing without a log line; a refused URL is logged with its reason.
    if (URL.isEmpty() || !refusal.isEmpty()) {
        if (!URL.isEmpty())
            log(QStringLiteral("Unable to add ") + URL + QStringLiteral(". (") + refusal +
                QLatin1Char(')'));
        return {};
    }
    TYouTubeVideoInfoExtractor extractor(URL, FSettings.YoutubedlPath, FSettings.TempFolder,
                                         FSettings.Credentials, !FSettings.NoThumbnails);
    Q_EMIT infoChanged(
        QStringLiteral("Extracting video links from playlist, this may take a while..."));
    // Only the playlist query is run here (not `Start`), and it is waited on like any single link.
    extractor.GetPlayListInfo();
    if (!WaitFor(extractor))
        return {};
    QStringList links;
    // Each id becomes a watch link on the configured watch host.
    for (const QString& id : extractor.PlayListVideoLinks())
        links << TDownloaderQueries::WatchLink(FSettings.WatchHost, id);
    return links;
}

// True as soon as links were found, even when none of them could be added or the user aborted
// partway.
bool TDownloadList::AddPlaylist(const QString& URL, bool logFound) {
    const QStringList links = PlaylistLinks(URL);
    if (links.isEmpty())
        return false;
    if (logFound) {
        log(QString());
        log(QStringLiteral("Found ") + QString::number(links.size()) + QStringLiteral(" videos."));
        log(QString());
    }
    // The abort is checked before each link, and the links added so far stay in the list.
    for (int index = 0; index < links.size() && !FStopAddingLink; ++index) {
        Q_EMIT infoChanged(QStringLiteral("Adding videos to the list...(") +
                           QString::number(index + 1) + QLatin1Char('/') +
                           QString::number(links.size()) + QLatin1Char(')'));
        AddDownloadLink(links.at(index));
    }
    return true;
}

void TDownloadList::BatchAdd(const QStringList& links, bool singleLink) {
    // The counter uses the raw index and size, blank lines included, so for {"a", "", "b"} the
    // reports read 1/3 and then 3/3.
    for (int index = 0; index < links.size() && !FStopAddingLink; ++index) {
        const QString link = links.at(index).trimmed();
        if (link.isEmpty())
            continue;
        if (singleLink) {
            Q_EMIT infoChanged(QStringLiteral("Adding videos to the list...(") +
                               QString::number(index + 1) + QLatin1Char('/') +
                               QString::number(links.size()) + QLatin1Char(')'));
            AddDownloadLink(link);
        } else {
            // Each playlist reports its own progress, and its found count is not logged.
            AddPlaylist(link, false);
        }
    }
}

// An entry out of range is ignored; the format index itself is stored unchecked.
void TDownloadList::SetFormatIndex(int entry, int formatIndex) {
    if (entry >= 0 && entry < count())
        FDownloadItems[entry].FormatIndex = formatIndex;
}

void TDownloadList::SetSubIndex(int entry, int subIndex) {
    if (entry >= 0 && entry < count())
        FDownloadItems[entry].SubIndex = subIndex;
}

void TDownloadList::Remove(int entry) {
    if (entry < 0 || entry >= count())
        return;
    // The thumbnail is deleted before the entry is removed, and `itemRemoved` carries the index
    // the entry had.
    QFile::remove(FDownloadItems.at(entry).ImagePath);
    FDownloadItems.removeAt(entry);
    Q_EMIT itemRemoved(entry);
}

void TDownloadList::Clear() {
    for (const TDownloadItem& item : FDownloadItems) {
        if (!item.ImagePath.isEmpty())
            QFile::remove(item.ImagePath);
    }
    const bool hadItems = !FDownloadItems.isEmpty();
    FDownloadItems.clear();
    // `cleared` is emitted only when the list held something.
    if (hadItems)
        Q_EMIT cleared();
}

} // namespace brivantor
