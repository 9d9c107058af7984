#pragma once

#include "player/PlayerOptions.h"
#include "player/PlayerOutputReader.h"
#include "player/PlayerStatus.h"
#include "sources/FileInfoItem.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

namespace brivantor {

class TConsoleProcess;

// Plays one file in MPlayer's slave mode, drawing into a native window it is given, through the
// console process that runs every tool. Commands go to MPlayer's standard input; the position is
// read from the status lines on its standard output.
//
// Guarantees: a command other than "pause" and "quit" never ends a pause (it is sent with
// "pausing_keep" or "pausing_keep_force"); a delay or volume step moves MPlayer exactly as far and
// in the same direction as the value the caller keeps; `Stop` ends MPlayer within `QuitGraceMs`
// even when it no longer reads its input; a file that cannot be played is refused before start or
// reported once by `playFailed` when MPlayer ends without having played; each run's output
// (standard output as a terminal shows it, standard error, then the argument line) is added to the
// MPlayer log once, when the run ends.
class TPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int QuitGraceMs = 2000;
    static constexpr double DelayStep = 0.1;

    TPlayer(quintptr displayHandle, const QString& mplayerPath, QObject* parent = nullptr);
    ~TPlayer() override;

    // True when MPlayer can draw into windows of the given Qt platform with the given video
    // output chain; otherwise false with the message to show. Only X11 windows (the "xcb"
    // platform) are real windows MPlayer can draw into.
    static bool CanEmbed(const QString& platformName, const QString& videoOutput, QString& message);

    const TPlayerOptions& Options() const { return FPlayerOptions; }
    void setOptions(const TPlayerOptions& options) { FPlayerOptions = options; }
    // The source-list entry at the options' `FileIndex` (copied) and the converter choices that
    // decide which subtitles are drawn.
    void setSubtitleSource(const TFileInfoItem* entry, int encoderIndex, bool enableSubtitles);
    bool KeepMplayerOutput() const { return FKeepMplayerOutput; }
    void setKeepMplayerOutput(bool keep) { FKeepMplayerOutput = keep; }
    void setDisplayHandle(quintptr handle) { FDisplayHandle = handle; }

    TPlayerStatus MplayerStatus() const { return FPlayerStatus; }
    int MplayerProgress() const { return FOutput.Progress(); }
    // The lines the last finished run added to the MPlayer log.
    const QStringList& MplayerConsoleOutput() const { return FConsoleOutput; }
    // The last status text, "N/A" after an empty one.
    QString MplayerOutput() const { return FOutput.LastOutput(); }
    // The argument line of the last start.
    QString GetCommandLine() const { return FCommandLine; }
    // Why the last `StartPlaying` started nothing.
    QString errorText() const { return FErrorText; }
    bool IsRunning() const;
    qint64 processId() const;
    // The last answer MPlayer gave to `QueryProperty(name)`; empty before any.
    QString Answer(const QString& name) const { return FAnswers.value(name); }

    // Starts MPlayer with `Options()`. Does nothing and returns true while MPlayer runs. Returns
    // false, with `errorText()`, when MPlayer is missing, the file does not exist or a path
    // cannot be carried on a line.
    bool StartPlaying();
    void Pause();
    void Stop();
    void SeekBack(int sec);
    void SeekForward(int sec);
    bool SetVolume(int volumeLevel);
    bool Seek(int position);
    bool VolumeUp();
    bool VolumeDown();
    // Delay steps of `DelayStep` seconds; the count is not used. "Up" makes the delay larger.
    bool SubtitleDelayUp(int count = 1);
    bool SubtitleDelaYDown(int count = 1);
    bool AudioDelayUp(int count = 1);
    bool AudioDelayDown(int count = 1);
    bool SetAudioDelay(int count);
    // Asks MPlayer for a property; the answer arrives by `answerReceived`.
    bool QueryProperty(const QString& name);

Q_SIGNALS:
    // MPlayer ended without playing anything; the message says so.
    void playFailed(const QString& message);
    void answerReceived(const QString& name, const QString& value);
    // MPlayer printed its first status line of the run: it is playing and takes commands.
    void playbackStarted();
    // MPlayer ended (after any `playFailed`).
    void ended();

private:
    bool checkStart();
    bool sendCommand(const QString& command);
    void setStatus(TPlayerStatus status);
    void MplayerRead(const QString& text, bool startsNewLine);
    void MplayerTerminate(int exitCode);
    void keepRunOutput();
    QString failureMessage() const;

    TConsoleProcess* FMPlayer = nullptr;
    QTimer FKillTimer;
    TPlayerOptions FPlayerOptions;
    std::optional<TFileInfoItem> FEntry;
    int FEncoderIndex = 0;
    bool FEnableSubtitles = false;
    quintptr FDisplayHandle = 0;
    QString FMplayerPath;
    TPlayerStatus FPlayerStatus = TPlayerStatus::psStopped;
    bool FKeepMplayerOutput = false;
    // Position, status text and whether the run played.
    TPlayerOutputReader FOutput;
    QStringList FConsoleOutput;
    QString FCommandLine;
    QString FErrorText;
    QHash<QString, QString> FAnswers;
    bool FStopRequested = false;
};

} // namespace brivantor
