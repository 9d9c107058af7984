#include "player/Player.h"

#include "app/ToolLocations.h"
#include "cmdline/CommandLineText.h"
#include "log/AppLog.h"
#include "platform/ConsoleProcess.h"
#include "player/PlayerCommandLine.h"
#include "player/PlayerStatusParser.h"

#include <QFileInfo>

namespace brivantor {

namespace {

using Parser = TPlayerStatusParser;
using Text = TCommandLineText;

const QString kPause = QStringLiteral("pause");
const QString kQuit = QStringLiteral("quit");
// Any other command would end a pause. With "pausing_keep" MPlayer leaves the pause for the
// command and pauses again, which shows the frame a seek lands on but also plays a frame or two;
// "pausing_keep_force" never leaves the pause, for everything that needs no new picture.
const QString kKeepPause = QStringLiteral("pausing_keep ");
const QString kKeepPauseForce = QStringLiteral("pausing_keep_force ");
// What MPlayer prints on standard error when no video output of its chain could be opened; it
// then plays the sound alone and ends as if all went well.
const QString kNoVideoOutput = QStringLiteral("Error opening/initializing the selected video_out");

} // namespace

TPlayer::TPlayer(quintptr displayHandle, const QString& mplayerPath, QObject* parent)
    : QObject(parent), FMPlayer(new TConsoleProcess(this)), FDisplayHandle(displayHandle),
      FMplayerPath(mplayerPath) {
    FMPlayer->setProgram(mplayerPath);
    FMPlayer->setPriority(TProcessPriority::Normal);
    FMPlayer->setCaptureMode(TCaptureMode::StandardOutputOnly);
    connect(FMPlayer, &TConsoleProcess::lineRead, this, &TPlayer::MplayerRead);
    connect(FMPlayer, &TConsoleProcess::finished, this, &TPlayer::MplayerTerminate);
    FKillTimer.setSingleShot(true);
    FKillTimer.setInterval(QuitGraceMs);
    connect(&FKillTimer, &QTimer::timeout, FMPlayer, &TConsoleProcess::kill);
}

// The console process kills a child that still runs when it goes.
TPlayer::~TPlayer() {
    FMPlayer->disconnect(this);
}

bool TPlayer::CanEmbed(const QString& platformName, const QString& videoOutput, QString& message) {
    if (videoOutput == QLatin1String("null") || platformName == QLatin1String("xcb"))
        return true;
    message = QStringLiteral("The preview needs an X11 display: MPlayer cannot draw into a "
                             "window of the \"%1\" platform.")
                  .arg(platformName);
    return false;
}

void TPlayer::setSubtitleSource(const TFileInfoItem* entry, int encoderIndex,
                                bool enableSubtitles) {
    FEntry = entry ? std::optional<TFileInfoItem>(*entry) : std::nullopt;
    FEncoderIndex = encoderIndex;
    FEnableSubtitles = enableSubtitles;
}

bool TPlayer::IsRunning() const {
    return FMPlayer->isRunning();
}

qint64 TPlayer::processId() const {
    return FMPlayer->processId();
}

bool TPlayer::checkStart() {
    const QString& file = FPlayerOptions.FileName;
    if (!TToolLocations::isUsableProgram(FMplayerPath)) {
        FErrorText = QStringLiteral("Cannot find Mplayer.exe!");
        return false;
    }
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile()) {
        FErrorText =
            QStringLiteral("MPlayer could not play \"%1\": the file does not exist.").arg(file);
        return false;
    }
    QStringList paths{file, FPlayerOptions.SubtitleOptions.FontPath};
    if (FEntry)
        paths << FEntry->SelectedSubtitleFile();
    return Text::CanCarryPaths(paths, FErrorText);
}

bool TPlayer::StartPlaying() {
    FErrorText.clear();
    if (IsRunning())
        return true;
    if (!checkStart())
        return false;
    TPlayerLineContext context;
    context.DisplayHandle = FDisplayHandle;
    context.EncoderIndex = FEncoderIndex;
    context.EnableSubtitles = FEnableSubtitles;
    context.Entry = FEntry ? &*FEntry : nullptr;
    context.SubtitleFileExists = FEntry && QFileInfo(FEntry->SelectedSubtitleFile()).isFile();
    FCommandLine = TPlayerCommandLine::Build(FPlayerOptions, context);
    FMPlayer->setCommandLine(FCommandLine);
    FOutput.StartRun();
    FStopRequested = false;
    if (!FMPlayer->run()) {
        FErrorText = FMPlayer->errorString();
        return false;
    }
    setStatus(TPlayerStatus::psPlaying);
    return true;
}

// Once `quit` was sent MPlayer takes no more commands: a pause would otherwise flip the status
// of a player that is ending.
bool TPlayer::sendCommand(const QString& command) {
    if (!IsRunning() || FStopRequested)
        return false;
    if (command == kPause || command == kQuit)
        return FMPlayer->writeLine(command);
    const bool seek = command.startsWith(QLatin1String("seek "));
    return FMPlayer->writeLine((seek ? kKeepPause : kKeepPauseForce) + command);
}

void TPlayer::setStatus(TPlayerStatus status) {
    FPlayerStatus = status;
}

