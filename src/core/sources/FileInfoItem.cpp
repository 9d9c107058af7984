/*
 * Turns a source's chosen audio and subtitle positions into the ids, extension and file name the
 * command lines use, and writes the whole item as JSON. Each Selected accessor reads its list at
 * the stored position and falls back to a fixed default when that position lies outside the list.
 * This means an unset -1, or a list shorter than the position, never indexes out of range.
 * `toJson` writes every field plus these five derived values, computed at the moment of the call.
 */
#include "sources/FileInfoItem.h"

#include <QJsonArray>

namespace brivantor {

namespace {

// True only for a valid position in a list of `count` entries; the unset value -1 and any position
// at or past the end both give false.
bool inRange(int index, qsizetype count) {
    return index >= 0 && index < count;
}

QJsonArray toJsonArray(const QStringList& texts) {
    return QJsonArray::fromStringList(texts);
}

// QJsonArray has no direct builder from a list of ints, so each number is appended in order.
QJsonArray toJsonArray(const QList<int>& numbers) {
    QJsonArray array;
    for (const int number : numbers)
        array.append(number);
    return array;
}

// An invalid (unset) date becomes empty text rather than an invalid-date string; a valid one keeps
// its milliseconds.
QString dateText(const QDateTime& date) {
    return date.isValid() ? date.toString(Qt::ISODateWithMs) : QString();
}

} // namespace

// For example, AudioIndex 2 with AudioIDs {1, 3} is out of range and yields "1", as does
// AudioIndex -1.
QString TFileInfoItem::SelectedAudio() const {
    return inRange(AudioIndex, AudioIDs.size()) ? QString::number(AudioIDs.at(AudioIndex))
                                                : QStringLiteral("1");
}

// Uses the same AudioIndex as SelectedAudio, so AudioIDs, AudioMencoderIDs and AudioExtensions
// must stay parallel, entry for entry, for one choice to mean one track.
QString TFileInfoItem::SelectedMEncoderAudio() const {
    return inRange(AudioIndex, AudioMencoderIDs.size())
               ? QString::number(AudioMencoderIDs.at(AudioIndex))
               : QStringLiteral("1");
}

QString TFileInfoItem::SelectedAudioExt() const {
    return inRange(AudioIndex, AudioExtensions.size()) ? AudioExtensions.at(AudioIndex)
                                                       : QStringLiteral(".wav");
}

QString TFileInfoItem::SelectedSubtitleFile() const {
    return inRange(SubtitleIndex, SubtitleFiles.size()) ? SubtitleFiles.at(SubtitleIndex)
                                                        : QString();
}

// SubtitleTrackIndex picks a position; the value returned is the id stored at that position in
// SubtitleTrackIndexes, not the position itself.
QString TFileInfoItem::SelectedSubtitleTrack() const {
    return inRange(SubtitleTrackIndex, SubtitleTrackIndexes.size())
               ? QString::number(SubtitleTrackIndexes.at(SubtitleTrackIndex))
               : QString();
}

QString TFileInfoItem::subtitleTypeName(TSubtitleType type) {
    return type == TSubtitleType::subfile ? QStringLiteral("subfile") : QStringLiteral("embedded");
}

// Dates go into a nested object. The long double delays are narrowed to double, the only floating
// type a JSON value holds.
QJsonObject TFileInfoItem::toJson() const {
    QJsonObject dates;
    dates.insert(QStringLiteral("CreateDate"), dateText(FileDate.CreateDate));
    dates.insert(QStringLiteral("ModifiedDate"), dateText(FileDate.ModifiedDate));
    return QJsonObject{
        {QStringLiteral("FFMmpegVideoID"), FFMmpegVideoID},
        {QStringLiteral("MEncoderVideoID"), MEncoderVideoID},
        {QStringLiteral("SubtitleFiles"), toJsonArray(SubtitleFiles)},
        {QStringLiteral("SubtitleIndex"), SubtitleIndex},
        {QStringLiteral("SubtitleDelay"), static_cast<double>(SubtitleDelay)},
        {QStringLiteral("SubtitleTracks"), toJsonArray(SubtitleTracks)},
        {QStringLiteral("SubtitleTrackIndex"), SubtitleTrackIndex},
        {QStringLiteral("SubtitleTrackIndexes"), toJsonArray(SubtitleTrackIndexes)},
        {QStringLiteral("SelectedSubtitleType"), subtitleTypeName(SelectedSubtitleType)},
        {QStringLiteral("AudioTracks"), toJsonArray(AudioTracks)},
        {QStringLiteral("AudioIndex"), AudioIndex},
        {QStringLiteral("AudioIDs"), toJsonArray(AudioIDs)},
        {QStringLiteral("AudioMencoderIDs"), toJsonArray(AudioMencoderIDs)},
        {QStringLiteral("AudioExtensions"), toJsonArray(AudioExtensions)},
        {QStringLiteral("AudioDelay"), static_cast<double>(AudioDelay)},
        {QStringLiteral("StartPosition"), StartPosition},
        {QStringLiteral("EndPosition"), EndPosition},
        {QStringLiteral("ConstDuration"), ConstDuration},
        {QStringLiteral("FilePath"), FilePath},
        {QStringLiteral("FileDate"), dates},
        {QStringLiteral("VideoPixelFormat"), VideoPixelFormat},
        {QStringLiteral("InputFormat"), InputFormat},
        {QStringLiteral("VideoAspect"), VideoAspect},
        {QStringLiteral("SelectedAudio"), SelectedAudio()},
        {QStringLiteral("SelectedMEncoderAudio"), SelectedMEncoderAudio()},
        {QStringLiteral("SelectedAudioExt"), SelectedAudioExt()},
        {QStringLiteral("SelectedSubtitleFile"), SelectedSubtitleFile()},
        {QStringLiteral("SelectedSubtitleTrack"), SelectedSubtitleTrack()},
    };
}

} // namespace brivantor
