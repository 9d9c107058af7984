/*
 * Drives one preview window. Open picks a source-list row and keeps the settings by pointer, so
 * they must outlive playback. PlayBtnClick builds the options through TPlayerOptionsFactory and
 * starts or pauses TPlayer, and a timer polls the player's status to move the position and notice
 * the end. Subtitle and audio delays are tuned live in the player and tracked here. They reach the
 * entry only through SaveDelays, called by ResetDelays or when Close asks. The volume is read from
 * the settings file on construction and written back on Close; each change emits updated.
 */
#include "player/PreviewSession.h"

#include "app/TimeHelpers.h"
#include "app/ToolLocations.h"
#include "cmdline/CommandLineText.h"
#include "platform/MediaInfoLibrary.h"
#include "platform/UserPrompt.h"
#include "player/PlayerOptionsFactory.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsFile.h"
#include "sources/SourceList.h"

#include <QFileInfo>
#include <cmath>

namespace brivantor {

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kPlayerKey = QStringLiteral("Player");

// Delays move in tenths; keeping them on that grid makes "0.3" stay 0.3 after three steps.
double tenths(double value) {
    return std::round(value * 10.0) / 10.0;
}

// The tolerance keeps a value that differs only by floating rounding from counting as changed.
bool sameDelay(long double stored, double tuned) {
    return std::abs(static_cast<double>(stored) - tuned) < 1e-9;
}

} // namespace

TPreviewSession::TPreviewSession(TSourceList& list, TUserPrompt& prompt, const QString& mplayerPath,
                                 const QString& settingsFile, QObject* parent)
    : QObject(parent), FList(list), FPrompt(prompt), FPlayer(0, mplayerPath),
      FMplayerPath(mplayerPath), FSettingsFile(settingsFile) {
    FPositionTimer.setInterval(TickMs);
    connect(&FPositionTimer, &QTimer::timeout, this, &TPreviewSession::PositionTimerTimer);
    connect(&FPlayer, &TPlayer::playFailed, this, [this](const QString& message) {
        FPrompt.message(QStringLiteral("Error"), message, TMessageIcon::Error);
    });
    // The end of playback runs the same handler as a timer tick, so the stopped state is handled
    // at once rather than at the next tick.
    connect(&FPlayer, &TPlayer::ended, this, &TPreviewSession::PositionTimerTimer);
    // setVolume clamps the stored value to 0..MaxVolume, so an out-of-range number in the file
    // cannot reach the player.
    setVolume(TSettingsFile(FSettingsFile).readInteger(kOptions, kPlayerKey, DefaultVolume));
}

// Maps a click at x on a gauge that is width pixels wide to 0..maximum, rounded. For example, x
// 150 on width 600 with maximum 3600 gives 900. A width of zero or less gives 0, and a click
// outside the gauge is clamped.
int TPreviewSession::GaugeValueAt(int x, int width, int maximum) {
    if (width <= 0)
        return 0;
    return qBound(0, static_cast<int>(std::lround(double(x) * maximum / width)), maximum);
}

// Without the MediaInfo library or an existing file, the file is taken to have video, so full
// screen stays allowed.
bool TPreviewSession::HasVideo(const QString& filePath) {
    const TMediaInfoLibrary& library = TMediaInfoLibrary::instance();
    if (!library.isLoaded() || !QFileInfo::exists(filePath))
        return true;
    return library.streamCount(filePath, TMediaInfoStream::Video) > 0;
}

bool TPreviewSession::Open(int row, const ConversionSettings& settings,
                           const ProgramSettings& program) {
    if (!TToolLocations::isUsableProgram(FMplayerPath)) {
        FPrompt.message(QStringLiteral("Error"), QStringLiteral("Cannot find Mplayer.exe!"),
                        TMessageIcon::Error);
        return false;
    }
    const TFileInfoItem* entry = FList.item(row);
    if (!entry)
        return false;
    // The row is kept rather than the entry; each later use looks it up again and does nothing
    // when it is gone.
    FVideoIndex = row;
    FVideoName = entry->FilePath;
    FAudioOnly = !HasVideo(entry->FilePath);
    FAudioStream = entry->SelectedMEncoderAudio();
    FDuration = entry->ConstDuration;
    FPosition = 0;
    FSettings = &settings;
    FProgram = &program;
    Show();
    return true;
}

