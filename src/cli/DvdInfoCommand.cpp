/*
 * Implements `dvd-info`, which reads a DVD folder through a TDVDRipperTab driven by MPlayer. A
 * local event loop waits until the tab reports readFinished. Each title is then selected in turn,
 * so the tab's track lists and proposed output name follow it, and the titles are printed as text
 * blocks or as one JSON object. The exit code separates a missing MPlayer, a failed read, a stop
 * and a disc with no titles.
 */
#include "DvdInfoCommand.h"

#include "CliOutput.h"
#include "CommandOptions.h"
#include "CommandSession.h"
#include "DownloaderSetup.h"
#include "ExitCode.h"
#include "app/AppCore.h"
#include "dvd/DVDRipperTab.h"
#include "platform/InterruptWatcher.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brivantor {

namespace {

const QString kJson = QStringLiteral("json");

// Reads the folder to its end; false when Ctrl+C stopped it.
bool waitForRead(TDVDRipperTab& tab) {
    // The loop ends only on readFinished, so after Ctrl+C it still waits for the tab to report the
    // read as finished; `stopped` records that the stop came from a signal.
    QEventLoop loop;
    TInterruptWatcher interrupts;
    bool stopped = false;
    QObject::connect(&interrupts, &TInterruptWatcher::interrupted, &loop, [&] {
        stopped = true;
        tab.StopReading();
    });
    QObject::connect(&tab, &TDVDRipperTab::readFinished, &loop, &QEventLoop::quit);
    loop.exec();
    return !stopped;
}

// The items of a selector numbered from 1 as the user counts them.
QStringList numbered(const QStringList& items) {
    QStringList lines;
    // Numbering is index + 1, so the first item prints as "    1: ...".
    for (qsizetype index = 0; index < items.size(); ++index)
        lines << QStringLiteral("    %1: %2").arg(index + 1).arg(items.at(index));
    return lines;
}

void addSection(QStringList& lines, const QString& caption, const QStringList& items) {
    // An empty section takes one line ending in "none" instead of a caption with no items.
    if (items.isEmpty()) {
        lines << QStringLiteral("  %1: none").arg(caption);
        return;
    }
    lines << QStringLiteral("  %1:").arg(caption) << numbered(items);
}

// The chapter items say where each chapter starts; the length is added for the reader.
QStringList chapterItems(const TTitle& title) {
    QStringList items;
    for (qsizetype index = 0; index < title.Chapters.size(); ++index)
        items << QStringLiteral("starts %1, %2 s")
                     .arg(title.Chapters.at(index))
                     .arg(title.ChapterDurations.value(index));
    return items;
}

QString describe(const TDVDRipperTab& tab) {
    // Dereferences the current title, so a title must be selected; printTitles selects one before
    // each call.
    const TTitle& title = *tab.CurrentTitle();
    // The block's first line is the title list's text for the selected title.
    QStringList lines{tab.TitlesList().Items.at(tab.TitlesList().ItemIndex)};
    addSection(lines, QStringLiteral("Audio tracks"), tab.DVDAudioTracksList().Items);
    addSection(lines, QStringLiteral("Subtitle tracks"), tab.DVDSubtitleTracksList().Items);
    addSection(lines, QStringLiteral("Chapters"), chapterItems(title));
    lines << QStringLiteral("  Output file: ") + tab.OutputFileName();
    return lines.join(QLatin1Char('\n'));
}

QJsonObject toJson(const TDVDRipperTab& tab) {
    const TTitle& title = *tab.CurrentTitle();
    QJsonArray audio;
    for (qsizetype index = 0; index < title.AudioStreams.size(); ++index)
        audio.append(QJsonObject{{"track", index + 1},
                                 {"id", title.AudioStreams.at(index).ID},
                                 {"name", title.AudioStreams.at(index).Name}});
    QJsonArray subtitles;
    for (qsizetype index = 0; index < title.SubtitleStreams.size(); ++index)
        subtitles.append(QJsonObject{{"track", index + 1},
                                     {"id", title.SubtitleStreams.at(index).ID},
                                     {"name", title.SubtitleStreams.at(index).Name}});
    QJsonArray chapters;
    for (qsizetype index = 0; index < title.Chapters.size(); ++index)
        chapters.append(QJsonObject{{"chapter", index + 1},
                                    {"start", title.Chapters.at(index)},
                                    {"seconds", title.ChapterDurations.value(index)}});
    // The title number is the list index plus 1; the duration is given both formatted and as a
    // whole number.
    return {{"title", tab.TitlesList().ItemIndex + 1},
            {"duration", title.DurationFormatedStr()},
            {"seconds", title.DurationInt()},
            {"audioTracks", audio},
            {"subtitleTracks", subtitles},
            {"chapters", chapters},
            {"outputFile", tab.OutputFileName()}};
}

// Each title in turn, selected as the title list would select it, so the output name is the one
// the panel proposes for it.
void printTitles(TDVDRipperTab& tab, bool json) {
    QJsonArray titles;
    QStringList blocks;
    for (int index = 0; index < static_cast<int>(tab.Titles().size()); ++index) {
        // Selecting the title as the list would refreshes the tab's track lists and output name,
        // which describe and toJson then read.
        tab.TitlesListChange(index);
        if (json)
            titles.append(toJson(tab));
        else
            blocks << describe(tab);
    }
    // JSON output is a single indented object; text output puts a blank line between titles.
    if (json)
        TCliOutput::Text(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"discFolder", tab.DVDFolder()}, {"titles", titles}})
                .toJson(QJsonDocument::Indented)));
    else
        TCliOutput::Line(QStringLiteral("Disc folder: ") + tab.DVDFolder() +
                         QStringLiteral("\n\n") + blocks.join(QStringLiteral("\n\n")));
}

} // namespace

