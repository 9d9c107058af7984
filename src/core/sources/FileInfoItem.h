#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace brivantor {

// Which kind of subtitle a source uses: a track inside the file or a file beside it.
enum class TSubtitleType { embedded, subfile };

// The dates copied onto an output when the user asks for it.
struct TFileDatePair {
    QDateTime CreateDate;
    QDateTime ModifiedDate;
};

// One source of the converter list: what the probe found in it and what the user chose for it.
// The command-line builders read it; the preview and trim windows write delays and trim range.
class TFileInfoItem {
public:
    int FFMmpegVideoID = -1;
    int MEncoderVideoID = -1;
    QStringList SubtitleFiles;
    int SubtitleIndex = -1;
    long double SubtitleDelay = 0;
    QStringList SubtitleTracks;
    int SubtitleTrackIndex = -1;
    QList<int> SubtitleTrackIndexes;
    TSubtitleType SelectedSubtitleType = TSubtitleType::embedded;
    QStringList AudioTracks;
    int AudioIndex = -1;
    QList<int> AudioIDs;
    QList<int> AudioMencoderIDs;
    QStringList AudioExtensions;
    long double AudioDelay = 0;
    int StartPosition = 0;
    int EndPosition = 0;
    int ConstDuration = 0;
    QString FilePath;
    TFileDatePair FileDate;
    // FFmpeg's names of the video's pixel format and of the container format, as the probe read
    // them; empty when unknown. They choose fixes a few sources need (a pixel format players
    // take, timestamps for a copied stream) and never go onto a line themselves.
    QString VideoPixelFormat;
    QString InputFormat;
    // The video's display aspect (width / height as shown); 0 when unknown.
    double VideoAspect = 0;

    // FFmpeg stream index of the chosen audio track; "1" when none is chosen.
    QString SelectedAudio() const;
    // MPlayer/MEncoder id of the chosen audio track; "1" when none is chosen.
    QString SelectedMEncoderAudio() const;
    // File extension for the chosen audio track's codec; ".wav" when none is chosen.
    QString SelectedAudioExt() const;
    // The chosen subtitle file; empty when none.
    QString SelectedSubtitleFile() const;
    // MPlayer id of the chosen embedded subtitle track; empty when none.
    QString SelectedSubtitleTrack() const;

    // Every field under its own name, plus the derived choices, for scripts and the CLI.
    QJsonObject toJson() const;

    static QString subtitleTypeName(TSubtitleType type);
};

} // namespace brivantor
