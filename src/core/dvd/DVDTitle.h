#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brivantor {

// The DVD reader's state of one query: `fsReading` from its start until its end handler has
// parsed the output, `fsDone` afterwards, whether or not anything was found.
enum class TStatus { fsReading, fsDone };

// One audio stream of a title as MPlayer lists it. `Name` is "FORMAT (CHANNELS), LANGUAGE" in
// upper case; `ID` is MPlayer's audio id (the value its "-aid" takes).
struct TAudioStream {
    QString Name;
    QString ID;
};

// One subpicture stream of a title: `Name` is the language in upper case, `ID` MPlayer's
// subtitle id (the value its "-sid" takes).
struct TSubtitleStream {
    QString Name;
    QString ID;
};

// What the reader found out about one title of a DVD. Chapters are numbered from 1 and every
// chapter is listed, the first at "00:00:00.000".
class TTitle {
public:
    QList<TAudioStream> AudioStreams;
    QList<TSubtitleStream> SubtitleStreams;
    // Chapter start times as MPlayer writes them, "HH:MM:SS.mmm".
    QStringList Chapters;
    // One length in whole seconds per entry of `Chapters`: the distance from the previous start
    // (the first chapter's own start for the first entry).
    QList<int> ChapterDurations;
    // The title length in seconds as MPlayer writes it ("5213.500"); "0" until read.
    QString DurationStr = QStringLiteral("0");

    // The length in whole seconds (truncated); 0 when `DurationStr` is empty or not a number.
    int DurationInt() const;
    // The length as "HH:MM:SS.mmm"; "00:00:00.000" when `DurationStr` is not a number.
    QString DurationFormatedStr() const;
};

} // namespace brivantor
