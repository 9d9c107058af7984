/*
 * Probes the given files the way the converter's source list does and prints what each accepted
 * source holds. It first checks that FFmpeg and MPlayer can be found, then loads MediaInfo. Next
 * it hands the paths to the session's source list and prints that list as text or as JSON. Success
 * depends only on whether any source was accepted.
 */
#include "ProbeCommand.h"

#include "CliOutput.h"
#include "CommandOptions.h"
#include "CommandSession.h"
#include "ExitCode.h"
#include "app/AppCore.h"
#include "platform/MediaInfoLibrary.h"
#include "sources/FileInfoItem.h"
#include "sources/SourceList.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace brivantor {

namespace {

const QString kJson = QStringLiteral("json");

// Track data is kept in parallel lists that need not be the same length, so a missing entry prints
// "-" instead of failing on a bad index.
QString numberAt(const QList<int>& numbers, qsizetype index) {
    return index >= 0 && index < numbers.size() ? QString::number(numbers.at(index))
                                                : QStringLiteral("-");
}

QString textAt(const QStringList& texts, qsizetype index) {
    return index >= 0 && index < texts.size() ? texts.at(index) : QStringLiteral("-");
}

QString audioDetails(const TFileInfoItem& item, qsizetype track) {
    return QStringLiteral("(FFmpeg index %1, MPlayer id %2, extension %3)")
        .arg(numberAt(item.AudioIDs, track), numberAt(item.AudioMencoderIDs, track),
             textAt(item.AudioExtensions, track));
}

// One text block per source: the file line, then indented facts. Each audio and subtitle track
// gets its list index, its FFmpeg and MPlayer ids where known, and the tracks and files chosen as
// selected.
QString describe(const TFileInfoItem& item) {
    QStringList lines{QStringLiteral("File: ") + item.FilePath,
                      QStringLiteral("  Duration: %1").arg(item.ConstDuration),
                      QStringLiteral("  FFmpeg video id: %1").arg(item.FFMmpegVideoID),
                      QStringLiteral("  MPlayer video id: %1").arg(item.MEncoderVideoID)};
    for (qsizetype track = 0; track < item.AudioTracks.size(); ++track)
        lines << QStringLiteral("  Audio track %1: %2 %3")
                     .arg(track)
                     .arg(item.AudioTracks.at(track), audioDetails(item, track));
    lines << QStringLiteral("  Selected audio track: %1 (FFmpeg index %2, MPlayer id %3, "
                            "extension %4)")
                 .arg(item.AudioIndex)
                 .arg(item.SelectedAudio(), item.SelectedMEncoderAudio(), item.SelectedAudioExt());
    for (qsizetype track = 0; track < item.SubtitleTracks.size(); ++track)
        lines << QStringLiteral("  Subtitle track %1: %2 (MPlayer id %3)")
                     .arg(track)
                     .arg(item.SubtitleTracks.at(track),
                          numberAt(item.SubtitleTrackIndexes, track));
    for (qsizetype file = 0; file < item.SubtitleFiles.size(); ++file)
        lines
            << QStringLiteral("  Subtitle file %1: %2").arg(file).arg(item.SubtitleFiles.at(file));
    lines << QStringLiteral("  Selected subtitle track: %1 (MPlayer id %2)")
                 .arg(item.SubtitleTrackIndex)
                 .arg(item.SelectedSubtitleTrack())
          << QStringLiteral("  Selected subtitle file: %1 (%2)")
                 .arg(item.SubtitleIndex)
                 .arg(item.SelectedSubtitleFile())
          << QStringLiteral("  Subtitle kind: ") +
                 TFileInfoItem::subtitleTypeName(item.SelectedSubtitleType);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// In text mode each source is printed as it is reached. In JSON mode all are gathered first and
// printed once as a single indented array, which is still printed when the list is empty.
void printList(const TSourceList& list, bool json) {
    QJsonArray items;
    for (int row = 0; row < list.count(); ++row) {
        if (json)
            items.append(list.item(row)->toJson());
        else
            TCliOutput::Text(describe(*list.item(row)));
    }
    if (json)
        TCliOutput::Text(QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Indented)));
}

// The message goes to standard error, and the caller turns a false result into the failure exit
// code.
bool checkTool(const QString& path, const QString& missingMessage) {
    if (TToolLocations::isUsableProgram(path))
        return true;
    TCliOutput::ErrorLine(missingMessage);
    return false;
}

} // namespace

QString TProbeCommand::description() const {
    return QStringLiteral(
        "Probes the files with FFmpeg and MPlayer as adding them to the converter's list does, "
        "and prints what each accepted source holds: duration, video ids, audio and subtitle "
        "tracks, subtitle files and the tracks chosen by the default languages of Settings.ini. "
        "A .txt file is read as a list of paths, one a line. The files not taken are listed on "
        "stderr.\nExit code 0 when at least one source was accepted; 1 when none was or FFmpeg "
        "or MPlayer is missing; 2 for a usage error.");
}

void TProbeCommand::DefineOptions(TCommandOptions& options) const {
    options.AddFlag(kJson, QStringLiteral("Print the sources as a JSON array."));
    options.TakeSources();
}

int TProbeCommand::Run(const TCommandOptions& options, const TCliContext& context) {
    TCommandSession session(context, TConsolePrompt::TAnswer::Ask);
    const TToolLocations& tools = session.core().tools();
    // The FFmpeg check runs first; when it fails, MPlayer is not checked and only one message is
    // printed.
    if (!checkTool(tools.FFFMpegPath, QStringLiteral("Cannot find FFMpeg.exe!")) ||
        !checkTool(tools.FMPlayerPath, QStringLiteral("Cannot find Mplayer.exe!")))
        return ExitFailed;
    // A MediaInfo library that fails to load only prints a warning; probing goes on with FFmpeg
    // and MPlayer.
    if (!TMediaInfoLibrary::instance().load(context.programFolder))
        TCliOutput::ErrorLine(QStringLiteral("Cannot load MediaInfo.dll!"));
    session.AddSources(options.sources());
    printList(session.sources(), options.isSet(kJson));
    // Files the list refused do not change the result as long as one source was taken.
    return session.sources().count() > 0 ? ExitOk : ExitFailed;
}

} // namespace brivantor
