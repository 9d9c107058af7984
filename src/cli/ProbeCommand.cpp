#include "ProbeCommand.h"

#include "CommandSetup.h"
#include "ConsolePrompt.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "platform/MediaInfoLibrary.h"
#include "sources/FileInfoItem.h"
#include "sources/SourceList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace brivantor {

namespace {

void printOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void printError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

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

void printList(const TSourceList& list, bool json) {
    QJsonArray items;
    for (int row = 0; row < list.count(); ++row) {
        if (json)
            items.append(list.item(row)->toJson());
        else
            printOut(describe(*list.item(row)));
    }
    if (json)
        printOut(QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Indented)));
}

bool checkTool(const QString& path, const QString& missingMessage) {
    if (TToolLocations::isUsableProgram(path))
        return true;
    printError(missingMessage);
    return false;
}

} // namespace

int runProbeCommand(const QStringList& arguments, const QString& programFolder,
                    const TBranding& branding) {
    const bool json = arguments.contains(QLatin1String("--json"));
    QStringList paths = arguments;
    paths.removeAll(QStringLiteral("--json"));
    if (paths.isEmpty()) {
        printError(QStringLiteral("usage: brivantor-cli probe [--json] FILE|LIST.txt ..."));
        return 2;
    }
    TConsolePrompt prompt;
    TAppCore core(prompt, branding,
                  {programFolder, TFolderRoots::fromSystem(), TToolLocations::systemSearchPath()});
    const TToolLocations& tools = core.tools();
    if (!checkTool(tools.FFFMpegPath, QStringLiteral("Cannot find FFMpeg.exe!")) ||
        !checkTool(tools.FMPlayerPath, QStringLiteral("Cannot find Mplayer.exe!")))
        return 1;
    if (!TMediaInfoLibrary::instance().load(programFolder))
        printError(QStringLiteral("Cannot load MediaInfo.dll!"));

    TSourceList list;
    TCommandSetup::AddSources(core, list, prompt, paths);
    printList(list, json);
    return list.count() > 0 ? 0 : 1;
}

} // namespace brivantor
