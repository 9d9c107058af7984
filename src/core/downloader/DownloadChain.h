#pragma once

#include "downloader/LinkType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brivantor {

struct ConversionSettings;

// One command of an entry's chain, as a download runner keeps it.
struct TDownloadStep {
    QString CommandLine;
    // Empty when the command line names its own program as its first, quoted token.
    QString ProgramPath;
    QString KindCode; // "5" download, "" mux, "6" rename, "7" convert, "1" remux or extraction
    QString Label;    // "[Downloading]", "[Muxing]", ...
    // Runs only when every earlier step of the same entry succeeded.
    bool RunOnlyAfterSuccess = false;
    // The file this step's failure makes unreliable.
    QString ResultFile;
};

// What the chain reads of one download entry.
struct TDownloadEntry {
    QString Link;
    QString FileName; // uploader " - " title, without folder and extension
    QStringList Formats;
    QStringList FormatCodes;
    int FormatIndex = -1;
    QString Subtitle; // the chosen language ("EN"), empty for none
    TLinkType Type = TLinkType::general;

    QString Format() const { return Formats.value(FormatIndex); }
    QString FormatCode() const { return FormatCodes.value(FormatIndex); }
};

// Where the tools are and what the run was asked to do.
struct TDownloadChainSettings {
    QString OutputFolder;
    QString Credentials; // the query fragment of `TDownloaderQueries::Credentials`
    QString YoutubedlPath;
    QString FFmpegPath;
    QString Mp4BoxPath;
    QString RenamePath;
    QString TempFolder;
    bool DashAudio = true;
    // The converter's settings when downloads are converted; null otherwise.
    const ConversionSettings* Conversion = nullptr;
};

// The companion audio of a split video: its format code and the extension it is saved with.
struct TCompanionAudio {
    QString Code;
    QString Extension;
};

// An entry's commands and what the run tests at its end.
struct TDownloadChain {
    QList<TDownloadStep> Steps;
    // {Dir}/Downloaded/{N}: the name the tool's file name gives, before it is made unique.
    QString NaturalFile;
    // The file the entry ends as: `NaturalFile`, or with "_1", "_2", ... after the tool's file
    // name when that file exists or an earlier entry of the run writes it.
    QString FinalFile;
    // Every file the chain writes (final, companion, muxed, converted, extracted); the next
    // entries of the run take none of them.
    QStringList UsedFiles;
    QStringList FilesToCheck;
    bool AudioExpected = false;
    // The renaming tool's list file and its three lines; empty without a rename step.
    QString RenameListPath;
    QStringList RenameListLines;
    // A line for the main log (a split video without a companion audio format).
    QString Note;
    // Why no chain could be built; the entry then gets no commands.
    QString Error;
};

// Builds the command chain of one download entry. Writes no file; it only asks whether the names
// it gives are taken. Every value read from the tool's output that goes onto a line passes
// `TOutsideValue` and stays one argument; the link travels last, after "--".
class TDownloadChainBuilder {
public:
    // "{F}.{container}" for a description such as "MP4, 1280X720, ...".
    static QString OutputName(const QString& fileName, const QString& format);
    // True for a format that holds video without its audio: a DASH video, or an HLS "video only".
    static bool IsSplitVideo(const QString& format);
    static bool IsAudioOnly(const QString& format);
    // The audio to fetch beside the split video `videoIndex`: 140 (171 for WebM) when the entry
    // lists it, else the last audio-only format of the same container, else the last audio-only
    // format; none when the entry lists no audio-only format.
    static std::optional<TCompanionAudio> CompanionAudio(const QStringList& formats,
                                                         const QStringList& codes, int videoIndex);
    // The name a converted download gets: the converter's output name, made unique with "_1",
    // "_2", ... against the files that exist and the names in `taken`.
    static QString ConvertedOutput(const ConversionSettings& settings, const QString& source,
                                   const QStringList& taken);

    // `takenFiles`: the `UsedFiles` of the run's earlier entries.
    static TDownloadChain Build(const TDownloadEntry& entry, int entryIndex,
                                const TDownloadChainSettings& settings,
                                const QStringList& takenFiles = {});
};

} // namespace brivantor
