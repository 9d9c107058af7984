#pragma once

#include "dvd/DVDJob.h"
#include "dvd/DVDTitle.h"
#include "settings/ConversionSettings.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace brivantor {

class TAppCore;
class TDVDRipperTab;
class TUserPrompt;

// What the DVD page holds when "Add to DVD jobs list" is pressed. Positions are those of the
// selectors (from 0, -1 for none).
struct TDVDJobChoices {
    QString DiscFolder;
    const TTitle* Title = nullptr; // the current title
    int TitlePosition = -1;
    QString TitleText; // the "Titles:" text, "Title 2, Duration: 00:01:31.000"
    int AudioTrack = -1;
    int SubtitleTrack = -1;
    bool DisableAudio = false;
    bool DisableSubtitle = false;
    int StartChapter = -1;
    int EndChapter = -1;
    QString OutputName; // the "Output File:" text

    // What the page shows now.
    static TDVDJobChoices Of(const TDVDRipperTab& tab);
};

// The part of a title a job rips: the first chapter (from 1, 0 for the whole title), the
// seconds from its start (0: to the end of the title) and how long the output should play.
struct TDVDRange {
    int StartChapter = 0;
    double Seconds = 0;
    double Duration = 0;
};

// The settings and choices a job was built from, with its own copy of the title.
struct TDVDJobRecipe {
    ConversionSettings Settings;
    TDVDJobChoices Choices; // `Choices.Title` points to `Title`
    TTitle Title;
    TDVDRange Range;
};

// "Add to DVD jobs list": checks the choices in the order the page has always checked them,
// asking where the user decides, then turns them with the conversion settings into one rip job
// whose lines and file names are fixed from then on. The output name is made unique against the
// files on disk and every file the jobs already listed will write.
class TDVDJobBuilder {
public:
    TDVDJobBuilder(TAppCore& core, TUserPrompt& prompt);

    // Tests pretend another machine.
    void setProcessorCount(int processors) { FProcessors = processors; }

    // The new job, or none after the refusal was said. The VP8 question may switch two passes
    // off in `settings`.
    std::unique_ptr<TDVDJob> DVDAddtoBatchBtnClick(ConversionSettings& settings,
                                                   const TDVDJobChoices& choices,
                                                   const QList<const TDVDJob*>& listed);

    // The same job under the first free name when a file it writes exists now (a run of the same
    // list before, or the user's); none when every file it writes is free. `others` are the
    // other jobs of the list, whose names stay taken.
    std::unique_ptr<TDVDJob> Renamed(const TDVDJob& job, const QList<const TDVDJob*>& others);

    // Whether the job writes an audio stream: a track is chosen, and audio is not disabled.
    static bool WithAudio(const TDVDJobChoices& choices);
    // The chapters of the choices as a range; none when the end chapter lies before the start
    // chapter, or when the disc's start times give the range no length (unreadable, or an end
    // not after the start).
    static std::optional<TDVDRange> RangeOf(const TDVDJobChoices& choices);
    // The output's name without its folder and extension: the typed name, less an extension
    // of a media file the user typed ("movie.avi"); other dots stay ("The.Movie.2010").
    static QString BaseName(const QString& typed);

private:
    bool Validate(ConversionSettings& settings, const TDVDJobChoices& choices);
    bool CheckBitrates(const ConversionSettings& settings);
    bool CheckOutputName(const ConversionSettings& settings, const TDVDJobChoices& choices);
    std::unique_ptr<TDVDJob> Build(const ConversionSettings& settings,
                                   const TDVDJobChoices& choices, const TDVDRange& range,
                                   const QList<const TDVDJob*>& listed);
    QString UniqueOutput(const ConversionSettings& settings, const QString& base,
                         const QList<const TDVDJob*>& listed) const;
    void AddStep(TDVDJob& job, const QString& line, const QString& program, TDVDProcessType kind,
                 const QString& label, const QString& logPrefix) const;
    void AddOggSteps(TDVDJob& job, const ConversionSettings& settings,
                     const TDVDJobChoices& choices);
    QString AddMp4Steps(TDVDJob& job, const ConversionSettings& settings);
    bool message(const QString& text);

    TAppCore& FCore;
    TUserPrompt& FPrompt;
    int FProcessors;
    int FRow = 0; // the row of the job being built
};

} // namespace brivantor