void TPlayer::Pause() {
    if (!sendCommand(kPause))
        return;
    setStatus(FPlayerStatus == TPlayerStatus::psPlaying ? TPlayerStatus::psPaused
                                                        : TPlayerStatus::psPlaying);
}

void TPlayer::Stop() {
    if (!IsRunning())
        return;
    sendCommand(kQuit);
    FStopRequested = true;
    setStatus(TPlayerStatus::psStopped);
    if (!FKillTimer.isActive())
        FKillTimer.start();
}

bool TPlayer::Seek(int position) {
    if (!sendCommand(QStringLiteral("seek %1 2").arg(position)))
        return false;
    // No status line comes while paused; the answer tells where the seek landed.
    if (FPlayerStatus == TPlayerStatus::psPaused)
        QueryProperty(QStringLiteral("time_pos"));
    return true;
}

void TPlayer::SeekBack(int sec) {
    if (sendCommand(QStringLiteral("seek -%1 0").arg(sec)) &&
        FPlayerStatus == TPlayerStatus::psPaused)
        QueryProperty(QStringLiteral("time_pos"));
}

void TPlayer::SeekForward(int sec) {
    if (sendCommand(QStringLiteral("seek +%1 0").arg(sec)) &&
        FPlayerStatus == TPlayerStatus::psPaused)
        QueryProperty(QStringLiteral("time_pos"));
}

bool TPlayer::SetVolume(int volumeLevel) {
    return sendCommand(QStringLiteral("volume %1 2").arg(volumeLevel));
}

// The line sets -volstep 1, so one step moves MPlayer's volume by exactly one.
bool TPlayer::VolumeUp() {
    return sendCommand(QStringLiteral("volume +1 0"));
}

bool TPlayer::VolumeDown() {
    return sendCommand(QStringLiteral("volume -1 0"));
}

bool TPlayer::SubtitleDelayUp(int) {
    return sendCommand(QStringLiteral("sub_delay +0.1 0"));
}

bool TPlayer::SubtitleDelaYDown(int) {
    return sendCommand(QStringLiteral("sub_delay -0.1 0"));
}

// MPlayer's audio_delay is the same quantity as its -delay option and the stored delay, so a
// step up is a positive step.
bool TPlayer::AudioDelayUp(int) {
    return sendCommand(QStringLiteral("audio_delay +0.1 0"));
}

bool TPlayer::AudioDelayDown(int) {
    return sendCommand(QStringLiteral("audio_delay -0.1 0"));
}

bool TPlayer::SetAudioDelay(int count) {
    return sendCommand(QStringLiteral("audio_delay ") + Text::Number(count * 0.5L) +
                       QStringLiteral(" 1"));
}

bool TPlayer::QueryProperty(const QString& name) {
    return sendCommand(QStringLiteral("get_property ") + name);
}

void TPlayer::MplayerRead(const QString& text, bool) {
    const bool played = FOutput.Played();
    switch (FOutput.Read(text)) {
    case TPlayerOutputReader::TLine::Status:
        if (!played && FOutput.Played())
            Q_EMIT playbackStarted();
        break;
    case TPlayerOutputReader::TLine::FontCache:
        setStatus(TPlayerStatus::psFontCache);
        break;
    case TPlayerOutputReader::TLine::Answer:
        FAnswers.insert(FOutput.AnswerName(), FOutput.AnswerValue());
        Q_EMIT answerReceived(FOutput.AnswerName(), FOutput.AnswerValue());
        break;
    default:
        break;
    }
}

QString TPlayer::failureMessage() const {
    const QStringList& errors = FMPlayer->errorOutput();
    const bool noVideoOutput = std::any_of(errors.cbegin(), errors.cend(), [](const QString& line) {
        return line.startsWith(kNoVideoOutput);
    });
    if (FStopRequested || (FOutput.Played() && !noVideoOutput))
        return {};
    QString reason;
    for (auto line = errors.crbegin(); line != errors.crend() && reason.isEmpty(); ++line)
        reason = line->trimmed();
    const QString message =
        QStringLiteral("MPlayer could not play \"%1\"").arg(FPlayerOptions.FileName);
    return reason.isEmpty() ? message + QLatin1Char('.') : message + QStringLiteral(": ") + reason;
}

void TPlayer::MplayerTerminate(int) {
    FKillTimer.stop();
    setStatus(TPlayerStatus::psStopped);
    keepRunOutput();
    const QString message = failureMessage();
    if (!message.isEmpty())
        Q_EMIT playFailed(message);
    Q_EMIT ended();
}

// The console process keeps what a terminal would show, so an hour of status lines is one line
// here, not one per frame.
void TPlayer::keepRunOutput() {
    if (!FKeepMplayerOutput)
        return;
    FConsoleOutput.clear();
    for (const QString& line : FMPlayer->consoleOutput())
        FConsoleOutput.append(Parser::StripTerminalCodes(line));
    FConsoleOutput.append(FMPlayer->errorOutput());
    FConsoleOutput << FCommandLine << QString() << QString();
    TAppLog::instance().appendToPage(TLogPage::MPlayerLogList, FConsoleOutput);
}

} // namespace brivantor
