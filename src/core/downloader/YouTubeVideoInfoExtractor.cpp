/*
 * Gathers what is shown about one link by running the download tool as separate console processes:
 * four info queries (formats, thumbnail, file name, subtitles) started by Start, or one playlist
 * query started by GetPlayListInfo. Both paths first check the link and write the credentials
 * file. Each process's finished handler parses its captured output into fields and marks its
 * status done. CheckFinished emits finished once, when every status of the current mode is done,
 * and then removes the credentials file. A query that cannot launch is marked done at once, with
 * its reason kept in FErrorText.
 */
#include "downloader/YouTubeVideoInfoExtractor.h"

#include "downloader/DownloaderParsers.h"
#include "downloader/DownloaderQueries.h"
#include "platform/ConsoleProcess.h"
#include "platform/PrivateFolder.h"
#include "tools/ImageResizer.h"
#include "tools/ImageType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace brivantor {

TYouTubeVideoInfoExtractor::TYouTubeVideoInfoExtractor(const QString& URL,
                                                       const QString& YouTube_dlPath,
                                                       const QString& TempFolder,
                                                       const TUserPass& UserPass, bool DownloadImg,
                                                       QObject* parent)
    : QObject(parent), FFormatProcess(NewProcess()), FThumbProcess(NewProcess()),
      FTitleExtractProcess(NewProcess()), FPlayListProcess(NewProcess()),
      FSubtitleProcess(NewProcess()), FURL(URL), FYouTube_dlPath(YouTube_dlPath),
      FTempFolder(TempFolder), FSubtitles{kNoSubtitles}, FPass(UserPass),
      FDownloadImg(DownloadImg) {
    connect(FFormatProcess, &TConsoleProcess::finished, this,
            &TYouTubeVideoInfoExtractor::FormatProcessTerminate);
    connect(FThumbProcess, &TConsoleProcess::finished, this,
            &TYouTubeVideoInfoExtractor::ThumbProcessTerminate);
    connect(FTitleExtractProcess, &TConsoleProcess::finished, this,
            &TYouTubeVideoInfoExtractor::TitleProcessTerminate);
    connect(FPlayListProcess, &TConsoleProcess::finished, this,
            &TYouTubeVideoInfoExtractor::PlayListProcessTerminate);
    connect(FSubtitleProcess, &TConsoleProcess::finished, this,
            &TYouTubeVideoInfoExtractor::SubtitleProcessTerminate);
}

TYouTubeVideoInfoExtractor::~TYouTubeVideoInfoExtractor() {
    for (TConsoleProcess* process :
         {FFormatProcess, FThumbProcess, FTitleExtractProcess, FPlayListProcess, FSubtitleProcess})
        process->disconnect(this);
}

// Idle priority keeps the queries from competing with the user's work. Merged capture hands each
// parser one stream, in which the tool's WARNING and ERROR lines are mixed with its results.
TConsoleProcess* TYouTubeVideoInfoExtractor::NewProcess() {
    auto* process = new TConsoleProcess(this);
    process->setPriority(TProcessPriority::Idle);
    process->setCaptureMode(TCaptureMode::Merged);
    return process;
}

// Each thumbnail query gets its own base name, so the leftover sweep matches only files written
// under it.
QString TYouTubeVideoInfoExtractor::NewTempName() {
    return QUuid::createUuid().toString(QUuid::WithBraces);
}

QString TYouTubeVideoInfoExtractor::FormatArguments() const {
    return TDownloaderQueries::FormatQuery(FCredentials.Fragment(), FURL);
}

QString TYouTubeVideoInfoExtractor::ThumbnailArguments() const {
    return TDownloaderQueries::ThumbnailQuery(FCredentials.Fragment(), FURL, FThumbBase);
}

QString TYouTubeVideoInfoExtractor::FileNameArguments() const {
    return TDownloaderQueries::FileNameQuery(FCredentials.Fragment(), FURL);
}

