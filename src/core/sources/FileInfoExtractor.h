#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace brivantor {

class TConsoleProcess;

// Finds out what a media file holds before it joins the source list. FFmpeg (given only an
// input, so it lists the streams and stops) supplies the duration, its video index and the audio
// streams; MPlayer in identify mode supplies its own video and audio ids and the embedded
// subtitle tracks. Both run at once; each end handler parses its tool's output. The lists are
// emptied at every start, so a caller copies what it needs before the next one.
class TFileInfoExtractor : public QObject {
    Q_OBJECT
public:
    enum class TStatus { Reading, Done };

    // `MEncoderPath` is the program run in identify mode; the main window passes MPlayer.
    TFileInfoExtractor(const QString& FFmpegPath, const QString& MEncoderPath,
                       QObject* parent = nullptr);
    ~TFileInfoExtractor() override;

    // Probes one file and returns at once; `done` follows when both tools have ended. False when
    // a tool could not be started (`errorString()` says why); then nothing is left running and
    // no `done` follows.
    bool Start(const QString& FileName);
    // Ends whichever tool still runs; its end handler still runs and `done` still follows.
    void Stop();

    bool IsBusy() const {
        return FFFMpegStatus == TStatus::Reading || FMEncoderStatus == TStatus::Reading;
    }
    QString FileName() const { return FFileName; }
    const QStringList& SubtitleFiles() const { return FSubtitleFiles; }
    const QStringList& SubtitleTracks() const { return FSubtitleTracks; }
    const QList<int>& SubtitleTrackIndexes() const { return FSubtitleTrackIndexes; }
    const QStringList& AudioStreams() const { return FAudioStreams; }
    const QList<int>& AudioIndexes() const { return FAudioIndexes; }
    const QList<int>& AudioMencoderIndexes() const { return FAudioMencoderIndexes; }
    const QStringList& AudioExtensions() const { return FAudioExtensions; }
    QString DurationStr() const { return FDurationStr; }
    int FFmpegVideoID() const { return FFFmpegVideoIndex; }
    int MEncoderVideoID() const { return FMencoderVideoIndex; }
    // FFmpeg's name of the video stream's pixel format ("yuv420p", "bgr24"); empty when unknown.
    QString VideoPixelFormat() const { return FVideoPixelFormat; }
    // The video's display aspect (width / height as shown); 0 when unknown.
    double VideoAspect() const { return FVideoAspect; }
    // FFmpeg's name of the file's container format ("avi", "mov,mp4,m4a,3gp,3g2,mj2").
    QString InputFormat() const { return FInputFormat; }

    QString errorString() const { return FErrorString; }
    // What stopped the last parse of a tool's output early; empty when nothing did.
    QString parseError() const { return FParseError; }

    // The argument lines of the two tools for one file.
    static QString FFmpegCommandLine(const QString& fileName);
    static QString MPlayerCommandLine(const QString& fileName);
    // A file extension suited to an audio codec description; empty when none fits.
    static QString AudioCodecExtension(const QString& codec);

    // Parse the captured output of each tool into the lists; the end handlers call them, FFmpeg's
    // first. MPlayer prints media tags raw, so a tag may hold lines that look like its own stream
    // records. MPlayer's list of the file's tags is passed over. A record whose text FFmpeg's
    // listing of the same file shows as tag text may be MPlayer's or the tag's: such records
    // count only as far as FFmpeg's streams of their kind leave room beside the records MPlayer
    // surely printed, and no id counts twice.
    void ParseFFmpegOutput(const QStringList& lines);
    void ParseMPlayerOutput(const QStringList& lines);
    // Collects the subtitle files lying beside `FFileName`.
    void FindSubtitleFiles();
    // Empties every result and names the file the next results belong to.
    void Reset(const QString& fileName);

Q_SIGNALS:
    // Both tools have ended and their output is parsed.
    void done();

private:
    enum class TLineResult { Used, Skipped, Failed };
    enum class TIdKind { Video, Audio, Subtitle };
    // One stream record of MPlayer's output; `doubtful` when a tag may have printed it.
    struct TIdLine {
        TIdKind kind;
        int id = 0;
        bool doubtful = false;
        QString language; // a subtitle track's language and name
        QString name;
        bool numbered = false; // a subtitle track named by its place in the list
    };

    void FFMpegProcessTerminate();
    void FMEncoderProcessTerminate();
    void finishHandler();
    TLineResult parseAudioStream(const QString& line);
    TLineResult parseVideoStream(const QString& line);
    void parseInputFormat(const QString& line);
    static bool isAttachedPicture(const QString& line);
    static QString pixelFormat(const QString& description);
    static double displayAspect(const QString& description);
    void parseDuration(const QString& line);
    TLineResult parseIdLine(const QStringList& lines, qsizetype index, TIdLine& found);
    TLineResult parseSubtitleId(const QStringList& lines, qsizetype index, TIdLine& found);
    TLineResult readId(const QString& text, bool doubtful, int& value);
    void keepIds(const QList<TIdLine>& found);
    void collectTagEndings(const QStringList& lines);
    bool isTagText(const QString& rawLine) const;
    bool mayBeTagText(const QString& rawLine) const;
    static qsizetype clipInfoEnd(const QStringList& lines, qsizetype start);
    bool toIndex(const QString& text, int& value);

    TConsoleProcess* FMencoderProcess;
    TConsoleProcess* FFFMpegProcess;
    TStatus FFFMpegStatus = TStatus::Reading;
    TStatus FMEncoderStatus = TStatus::Reading;
    QString FFileName;
    QStringList FSubtitleFiles;
    QStringList FSubtitleTracks;
    QList<int> FSubtitleTrackIndexes;
    QStringList FAudioStreams;
    QList<int> FAudioIndexes;
    QList<int> FAudioMencoderIndexes;
    int FMencoderVideoIndex = -1;
    int FFFmpegVideoIndex = -1;
    // FFmpeg's count of the file's video and subtitle streams (its audio streams are listed).
    int FFFmpegVideoCount = 0;
    int FFFmpegSubtitleCount = 0;
    // Per video stream FFmpeg lists, in its order: whether it is an attached picture (cover
    // art), which is no video track of the file.
    QList<bool> FFFmpegAttachedPictures;
    QString FVideoPixelFormat;
    double FVideoAspect = 0;
    QString FInputFormat;
    QString FDurationStr;
    QStringList FAudioExtensions;
    QString FErrorString;
    QString FParseError;
    // Set while a failed start cleans up, when no `done` is due.
    bool FStarting = false;
    // MPlayer ended before FFmpeg; its output is parsed after FFmpeg's.
    bool FMPlayerOutputWaits = false;
    // The texts from "ID_" to the end of a line in FFmpeg's output (see `collectTagEndings`).
    QSet<QString> FTagEndings;
};

} // namespace brivantor