void TPreviewSession::Show() {
    loadDelays();
    Q_EMIT updated();
}

void TPreviewSession::loadDelays() {
    if (const TFileInfoItem* entry = FList.item(FVideoIndex)) {
        FSubDelayValue = static_cast<double>(entry->SubtitleDelay);
        FAudioDelayValue = static_cast<double>(entry->AudioDelay);
    }
}

void TPreviewSession::PlayBtnClick() {
    // Any state other than stopped, font cache included, goes to Pause rather than starting a
    // second run.
    if (FPlayer.MplayerStatus() != TPlayerStatus::psStopped) {
        FPlayer.Pause();
        Q_EMIT updated();
        return;
    }
    const TFileInfoItem* entry = FList.item(FVideoIndex);
    if (!entry || !FSettings || !FProgram)
        return;
    // Options are rebuilt on every start, so settings changed since Open apply to the next run.
    // The entry's stored delays, not the tuned ones, go into the line.
    FPlayer.setOptions(TPlayerOptionsFactory::ForPreview(*entry, FVideoIndex, *FSettings, *FProgram,
                                                         FVolume, FAudioStream));
    FPlayer.setSubtitleSource(entry, FSettings->EncoderIndex, FSettings->EnableSubtitles);
    FPlayer.setKeepMplayerOutput(true);
    if (!FPlayer.StartPlaying()) {
        FPrompt.message(QStringLiteral("Error"), FPlayer.errorText(), TMessageIcon::Error);
        return;
    }
    FPositionTimer.start();
    Q_EMIT updated();
}

void TPreviewSession::PositionTimerTimer() {
    switch (FPlayer.MplayerStatus()) {
    case TPlayerStatus::psPlaying:
    case TPlayerStatus::psPaused:
        FPosition = FPlayer.MplayerProgress();
        Q_EMIT updated();
        break;
    // Back to the stored delays, since the next run starts from the entry's values again.
    case TPlayerStatus::psStopped:
        FPositionTimer.stop();
        FPosition = 0;
        loadDelays();
        Q_EMIT updated();
        Q_EMIT stopped();
        break;
    // Nothing to show while the font cache is built; the timer keeps polling.
    case TPlayerStatus::psFontCache:
        break;
    }
}

void TPreviewSession::Stop() {
    FPlayer.Stop();
    // Runs the tick at once, so if the player now reports stopped, the reset and the stopped
    // signal follow without waiting.
    PositionTimerTimer();
}

void TPreviewSession::SubtitleDelayUp() {
    // The shown value moves only when the player took the step, so what is shown stays in line
    // with the player.
    if (FPlayer.SubtitleDelayUp(1)) {
        FSubDelayValue = tenths(FSubDelayValue + TPlayer::DelayStep);
        Q_EMIT updated();
    }
}

void TPreviewSession::SubtitleDelayDown() {
    if (FPlayer.SubtitleDelaYDown(1)) {
        FSubDelayValue = tenths(FSubDelayValue - TPlayer::DelayStep);
        Q_EMIT updated();
    }
}

void TPreviewSession::AudioDelayUp() {
    if (FPlayer.AudioDelayUp(1)) {
        FAudioDelayValue = tenths(FAudioDelayValue + TPlayer::DelayStep);
        Q_EMIT updated();
    }
}

void TPreviewSession::AudioDelayDown() {
    if (FPlayer.AudioDelayDown(1)) {
        FAudioDelayValue = tenths(FAudioDelayValue - TPlayer::DelayStep);
        Q_EMIT updated();
    }
}

