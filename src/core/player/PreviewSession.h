#pragma once

#include "player/Player.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace brivantor {

class TSourceList;
class TUserPrompt;
struct ConversionSettings;
struct ProgramSettings;

// Everything the preview window does besides drawing: which entry it plays, the delays being
// tuned, the volume, the position gauge's numbers and the closing question. The window shows
// `updated()` states and forwards clicks and keys here.
class TPreviewSession : public QObject {
    Q_OBJECT
public:
    static constexpr int TickMs = 500;
    static constexpr int DefaultVolume = 20;
    static constexpr int MaxVolume = 100;

    // The volume is kept in `settingsFile` (section Options, key Player) across starts.
    TPreviewSession(TSourceList& list, TUserPrompt& prompt, const QString& mplayerPath,
                    const QString& settingsFile, QObject* parent = nullptr);

    // Opening for a row of the source list. False, after telling the user, when MPlayer is
    // missing or the row does not exist.
    bool Open(int row, const ConversionSettings& settings, const ProgramSettings& program);
    // The file has a video stream by MediaInfo's count; without MediaInfo, or for a file that
    // does not exist, it counts as video.
    static bool HasVideo(const QString& filePath);
    // The window is shown: the tuned delays start from the entry's.
    void Show();
    // The play button: pause/resume while MPlayer runs, else a new start.
    void PlayBtnClick();
    void Stop();
    // Closing: stops MPlayer, asks about unsaved delays and tells the list to show them.
    void Close();

    void SubtitleDelayUp();
    void SubtitleDelayDown();
    void AudioDelayUp();
    void AudioDelayDown();
    void SaveDelays();
    void ResetDelays();

    // A click at `x` on a gauge `width` pixels wide.
    void SeekAt(int x, int width);
    void SetVolumeAt(int x, int width);
    void SeekBack() { FPlayer.SeekBack(SeekStep); }
    void SeekForward() { FPlayer.SeekForward(SeekStep); }
    void VolumeUp();
    void VolumeDown();

    TPlayer& player() { return FPlayer; }
    const TPlayer& player() const { return FPlayer; }
    int videoIndex() const { return FVideoIndex; }
    QString videoName() const { return FVideoName; }
    bool audioOnly() const { return FAudioOnly; }
    int duration() const { return FDuration; }
    int position() const { return FPosition; }
    int volume() const { return FVolume; }
    void setVolume(int volume);
    double subDelayValue() const { return FSubDelayValue; }
    double audioDelayValue() const { return FAudioDelayValue; }
    // "subtitle delay/audio delay".
    QString delaysText() const;
    // "00:01:05/00:03:20".
    QString positionText() const;
    QString caption() const;
    bool canGoFullScreen() const;

    // `p` of a click at `x` on a gauge of `width` pixels that spans 0..`maximum`.
    static int GaugeValueAt(int x, int width, int maximum);

Q_SIGNALS:
    // The numbers changed (every tick while MPlayer runs, after every accepted command).
    void updated();
    // MPlayer ended or was stopped: the window leaves full screen, repaints and shrinks.
    void stopped();

private:
    static constexpr int SeekStep = 10;

    void PositionTimerTimer();
    void loadDelays();

    TSourceList& FList;
    TUserPrompt& FPrompt;
    TPlayer FPlayer;
    QTimer FPositionTimer;
    int FVideoIndex = -1;
    QString FVideoName;
    bool FAudioOnly = false;
    QString FAudioStream;
    QString FMplayerPath;
    QString FSettingsFile;
    int FDuration = 0;
    int FPosition = 0;
    int FVolume = DefaultVolume;
    double FSubDelayValue = 0;
    double FAudioDelayValue = 0;
    const ConversionSettings* FSettings = nullptr;
    const ProgramSettings* FProgram = nullptr;
};

} // namespace brivantor