QString TDvdInfoCommand::description() const {
    return QStringLiteral(
        "Reads a DVD folder (the disc's folder or its VIDEO_TS) with MPlayer as \"Read\" on the "
        "DVD Ripper tab does and prints, for every title, its duration, audio tracks, subtitle "
        "tracks, chapters (start and length) and the output name the tab proposes with the "
        "whole title chosen. Titles, tracks and chapters count from 1, as the tab lists them.\n"
        "Exit code 0 when titles were found; 1 when the folder is missing, holds no DVD or "
        "MPlayer is missing; 2 for a usage error; 130 when stopped.");
}

void TDvdInfoCommand::DefineOptions(TCommandOptions& options) const {
    options.AddFlag(kJson, QStringLiteral("Print the titles as a JSON object."));
    options.TakeSources();
}

int TDvdInfoCommand::Run(const TCommandOptions& options, const TCliContext& context) {
    // Exactly one source is taken as the folder; any other count is a usage error.
    if (options.sources().size() != 1)
        return TDownloaderSetup::UsageError(*this, QStringLiteral("Give one DVD folder."));
    TCommandSession session(context, TConsolePrompt::TAnswer::Ask);
    const QString mplayer = session.core().tools().FMPlayerPath;
    // MPlayer is checked before the tab is made, so a missing tool gives exit 1 without starting a
    // read.
    if (!TToolLocations::isUsableProgram(mplayer)) {
        TCliOutput::ErrorLine(QStringLiteral("Cannot find Mplayer.exe!"));
        return ExitFailed;
    }
    TDVDRipperTab tab(session.prompt(), mplayer);
    tab.SetDVDFolder(options.sources().first());
    // A read that fails to start returns 1 at once, without waiting for it.
    if (!tab.ReadDVDBtnClick())
        return ExitFailed;
    // A stop during reading gives 130 and prints nothing.
    if (!waitForRead(tab))
        return ExitStopped;
    // The page said that it found no titles.
    if (tab.Titles().empty())
        return ExitFailed;
    printTitles(tab, options.isSet(kJson));
    return ExitOk;
}

} // namespace brivantor
