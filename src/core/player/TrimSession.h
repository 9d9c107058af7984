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

// Everything the trim editor does besides drawing: the range being edited with its invariant
// 0 <= start < end <= duration, the player that shows the file, saving into the source-list
// entry and the closing question. The window shows `updated()` states and forwards clicks.
class TTrimSession : public QObject {
    Q_OBJECT
public:
    static constexpr int TickMs = 500;
    static constexpr int DefaultVolume = 20;
    static constexpr int MaxVolume = 100;

    TTrimSession(TSourceList& list, TUserPrompt& prompt, const QString& mplayerPath,
                 QObject* parent = nullptr);

    // Opening for a row: false, after "Invalid range values!", when the entry's start is not
    // before its end; false without a word when the row does not exist.
    bool Open(int row, const ConversionSettings& settings, const ProgramSettings& program);
    void PlayBtnClick();
    // Closing: stops MPlayer and asks about an unsaved range.
    void Close();

    bool SetStartHere();
    bool SetEndHere();
    bool StartMinus();
    bool StartPlus();
    bool EndMinus();
    bool EndPlus();
    bool StartAt(int x, int width);
    bool EndAt(int x, int width);
    void ResetChanges();
    void SaveChanges();

    void SeekAt(int x, int width);
    // The step buttons: one second back or forward, then pause when it was playing.
    void StepBack();
    void StepForward();
    void SetVolumeAt(int x, int width);
    void VolumeUp();
    void VolumeDown();

    TPlayer& player() { return FPlayer; }
    const TPlayer& player() const { return FPlayer; }
    int startValue() const { return FStartValue; }
    int endValue() const { return FEndValue; }
    int duration() const { return FDuration; }
    int position() const { return FPosition; }
    int volume() const { return FVolume; }
    bool playing() const { return FPlayer.MplayerStatus() == TPlayerStatus::psPlaying; }
    QString positionText() const;

Q_SIGNALS:
    void updated();

private:
    void PositionTimerTimer();
    bool setStart(int value);
    bool setEnd(int value);
    void step(bool forward);

    TSourceList& FList;
    TUserPrompt& FPrompt;
    TPlayer FPlayer;
    QTimer FPositionTimer;
    QString FMplayerPath;
    int FVideoIndex = -1;
    int FStartValue = 0;
    int FEndValue = 0;
    int FDuration = 0;
    int FPosition = 0;
    int FVolume = DefaultVolume;
    const ConversionSettings* FSettings = nullptr;
    const ProgramSettings* FProgram = nullptr;
};

} // namespace brivantor
