#include "downloader/DownloadList.h"

#include "downloader/DownloaderQueries.h"
#include "downloader/YouTubeVideoInfoExtractor.h"
#include "log/AppLog.h"

#include <QEventLoop>
#include <QFile>
#include <QUrl>

namespace brivantor {

namespace {

void log(const QString& text) {
    AddToLog(TAppLog::MainChannel, text);
}

constexpr int kRefusalsNamed = 40;

// The tool's own word on why the link gave nothing ("ERROR: [generic] Unable to download
// webpage: HTTP Error 404: Not Found"), or empty.
QString toolError(const QStringList& output) {
    for (const QString& line : output) {
        if (line.trimmed().startsWith(QLatin1String("ERROR:")))
            return line.trimmed();
    }
    return QString();
}

void removeThumbnail(const QString& path) {
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace

TDownloadList::TDownloadList(QObject* parent) : QObject(parent) {}

// The thumbnails stay in the temporary folder, which is cleaned at start-up and at closing.
TDownloadList::~TDownloadList() = default;

int TDownloadList::PreferredFormatIndex(const QStringList& formats, const QString& preferred) {
    if (!preferred.isEmpty()) {
        for (int index = 0; index < formats.size(); ++index) {
            if (formats.at(index).contains(preferred, Qt::CaseInsensitive))
                return index;
        }
    }
    return static_cast<int>(formats.size()) - 1;
}

void TDownloadList::Abort() {
    FStopAddingLink = true;
    if (FRunning)
        FRunning->StopAll();
}

// Runs the event loop until the extractor's queries have ended or the user aborts. True when
// its results may be read.
bool TDownloadList::WaitFor(TYouTubeVideoInfoExtractor& extractor) {
    FRunning = &extractor;
    QEventLoop loop;
    connect(&extractor, &TYouTubeVideoInfoExtractor::finished, &loop, &QEventLoop::quit);
    const bool done = extractor.PlaylistStatus() == TYouTubeVideoInfoExtractor::TStatus::stDone ||
                      extractor.InfoDone();
    if (!done && !FStopAddingLink)
        loop.exec();
    FRunning = nullptr;
    if (FStopAddingLink) {
        extractor.StopAll();
        return false;
    }
    return true;
}

void TDownloadList::Refuse(const QString& URL, const QString& logReason, const QString& reason) {
    log(QStringLiteral("Unable to add ") + URL + QStringLiteral(". (") + logReason +
        QLatin1Char(')'));
    for (const TRefusedLink& refused : FRefused) {
        if (refused.Link == URL)
            return;
    }
    FRefused.append({URL, reason});
}

QString TDownloadList::RefusedNotice() const {
    if (FRefused.isEmpty())
        return QString();
    QStringList lines{QStringLiteral("These links were not added:")};
    for (qsizetype index = 0; index < FRefused.size() && index < kRefusalsNamed; ++index)
        lines << FRefused.at(index).Link + QStringLiteral(" (") + FRefused.at(index).Reason +
                     QLatin1Char(')');
    if (FRefused.size() > kRefusalsNamed)
        lines << QStringLiteral("...and %1 more.").arg(FRefused.size() - kRefusalsNamed);
    return lines.join(QLatin1Char('\n'));
}

bool TDownloadList::AddDownloadLink(const QString& URL) {
    if (URL.isEmpty() || FStopAddingLink)
        return false;
    const QString refusal = TDownloaderQueries::LinkRefusal(URL);
    if (!refusal.isEmpty()) {
        Refuse(URL, refusal, refusal);
        return false;
    }
    TYouTubeVideoInfoExtractor extractor(URL, FSettings.YoutubedlPath, FSettings.TempFolder,
                                         FSettings.Credentials, !FSettings.NoThumbnails);
    extractor.Start();
    if (!WaitFor(extractor)) {
        removeThumbnail(extractor.ImageName());
        return false;
    }
    if (extractor.FormatList().isEmpty()) {
        const QString noFormats = QStringLiteral("Couldn't find any formats");
        QString reason = !extractor.ErrorText().isEmpty() ? extractor.ErrorText()
                                                          : toolError(extractor.FormatOutput());
        Refuse(URL, noFormats,
               reason.isEmpty() ? noFormats : noFormats + QStringLiteral(": ") + reason);
        removeThumbnail(extractor.ImageName());
        return false;
    }
    TDownloadItem item;
    item.Link = URL;
    item.Formats = extractor.FormatList();
    item.FormatIndex = PreferredFormatIndex(item.Formats, FSettings.PreferredFormat);
    item.FormatIntegers = extractor.FormatInts();
    item.ImagePath = extractor.ImageName();
    item.OutputExtensions = extractor.OutExt();
    item.OutputExtensionIndex = 0;
    item.OutputFileName = extractor.FileName();
    item.Subtitles = extractor.Subtitles();
    item.SubIndex = 0;
    item.LinkType = extractor.LinkType();
    FDownloadItems.append(item);
    Q_EMIT itemAdded(count() - 1);
    return true;
}

namespace {

// "www.site.test" and "m.site.test" are the site "site.test".
QString siteOf(const QUrl& url) {
    QString host = url.host().toLower();
    for (const QLatin1String prefix : {QLatin1String("www."), QLatin1String("m.")}) {
        if (host.startsWith(prefix))
            host = host.mid(prefix.size());
    }
    return host;
}

} // namespace

QString TDownloadList::VideoLink(const QString& URL, const QString& watchHost,
                                 const TPlaylistEntry& entry) {
    const QUrl watch(TDownloaderQueries::WatchLink(watchHost, QStringLiteral("x")));
    if (siteOf(QUrl(URL)) == siteOf(watch))
        return TDownloaderQueries::WatchLink(watchHost, entry.Id);
    // A page of several videos names itself as every video's page; each is then reached by its
    // media.
    const QUrl page(entry.PageLink);
    if (page.isValid() && !page.host().isEmpty() && page != QUrl(URL))
        return entry.PageLink;
    const QUrl media(entry.MediaLink);
    if (media.isValid() && !media.host().isEmpty())
        return entry.MediaLink;
    return QString();
}

QList<TPlaylistVideo> TDownloadList::PlaylistVideos(const QString& URL) {
    if (FStopAddingLink)
        return {};
    const QString refusal = TDownloaderQueries::LinkRefusal(URL);
    if (URL.isEmpty() || !refusal.isEmpty()) {
        if (!URL.isEmpty())
            Refuse(URL, refusal, refusal);
        return {};
    }
    TYouTubeVideoInfoExtractor extractor(URL, FSettings.YoutubedlPath, FSettings.TempFolder,
                                         FSettings.Credentials, !FSettings.NoThumbnails);
    Q_EMIT infoChanged(
        QStringLiteral("Extracting video links from playlist, this may take a while..."));
    extractor.GetPlayListInfo();
    if (!WaitFor(extractor))
        return {};
    QList<TPlaylistVideo> videos;
    for (const TPlaylistEntry& entry : extractor.PlayListEntries()) {
        const QString link = VideoLink(URL, FSettings.WatchHost, entry);
        if (!link.isEmpty())
            videos.append({entry.Id, link});
    }
    return videos;
}

QStringList TDownloadList::PlaylistLinks(const QString& URL) {
    QStringList links;
    for (const TPlaylistVideo& video : PlaylistVideos(URL))
        links << video.Link;
    return links;
}

bool TDownloadList::AddPlaylist(const QString& URL, bool logFound) {
    const QStringList links = PlaylistLinks(URL);
    if (links.isEmpty())
        return false;
    if (logFound) {
        log(QString());
        log(QStringLiteral("Found ") + QString::number(links.size()) + QStringLiteral(" videos."));
        log(QString());
    }
    for (int index = 0; index < links.size() && !FStopAddingLink; ++index) {
        Q_EMIT infoChanged(QStringLiteral("Adding videos to the list...(") +
                           QString::number(index + 1) + QLatin1Char('/') +
                           QString::number(links.size()) + QLatin1Char(')'));
        AddDownloadLink(links.at(index));
    }
    return true;
}

void TDownloadList::BatchAdd(const QStringList& links, bool singleLink) {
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
            AddPlaylist(link, false);
        }
    }
}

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
    removeThumbnail(FDownloadItems.at(entry).ImagePath);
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
    if (hadItems)
        Q_EMIT cleared();
}

} // namespace brivantor