QString TYouTubeVideoInfoExtractor::SubtitleArguments() const {
    return TDownloaderQueries::SubtitleQuery(FCredentials.Fragment(), FURL);
}

QString TYouTubeVideoInfoExtractor::PlaylistArguments() const {
    return TDownloaderQueries::PlaylistQuery(FCredentials.Fragment(), FURL);
}

bool TYouTubeVideoInfoExtractor::WriteCredentials() {
    // The link is checked before the credentials file is written, so a refused link leaves no file
    // behind and FErrorText holds the reason.
    const QString refusal = TDownloaderQueries::LinkRefusal(FURL);
    if (!refusal.isEmpty()) {
        FErrorText = refusal;
        return false;
    }
    return FCredentials.Write(FTempFolder, FPass, FErrorText);
}

void TYouTubeVideoInfoExtractor::Run(TConsoleProcess* process, const QString& arguments,
                                     TStatus& status) {
    process->setProgram(FYouTube_dlPath);
    process->setCommandLine(arguments);
    if (process->run())
        return;
    // On a launch failure the status is set to done at once, so CheckFinished does not wait for a
    // query that never ran.
    FErrorText = process->errorString();
    status = TStatus::stDone;
}

void TYouTubeVideoInfoExtractor::Start() {
    FPlaylistCall = false;
    if (!WriteCredentials()) {
        // All four info statuses are marked done so that CheckFinished still emits finished, and
        // the caller can read FErrorText.
        FFormatStatus = FThumbStatus = FTitleStatus = FSubtitleStatus = TStatus::stDone;
        CheckFinished();
        return;
    }
    Run(FFormatProcess, FormatArguments(), FFormatStatus);
    Start2();
    Start3();
    Start4();
    // Covers the case where no query launched: nothing would finish later, so finished is emitted
    // from here.
    CheckFinished();
}

void TYouTubeVideoInfoExtractor::Start2() {
    // The tool writes the picture by name into the private folder, which must still be ours.
    if (!FDownloadImg || !TPrivateFolder::Verify(FTempFolder)) {
        // An empty FImageName means there is no picture. It is cleared both when no thumbnail was
        // asked for and when its query failed to launch.
        FImageName.clear();
        FThumbStatus = TStatus::stDone;
        return;
    }
    FThumbBase = QDir(FTempFolder).filePath(NewTempName());
    // ".jpg" is assumed here. ThumbProcessTerminate checks that the written file really is a JPEG
    // and otherwise drops it.
    FImageName = FThumbBase + QStringLiteral(".jpg");
    Run(FThumbProcess, ThumbnailArguments(), FThumbStatus);
    if (FThumbStatus == TStatus::stDone)
        FImageName.clear();
}

void TYouTubeVideoInfoExtractor::Start3() {
    Run(FTitleExtractProcess, FileNameArguments(), FTitleStatus);
}

void TYouTubeVideoInfoExtractor::Start4() {
    Run(FSubtitleProcess, SubtitleArguments(), FSubtitleStatus);
}

void TYouTubeVideoInfoExtractor::GetPlayListInfo() {
    // Switches CheckFinished to wait on the playlist status alone.
    FPlaylistCall = true;
    if (WriteCredentials())
        Run(FPlayListProcess, PlaylistArguments(), FPlayListStatus);
    else
        FPlayListStatus = TStatus::stDone;
    CheckFinished();
}

void TYouTubeVideoInfoExtractor::StopAll() {
    for (TConsoleProcess* process : {FFormatProcess, FThumbProcess, FTitleExtractProcess,
                                     FPlayListProcess, FSubtitleProcess}) {
        if (process->isRunning())
            process->kill();
    }
    // The credentials file is removed here too, because CheckFinished removes it only after every
    // status of the mode reaches done.
    FCredentials.Remove();
}

bool TYouTubeVideoInfoExtractor::InfoDone() const {
    return FFormatStatus == TStatus::stDone && FThumbStatus == TStatus::stDone &&
           FTitleStatus == TStatus::stDone && FSubtitleStatus == TStatus::stDone;
}

