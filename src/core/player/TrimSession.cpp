/*
 * Backs the trim editor. Open copies a source-list entry's stored start, end and duration into the
 * session. The window's clicks then move start and end only through setStart and setEnd, which
 * keep 0 <= start < end <= duration, and SaveChanges writes the pair back into the entry and the
 * list's duration text. PlayBtnClick builds MPlayer's options from that entry and from the
 * settings Open stored, so Open must come first. While MPlayer runs, a timer copies its progress
 * into FPosition on every tick, and each accepted change emits updated() for the window to redraw.
 */
#include "player/TrimSession.h"

#include "app/TimeHelpers.h"
#include "platform/UserPrompt.h"
#include "player/PlayerOptionsFactory.h"
#include "player/PreviewSession.h"
#include "settings/ConversionSettings.h"
#include "sources/SourceList.h"

namespace brivantor {

TTrimSession::TTrimSession(TSourceList& list, TUserPrompt& prompt, const QString& mplayerPath,
                           QObject* parent)
    : QObject(parent), FList(list), FPrompt(prompt), FPlayer(0, mplayerPath),
      FMplayerPath(mplayerPath) {
    FPositionTimer.setInterval(TickMs);
    connect(&FPositionTimer, &QTimer::timeout, this, &TTrimSession::PositionTimerTimer);
    // A failed start reported by the player reaches the user as an error box, the same way a
    // refused StartPlaying does below.
    connect(&FPlayer, &TPlayer::playFailed, this, [this](const QString& message) {
        FPrompt.message(QStringLiteral("Error"), message, TMessageIcon::Error);
    });
    // The end of playback runs the tick at once, so the stopped state and the zeroed position show
    // without waiting up to TickMs for the next timeout.
    connect(&FPlayer, &TPlayer::ended, this, &TTrimSession::PositionTimerTimer);
}

bool TTrimSession::Open(int row, const ConversionSettings& settings,
                        const ProgramSettings& program) {
    const TFileInfoItem* entry = FList.item(row);
    if (!entry)
        return false;
    // An entry whose stored range is empty or reversed, e.g. start 30 and end 30, cannot be
    // edited, because no setStart or setEnd call could ever restore the invariant from it.
    if (entry->StartPosition >= entry->EndPosition) {
        FPrompt.message(QStringLiteral("Error"), QStringLiteral("Invalid range values!"),
                        TMessageIcon::Error);
        return false;
    }
    FVideoIndex = row;
    FStartValue = entry->StartPosition;
    FEndValue = entry->EndPosition;
    FDuration = entry->ConstDuration;
    // The playhead starts at the range start, so SetStartHere before any playback keeps the stored
    // start.
    FPosition = FStartValue;
    // Only the addresses are kept: both objects must stay alive as long as PlayBtnClick may be
    // called.
    FSettings = &settings;
    FProgram = &program;
    Q_EMIT updated();
    return true;
}

// MPlayer plays the stored range, not the one being edited.
void TTrimSession::PlayBtnClick() {
    // Any state other than stopped, including the font-cache wait, goes to Pause and never starts
    // a second MPlayer.
    if (FPlayer.MplayerStatus() != TPlayerStatus::psStopped) {
        FPlayer.Pause();
        Q_EMIT updated();
        return;
    }
    const TFileInfoItem* entry = FList.item(FVideoIndex);
    // Without a successful Open, or after the row has left the list, the button does nothing.
    if (!entry || !FSettings || !FProgram)
        return;
    FPlayer.setOptions(
        TPlayerOptionsFactory::ForTrim(*entry, FVideoIndex, *FSettings, *FProgram, FVolume));
    FPlayer.setSubtitleSource(entry, FSettings->EncoderIndex, FSettings->EnableSubtitles);
    FPlayer.setKeepMplayerOutput(true);
    if (!FPlayer.StartPlaying()) {
        FPrompt.message(QStringLiteral("Error"), FPlayer.errorText(), TMessageIcon::Error);
        return;
    }
    FPositionTimer.start();
    Q_EMIT updated();
}

void TTrimSession::PositionTimerTimer() {
    // Once MPlayer has stopped, polling ends and the position falls back to 0, which positionText
    // shows as all zeros.
    if (FPlayer.MplayerStatus() == TPlayerStatus::psStopped) {
        FPositionTimer.stop();
        FPosition = 0;
    } else if (FPlayer.MplayerStatus() != TPlayerStatus::psFontCache) {
        FPosition = FPlayer.MplayerProgress();
    }
    Q_EMIT updated();
}

QString TTrimSession::positionText() const {
    // Stopped at 0 shows the duration as zero as well; any other position shows position and
    // duration.
    if (FPlayer.MplayerStatus() == TPlayerStatus::psStopped && FPosition == 0)
        return QStringLiteral("00:00:00/00:00:00");
    return IntegerToTime(FPosition) + QLatin1Char('/') + IntegerToTime(FDuration);
}

bool TTrimSession::setStart(int value) {
    // With end 120, a start of 119 is accepted, while 120 and -1 are refused and nothing changes
    // or is emitted.
    if (value < 0 || value >= FEndValue)
        return false;
    FStartValue = value;
    Q_EMIT updated();
    return true;
}

bool TTrimSession::setEnd(int value) {
    // With start 10 and duration 300, any end from 11 to 300 is accepted.
    if (value <= FStartValue || value > FDuration)
        return false;
    FEndValue = value;
    Q_EMIT updated();
    return true;
}

bool TTrimSession::SetStartHere() {
    // The position is the one read at the last tick or the last accepted seek, so it can lag
    // playback by up to TickMs.
    return setStart(FPosition);
}

bool TTrimSession::SetEndHere() {
    return setEnd(FPosition);
}

bool TTrimSession::StartMinus() {
    // At start 0 this asks for -1, which setStart refuses, so the button reports false.
    return setStart(FStartValue - 1);
}

bool TTrimSession::StartPlus() {
    return setStart(FStartValue + 1);
}

bool TTrimSession::EndMinus() {
    return setEnd(FEndValue - 1);
}

bool TTrimSession::EndPlus() {
    return setEnd(FEndValue + 1);
}

bool TTrimSession::StartAt(int x, int width) {
    // The click is scaled onto 0..duration, then goes through the same bounds check as the other
    // setters.
    return setStart(TPreviewSession::GaugeValueAt(x, width, FDuration));
}

bool TTrimSession::EndAt(int x, int width) {
    return setEnd(TPreviewSession::GaugeValueAt(x, width, FDuration));
}

void TTrimSession::ResetChanges() {
    // Covers the whole file again; the entry keeps its stored range until SaveChanges.
    FStartValue = 0;
    FEndValue = FDuration;
    Q_EMIT updated();
}

void TTrimSession::SaveChanges() {
    if (TFileInfoItem* entry = FList.item(FVideoIndex)) {
        entry->StartPosition = FStartValue;
        entry->EndPosition = FEndValue;
        // The column shows the range's length, e.g. 30..90 gives the time text of 60.
        FList.SetDurationText(FVideoIndex, IntegerToTime(FEndValue - FStartValue));
    }
}

void TTrimSession::SeekAt(int x, int width) {
    const int target = TPreviewSession::GaugeValueAt(x, width, FDuration);
    // FPosition moves at once only when the player accepts the seek, so the gauge does not wait
    // for the next tick.
    if (target != FPosition && FPlayer.Seek(target)) {
        FPosition = target;
        Q_EMIT updated();
    }
}

void TTrimSession::step(bool forward) {
    // The state is read before seeking, so Pause is called only when playback was running before
    // the step.
    const bool wasPlaying = playing();
    if (forward)
        FPlayer.SeekForward(1);
    else
        FPlayer.SeekBack(1);
    if (wasPlaying)
        FPlayer.Pause();
    Q_EMIT updated();
}

void TTrimSession::StepBack() {
    step(false);
}

void TTrimSession::StepForward() {
    step(true);
}

void TTrimSession::SetVolumeAt(int x, int width) {
    const int target = TPreviewSession::GaugeValueAt(x, width, MaxVolume);
    // FVolume follows the player only when it accepts the new level, so the two cannot drift
    // apart.
    if (target != FVolume && FPlayer.SetVolume(target)) {
        FVolume = target;
        Q_EMIT updated();
    }
}

void TTrimSession::VolumeUp() {
    // The bounds 0..MaxVolume are kept by counting here, one step per accepted command.
    if (FVolume < MaxVolume && FPlayer.VolumeUp()) {
        ++FVolume;
        Q_EMIT updated();
    }
}

void TTrimSession::VolumeDown() {
    if (FVolume > 0 && FPlayer.VolumeDown()) {
        --FVolume;
        Q_EMIT updated();
    }
}

// The "Duration" column follows the entry, which the list reads: a range that was not saved is
// not what the next encode uses.
void TTrimSession::Close() {
    // Playback and polling end before the question, so nothing plays or redraws while it is open.
    FPlayer.Stop();
    FPositionTimer.stop();
    const TFileInfoItem* entry = FList.item(FVideoIndex);
    if (!entry)
        return;
    if (FStartValue != entry->StartPosition || FEndValue != entry->EndPosition) {
        if (FPrompt.question(QStringLiteral("Confirm"),
                             QStringLiteral("Values changed. Would you like to save them?")))
            SaveChanges();
    }
    // The column is set from the entry, not from the edited range, so a declined save shows the
    // stored length.
    FList.SetDurationText(FVideoIndex, IntegerToTime(entry->EndPosition - entry->StartPosition));
}

} // namespace brivantor
