#pragma once

#include "downloader/DownloadItem.h"
#include "downloader/DownloaderParsers.h"
#include "downloader/LinkType.h"
#include "settings/ProgramSettings.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace brivantor {

class TYouTubeVideoInfoExtractor;

// A video of a playlist page and the link that adds it.
struct TPlaylistVideo {
    QString Id;
    QString Link;
};

// A link that was not added, and why.
struct TRefusedLink {
    QString Link;
    QString Reason;
};

// What link inspection needs besides the link.
struct TLinkAddSettings {
    QString YoutubedlPath;
    QString TempFolder;
    QString PreferredFormat;
    bool NoThumbnails = false;
    // Where the watch links of playlist ids point (`ProgramSettings::WatchHost`).
    QString WatchHost = ProgramSettings::DefaultWatchHost();
    TUserPass Credentials;
};

// The download list and the ways links are added to it: one link, a batch of links, a playlist
// or user page, a batch of those. Each link is inspected (the queries run side by side); a link
// without formats is logged and not added. Adding runs the event loop until the queries have
// ended, so the window stays live and `Abort` can end it: the running queries are killed and the
// links added so far stay.
class TDownloadList : public QObject {
    Q_OBJECT
public:
    explicit TDownloadList(QObject* parent = nullptr);
    ~TDownloadList() override;

    void setSettings(const TLinkAddSettings& settings) { FSettings = settings; }
    const TLinkAddSettings& settings() const { return FSettings; }

    const QList<TDownloadItem>& items() const { return FDownloadItems; }
    TDownloadItem& item(int index) { return FDownloadItems[index]; }
    int count() const { return static_cast<int>(FDownloadItems.size()); }

    // Inspects `URL` (trimmed by the caller) and appends its entry when formats were found. False
    // when nothing was added.
    bool AddDownloadLink(const QString& URL);
    // The videos of a playlist or user page, each with the link it is added by: on the watch
    // host the watch link of its id, on any other site the video's own page, or its media when
    // the tool gives the videos no page of their own. Empty when none were found or the user
    // aborted. The message "Could not get any links from playlist." is left to the caller.
    QList<TPlaylistVideo> PlaylistVideos(const QString& URL);
    // The links of `PlaylistVideos`.
    QStringList PlaylistLinks(const QString& URL);
    // Adds every watch link of a playlist, reporting "Adding videos to the list...(i/N)". The
    // found count is logged when `logFound` is set. False when no id was found.
    bool AddPlaylist(const QString& URL, bool logFound);
    // Every line of `links`, as single links or as playlists; empty lines are skipped.
    void BatchAdd(const QStringList& links, bool singleLink);

    // Ends the adding in progress at its next check.
    void Abort();
    bool aborted() const { return FStopAddingLink; }
    // Clears the abort and the refused links of the last operation; every add command calls it
    // first.
    void BeginAdding() {
        FStopAddingLink = false;
        FRefused.clear();
    }
    // The links refused since `BeginAdding`, each once, in the order they were tried.
    const QList<TRefusedLink>& refused() const { return FRefused; }
    // The warning that lists them ("These links were not added:" and one line each, the first
    // 40 by name); empty when none was refused.
    QString RefusedNotice() const;

    void SetFormatIndex(int entry, int formatIndex);
    void SetSubIndex(int entry, int subIndex);
    void Remove(int entry);
    void Clear();

    // The link that adds `entry` of the playlist page `URL`; empty when there is none.
    static QString VideoLink(const QString& URL, const QString& watchHost,
                             const TPlaylistEntry& entry);
    // The initial format: the first description holding `preferred` (any case), else the last.
    static int PreferredFormatIndex(const QStringList& formats, const QString& preferred);

Q_SIGNALS:
    void itemAdded(int index);
    void itemRemoved(int index);
    void cleared();
    // The text of the adding window's status line.
    void infoChanged(const QString& text);

private:
    bool WaitFor(TYouTubeVideoInfoExtractor& extractor);
    // Logs "Unable to add URL. (logReason)" and keeps the link with `reason` for the user.
    void Refuse(const QString& URL, const QString& logReason, const QString& reason);

    TLinkAddSettings FSettings;
    QList<TDownloadItem> FDownloadItems;
    bool FStopAddingLink = false;
    QList<TRefusedLink> FRefused;
    QPointer<TYouTubeVideoInfoExtractor> FRunning;
};

} // namespace brivantor