void TYouTubeVideoInfoExtractor::CheckFinished() {
    // FFinishedSent makes the signal one-shot, so a handler that runs after finished was emitted
    // changes nothing.
    if (FFinishedSent || !(FPlaylistCall ? PlaylistDone() : InfoDone()))
        return;
    FFinishedSent = true;
    FCredentials.Remove();
    Q_EMIT finished();
}

void TYouTubeVideoInfoExtractor::FormatProcessTerminate() {
    FFormatStatus = TStatus::stReading;
    FFormatOutput = FFormatProcess->consoleOutput();
    const TFormatTable table = ParseFormatTable(FFormatOutput);
    // A found header marks the link as general; without one, FURLType keeps the value it had.
    if (table.HeaderFound)
        FURLType = TLinkType::general;
    FFormatList = table.FormatList;
    FFormatInts = table.FormatInts;
    FOutExt = table.OutExt;
    FFormatStatus = TStatus::stDone;
    CheckFinished();
}

void TYouTubeVideoInfoExtractor::ThumbProcessTerminate() {
    FThumbStatus = TStatus::stReading;
    // Only a file that TImageType reports as ".jpg" is kept, and it is resized in place because
    // source and target are the same path.
    bool usable = TImageType(FImageName).ImageType() == QLatin1String(".jpg");
    if (usable) {
        // A picture the resizer refused (undecodable, or too big to decode) is not shown either.
        TImageResizer resizer(FImageName, FImageName);
        resizer.Resize();
        usable = resizer.Width() > 0;
    }
    if (!usable) {
        QFile::remove(FImageName);
        FImageName.clear();
    }
    // This runs whether or not the JPEG was kept, and removes whatever else the tool wrote under
    // the same base.
    DeleteThumbnailLeftovers();
    FThumbStatus = TStatus::stDone;
    CheckFinished();
}

// The tool writes the site's image under its own extension (and may convert it); only the JPEG
// is used.
void TYouTubeVideoInfoExtractor::DeleteThumbnailLeftovers() const {
    const QFileInfo base(FThumbBase);
    const QDir folder = base.dir();
    // Example: base "{uuid}" matches "{uuid}.webp" and "{uuid}.jpg". Only the webp is removed when
    // the JPEG was kept; once FImageName is cleared, the jpg goes too.
    const QStringList written =
        folder.entryList({base.fileName() + QStringLiteral(".*")}, QDir::Files);
    for (const QString& name : written) {
        const QString path = folder.filePath(name);
        if (path != FImageName)
            QFile::remove(path);
    }
}

void TYouTubeVideoInfoExtractor::TitleProcessTerminate() {
    FTitleStatus = TStatus::stReading;
    // ParseFileName passes over the tool's messages and drops the extension, so the name may be
    // empty when the query printed only warnings.
    FFileName = ParseFileName(FTitleExtractProcess->consoleOutput());
    FTitleStatus = TStatus::stDone;
    CheckFinished();
}

void TYouTubeVideoInfoExtractor::SubtitleProcessTerminate() {
    FSubtitleStatus = TStatus::stReading;
    // The list always begins with kNoSubtitles, even when the query printed nothing usable.
    FSubtitles = ParseSubtitles(FSubtitleProcess->consoleOutput());
    FSubtitleStatus = TStatus::stDone;
    CheckFinished();
}

void TYouTubeVideoInfoExtractor::PlayListProcessTerminate() {
    FPlayListStatus = TStatus::stReading;
    FPlayListEntries = ParsePlaylistEntries(FPlayListProcess->consoleOutput());
    FPlayListVideoLinks.clear();
    // Holds each entry's id in output order; entries without an id were already dropped by
    // ParsePlaylistEntries.
    for (const TPlaylistEntry& entry : FPlayListEntries)
        FPlayListVideoLinks << entry.Id;
    FPlayListStatus = TStatus::stDone;
    CheckFinished();
}

} // namespace brivantor