void TPreviewSession::SaveDelays() {
    // Writes the tuned values into the entry and notifies the list, so the next encode and the
    // next preview start use them.
    if (TFileInfoItem* entry = FList.item(FVideoIndex)) {
        entry->SubtitleDelay = FSubDelayValue;
        entry->AudioDelay = FAudioDelayValue;
        FList.ItemChanged(FVideoIndex);
    }
}

void TPreviewSession::ResetDelays() {
    FSubDelayValue = 0;
    FAudioDelayValue = 0;
    SaveDelays();
    Q_EMIT updated();
}

void TPreviewSession::SeekAt(int x, int width) {
    // Seeks only when the target differs from the shown position and the player accepts it.
    const int target = GaugeValueAt(x, width, FDuration);
    if (target != FPosition && FPlayer.Seek(target)) {
        FPosition = target;
        Q_EMIT updated();
    }
}

void TPreviewSession::SetVolumeAt(int x, int width) {
    const int target = GaugeValueAt(x, width, MaxVolume);
    if (target != FVolume && FPlayer.SetVolume(target)) {
        FVolume = target;
        Q_EMIT updated();
    }
}

void TPreviewSession::VolumeUp() {
    // FVolume moves by one per accepted step and stays within 0..MaxVolume.
    if (FVolume < MaxVolume && FPlayer.VolumeUp()) {
        ++FVolume;
        Q_EMIT updated();
    }
}

void TPreviewSession::VolumeDown() {
    if (FVolume > 0 && FPlayer.VolumeDown()) {
        --FVolume;
        Q_EMIT updated();
    }
}

void TPreviewSession::setVolume(int volume) {
    FVolume = qBound(0, volume, MaxVolume);
}

// The list shows what is stored: a delay that was not saved is not what the next encode uses,
// so the list does not show it.
void TPreviewSession::Close() {
    // The volume is saved before anything else, whatever happens to the delays.
    TSettingsFile file(FSettingsFile);
    file.writeInteger(kOptions, kPlayerKey, FVolume);
    file.save();
    FPlayer.Stop();
    FPositionTimer.stop();
    FPosition = 0;
    const TFileInfoItem* entry = FList.item(FVideoIndex);
    // Asks only when a tuned delay differs from the stored one; declining leaves the entry as it
    // was.
    if (entry && (!sameDelay(entry->SubtitleDelay, FSubDelayValue) ||
                  !sameDelay(entry->AudioDelay, FAudioDelayValue))) {
        if (FPrompt.question(QStringLiteral("Confirm"),
                             QStringLiteral("Delay values for this video has been changed. "
                                            "Would you like to save it?")))
            SaveDelays();
    }
    // The list is notified in every case so it redraws from the stored values.
    if (entry)
        FList.ItemChanged(FVideoIndex);
    Q_EMIT updated();
}

QString TPreviewSession::delaysText() const {
    return TCommandLineText::Number(FSubDelayValue) + QLatin1Char('/') +
           TCommandLineText::Number(FAudioDelayValue);
}

QString TPreviewSession::positionText() const {
    // A stopped player shows zero for both position and length.
    if (FPlayer.MplayerStatus() == TPlayerStatus::psStopped)
        return QStringLiteral("00:00:00/00:00:00");
    return IntegerToTime(FPosition) + QLatin1Char('/') + IntegerToTime(FDuration);
}

QString TPreviewSession::caption() const {
    if (FPlayer.MplayerStatus() == TPlayerStatus::psFontCache)
        return QStringLiteral("MPlayer is creating font chache please wait...");
    return QStringLiteral("Preview [") + QFileInfo(FVideoName).fileName() + QLatin1Char(']');
}

bool TPreviewSession::canGoFullScreen() const {
    // Audio-only files and a stopped player cannot go full screen.
    return !FAudioOnly && FPlayer.MplayerStatus() != TPlayerStatus::psStopped;
}

} // namespace brivantor
