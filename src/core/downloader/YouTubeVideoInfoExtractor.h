#pragma once

#include "downloader/CredentialsFile.h"
#include "downloader/DownloaderParsers.h"
#include "downloader/LinkType.h"

#include <QObject>
#include <QStringList>

namespace brivantor {

class TConsoleProcess;

// Inspects one link with the download tool before it is downloaded: its format table, thumbnail,
// file name and subtitle languages (`Start`, four queries side by side), or the video ids of a
// playlist or user page (`GetPlayListInfo`). `finished` is sent once every query of the call has
// ended and been read; a query whose tool cannot start counts as ended with no output.
//
// The link goes to the tool as one argument after "--"; credentials go in a private config file
// that is deleted as soon as the queries have ended.
class TYouTubeVideoInfoExtractor : public QObject {
    Q_OBJECT
public:
    enum class TStatus { stReading, stDone };

    TYouTubeVideoInfoExtractor(const QString& URL, const QString& YouTube_dlPath,
                               const QString& TempFolder, const TUserPass& UserPass,
                               bool DownloadImg, QObject* parent = nullptr);
    ~TYouTubeVideoInfoExtractor() override;

    void Start();
    void GetPlayListInfo();
    // Kills every running query. The statuses are left as they are.
    void StopAll();

    // Every query of `Start` has ended.
    bool InfoDone() const;
    bool PlaylistDone() const { return FPlayListStatus == TStatus::stDone; }

    TStatus FormatStatus() const { return FFormatStatus; }
    TStatus ThumbStatus() const { return FThumbStatus; }
    TStatus TitleStatus() const { return FTitleStatus; }
    TStatus PlaylistStatus() const { return FPlayListStatus; }
    TStatus SubtitleStatus() const { return FSubtitleStatus; }
    const QStringList& FormatList() const { return FFormatList; }
    const QStringList& FormatInts() const { return FFormatInts; }
    QString ImageName() const { return FImageName; }
    QString FileName() const { return FFileName; }
    const QStringList& OutExt() const { return FOutExt; }
    const QStringList& PlayListVideoLinks() const { return FPlayListVideoLinks; }
    // The videos behind `PlayListVideoLinks` (the ids), with the links the tool gives them.
    const QList<TPlaylistEntry>& PlayListEntries() const { return FPlayListEntries; }
    const QStringList& Subtitles() const { return FSubtitles; }
    TLinkType LinkType() const { return FURLType; }
    // Why a query could not run (its tool could not be started), empty otherwise.
    QString ErrorText() const { return FErrorText; }
    // The format query's own output, for the log when no format was found.
    const QStringList& FormatOutput() const { return FFormatOutput; }

    // The query lines, as they are run.
    QString FormatArguments() const;
    QString ThumbnailArguments() const;
    QString FileNameArguments() const;
    QString SubtitleArguments() const;
    QString PlaylistArguments() const;

Q_SIGNALS:
    void finished();

private:
    TConsoleProcess* NewProcess();
    bool WriteCredentials();
    void Run(TConsoleProcess* process, const QString& arguments, TStatus& status);
    void Start2();
    void Start3();
    void Start4();
    void FormatProcessTerminate();
    void ThumbProcessTerminate();
    void TitleProcessTerminate();
    void PlayListProcessTerminate();
    void SubtitleProcessTerminate();
    void DeleteThumbnailLeftovers() const;
    void CheckFinished();
    static QString NewTempName();

    TConsoleProcess* FFormatProcess;
    TConsoleProcess* FThumbProcess;
    TConsoleProcess* FTitleExtractProcess;
    TConsoleProcess* FPlayListProcess;
    TConsoleProcess* FSubtitleProcess;
    TStatus FThumbStatus = TStatus::stReading;
    TStatus FFormatStatus = TStatus::stReading;
    TStatus FTitleStatus = TStatus::stReading;
    TStatus FPlayListStatus = TStatus::stReading;
    TStatus FSubtitleStatus = TStatus::stReading;
    QString FURL;
    QString FYouTube_dlPath;
    QStringList FFormatList;
    QStringList FFormatInts;
    QString FImageName;
    QString FThumbBase;
    QString FTempFolder;
    QString FFileName;
    QStringList FOutExt;
    QStringList FPlayListVideoLinks;
    QList<TPlaylistEntry> FPlayListEntries;
    QStringList FSubtitles;
    TLinkType FURLType = TLinkType::general;
    TUserPass FPass;
    bool FDownloadImg = true;
    bool FPlaylistCall = false;
    bool FFinishedSent = false;
    TCredentialsFile FCredentials;
    QString FErrorText;
    QStringList FFormatOutput;
};

} // namespace brivantor
