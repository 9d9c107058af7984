/*
 * Builds the commands that download one entry and optionally mux, rename, convert, remux or
 * extract it. Build hands the entry to a TChainWriter, which checks every value taken from the
 * tool's output and claims a unique final name in the Downloaded folder. It then appends the steps
 * in order: the download, then for a split video the companion audio, mux and rename, then the
 * conversion, the MP4Box remux of DASH M4A audio and the Ogg extraction of DASH WebM audio. Each
 * claimed name goes into UsedFiles, and names on disk or in the caller's taken list are skipped,
 * so entries of one run never share a file.
 */
#include "downloader/DownloadChain.h"

#include "cmdline/CommandLineText.h"
#include "cmdline/DownloadConvertCommand.h"
#include "downloader/DownloaderParsers.h"
#include "downloader/DownloaderQueries.h"
#include "platform/ArgumentLine.h"
#include "platform/OutsideValue.h"

#include <QFileInfo>

namespace brivantor {

namespace {

using Text = TCommandLineText;

// Limits a playlist link to its first entry, so one entry gives one file.
const QString kOneEntry = QStringLiteral(" --no-playlist --playlist-start 1 --playlist-end 1");

QString container(const QString& format) {
    return GetExtension(format).trimmed();
}

// The companion extensions the site's own audio codes are saved with.
TCompanionAudio siteCompanion(const QString& format) {
    // The description's leading word picks the pair: WEBM gives 171 with ".ogg", FLV gives 140
    // with ".mp3", anything else 140 with ".m4a". CompanionAudio uses the pair only when the entry
    // lists that code.
    if (format.startsWith(QLatin1String("WEBM")))
        return {QStringLiteral("171"), QStringLiteral(".ogg")};
    if (format.startsWith(QLatin1String("FLV")))
        return {QStringLiteral("140"), QStringLiteral(".mp3")};
    return {QStringLiteral("140"), QStringLiteral(".m4a")};
}

// Any format not starting with WEBM, 3GP or FLV is taken as MP4; the mux step reads the video
// under this extension.
QString videoExtension(const QString& format) {
    if (format.startsWith(QLatin1String("WEBM")))
        return QStringLiteral(".webm");
    if (format.startsWith(QLatin1String("3GP")))
        return QStringLiteral(".3gp");
    if (format.startsWith(QLatin1String("FLV")))
        return QStringLiteral(".flv");
    return QStringLiteral(".mp4");
}

// A path as yt-dlp's output template: "%" starts a field there, "%%" is a plain "%".
QString templateText(const QString& path) {
    // "/v/100%/a" becomes "/v/100%%/a", so the tool writes the literal name.
    QString text = path;
    return text.replace(QLatin1Char('%'), QStringLiteral("%%"));
}

// The tool's file name (uploader and title) becomes part of every path of the entry: it must
// stay one name inside the Downloaded folder.
bool isUsableFileName(const QString& name) {
    // "." and ".." would name the folder or its parent, and a slash would add a folder level.
    if (name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')))
        return false;
    for (const QChar character : name) {
        if (character.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString ffmpegLocation(const TDownloadChainSettings& settings) {
    if (settings.FFmpegPath.isEmpty())
        return {};
    return QStringLiteral(" --ffmpeg-location ") + TArgumentLine::quoted(settings.FFmpegPath);
}

class TChainWriter {
public:
    TChainWriter(const TDownloadEntry& entry, int entryIndex,
                 const TDownloadChainSettings& settings, const QStringList& taken)
        : FEntry(entry), FIndex(entryIndex), FSettings(settings), FTaken(taken) {
        QString folder = settings.OutputFolder;
        // Trailing slashes are dropped, but a lone "/" is kept: "/out//" becomes "/out".
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        FDownloaded = Text::Join(folder, QStringLiteral("Downloaded"));
        FFormat = entry.Format();
        // Until Build claims a unique name, FinalFile equals NaturalFile; a chain that fails Check
        // is returned that way, with no steps.
        FChain.NaturalFile =
            Text::Join(FDownloaded, TDownloadChainBuilder::OutputName(entry.FileName, FFormat));
        FChain.FinalFile = FChain.NaturalFile;
    }

    TDownloadChain Build() {
        if (!Check())
            return FChain;
        // The final name never takes a file that exists or that an earlier entry of the run
        // writes; yt-dlp is given that name.
        const QString suffix =
            FChain.NaturalFile.mid(Text::Join(FDownloaded, FEntry.FileName).size());
        FStem = Claim(Text::Join(FDownloaded, FEntry.FileName), suffix);
        FChain.FinalFile = FStem + suffix;
        AddDownload();
        // Without DashAudio a split video is downloaded alone and stays silent.
        if (FSettings.DashAudio && TDownloadChainBuilder::IsSplitVideo(FFormat))
            AddCompanionSteps();
        FChain.FilesToCheck << FChain.FinalFile;
        // The companion step may already have set it; an audio-only format sets it too.
        FChain.AudioExpected = FChain.AudioExpected || TDownloadChainBuilder::IsAudioOnly(FFormat);
        if (FSettings.Conversion != nullptr)
            AddConversion();
        if (FFormat.contains(QLatin1String("M4A, AUDIO, ONLY, DASH"), Qt::CaseInsensitive))
            AddRemux();
        if (FFormat.contains(QLatin1String("WEBM, AUDIO, ONLY, DASH"), Qt::CaseInsensitive))
            AddOggExtraction();
        return FChain;
    }

private:
    bool Fail(const QString& error) {
        FChain.Error = error;
        return false;
    }

    // Every value that reaches a line is checked before any name is claimed; the first failure
    // sets Error and stops the chain.
    bool Check() {
        if (FFormat.isEmpty())
            return Fail(QStringLiteral("no format is chosen"));
        if (!TOutsideValue::IsSafeToken(FEntry.FormatCode()))
            return Fail(QStringLiteral("the format code cannot be passed to the tool"));
        if (!FEntry.Subtitle.isEmpty() && !TOutsideValue::IsSafeToken(FEntry.Subtitle.toLower()))
            return Fail(QStringLiteral("the subtitle language cannot be passed to the tool"));
        if (!isUsableFileName(FEntry.FileName))
            return Fail(QStringLiteral("the tool's file name cannot be used"));
        const QString word = container(FFormat);
        // Tested only when the format has a comma past its start, the same case in which
        // OutputName uses the word as the extension.
        if (FFormat.indexOf(QLatin1Char(',')) > 0 && !TOutsideValue::IsSafeExtension(word))
            return Fail(QStringLiteral("the format's container cannot name a file"));
        const QString refusal = TDownloaderQueries::LinkRefusal(FEntry.Link);
        if (!refusal.isEmpty())
            return Fail(refusal);
        QString error;
        if (!Text::CanCarryPaths({FChain.FinalFile, FSettings.TempFolder}, error))
            return Fail(error);
        return true;
    }

    void Add(const QString& line, const QString& program, const QString& kind, const QString& label,
             const QString& result) {
        // Every step after the first runs only when the earlier ones succeeded, so a failed
        // download skips the mux, rename and conversion that read its file.
        FChain.Steps.append({line, program, kind, label, !FChain.Steps.isEmpty(), result});
    }

    // `stem` + `suffix`, or the first of `stem`_1 + `suffix`, `stem`_2 + `suffix`, ... that no
    // file holds and no earlier file of the run takes; the path is taken from then on. Returns
    // the stem.
    QString Claim(const QString& stem, const QString& suffix) {
        QString candidate = stem;
        // For "clip" + ".mp4" with clip.mp4 and clip_1.mp4 on disk, the loop tries clip_1, then
        // clip_2, and returns "clip_2".
        for (int index = 1;
             QFileInfo::exists(candidate + suffix) || FTaken.contains(candidate + suffix) ||
             FChain.UsedFiles.contains(candidate + suffix);
             ++index)
            candidate = stem + QLatin1Char('_') + QString::number(index);
        FChain.UsedFiles << candidate + suffix;
        return candidate;
    }

    void AddDownload() {
        // Only the stem is escaped; "%(ext)s" stays a field, so the tool supplies the real
        // extension.
        QString line = QLatin1Char(' ') + FSettings.Credentials + QStringLiteral(" -o ") +
                       Text::Quoted(templateText(FStem) + QStringLiteral(".%(ext)s")) +
                       QStringLiteral(" -i") + kOneEntry;
        // SoundCloud entries are extracted as audio, with the format code naming the audio format;
        // other links choose the format by code.
        if (FEntry.Type == TLinkType::soundcloud)
            line += QStringLiteral(" -x --audio-format ") + FEntry.FormatCode();
        else
            line += QStringLiteral(" -f ") + FEntry.FormatCode();
        if (!FEntry.Subtitle.isEmpty())
            line += QStringLiteral(" --write-sub --sub-lang ") + FEntry.Subtitle.toLower();
        line += QStringLiteral(" -v -c -w") + ffmpegLocation(FSettings) +
                TDownloaderQueries::Link(FEntry.Link);
        Add(line, FSettings.YoutubedlPath, QStringLiteral("5"), QStringLiteral("[Downloading]"),
            FChain.FinalFile);
    }

    void AddCompanionSteps() {
        const std::optional<TCompanionAudio> audio = TDownloadChainBuilder::CompanionAudio(
            FEntry.Formats, FEntry.FormatCodes, FEntry.FormatIndex);
        // Without a usable companion, only the video download is kept and a note is recorded
        // instead of an error.
        if (!audio || !TOutsideValue::IsSafeToken(audio->Code) ||
            !TOutsideValue::IsSafeExtension(audio->Extension.section(QLatin1Char('.'), -1))) {
            FChain.Note = QStringLiteral("No audio-only format to fetch with \"") +
                          FEntry.FileName + QStringLiteral("\"; it is downloaded without audio.");
            return;
        }
        FChain.AudioExpected = true;
        const QString videoExt = videoExtension(FFormat);
        // The companion and the muxed file get names of their own, so neither reuses nor deletes
        // a file of an earlier download (an audio-only download of the same clip is `{F}.m4a`).
        const QString audioStem = Claim(FStem, audio->Extension);
        const QString audioFile = audioStem + audio->Extension;
        const QString videoFile = FStem + videoExt;
        // "{stem}_muxed" is claimed separately, so the mux never writes over the video or the
        // companion it reads.
        const QString muxed = Claim(FStem + QStringLiteral("_muxed"), videoExt) + videoExt;
        // The extension follows the closing quote and joins the same argument.
        Add(FSettings.Credentials + QStringLiteral(" -o ") + Text::Quoted(templateText(audioStem)) +
                audio->Extension + QStringLiteral(" -i") + kOneEntry + QStringLiteral(" -f ") +
                audio->Code + QStringLiteral(" -c -w") + ffmpegLocation(FSettings) +
                TDownloaderQueries::Link(FEntry.Link),
            FSettings.YoutubedlPath, QStringLiteral("5"), QStringLiteral("[Downloading]"),
            FChain.FinalFile);
        // Both streams are copied into the muxed file without re-encoding; the step has no kind
        // code.
        Add(QStringLiteral(" -y -i ") + Text::Quoted(videoFile) + QStringLiteral(" -i ") +
                Text::Quoted(audioFile) + QStringLiteral(" -c:a copy -c:v copy ") +
                Text::Quoted(muxed),
            FSettings.FFmpegPath, QString(), QStringLiteral("[Muxing]"), FChain.FinalFile);
        // Named after the entry index, so entries of one run get separate list files in the
        // temporary folder.
        FChain.RenameListPath =
            Text::Join(FSettings.TempFolder, QString::number(FIndex) + QStringLiteral(".txt"));
        // The companion, the final file and the muxed file, in this order, are the renaming tool's
        // whole list.
        FChain.RenameListLines = {audioFile, FChain.FinalFile, muxed};
        Add(Text::Quoted(FSettings.RenamePath) + QLatin1Char(' ') +
                Text::Quoted(FChain.RenameListPath),
            QString(), QStringLiteral("6"), QStringLiteral("[Renaming]"), FChain.FinalFile);
    }

    void AddConversion() {
        // The converted name is made unique against the earlier entries' files and this chain's
        // own.
        const QString output = TDownloadChainBuilder::ConvertedOutput(
            *FSettings.Conversion, FChain.FinalFile, FTaken + FChain.UsedFiles);
        QString error;
        const QString line = TDownloadConvertCommand::CreateDownloadConvertCMD(
            *FSettings.Conversion, FChain.FinalFile, output, &error);
        // When no command can be made, the download steps stay and the chain carries a note
        // instead of the conversion.
        if (line.isEmpty()) {
            FChain.Note = QStringLiteral("Cannot convert \"") + FChain.FinalFile +
                          QStringLiteral("\": ") + error;
            return;
        }
        // Claimed only once the step is added, so a failed conversion reserves no name.
        FChain.UsedFiles << output;
        Add(line, FSettings.FFmpegPath, QStringLiteral("7"), QStringLiteral("[Converting]"),
            output);
    }

    void AddRemux() {
        const QString final = Text::Quoted(FChain.FinalFile);
        Add(QStringLiteral(" -add ") + final + QStringLiteral(" -new ") + final,
            FSettings.Mp4BoxPath, QStringLiteral("1"), QStringLiteral("[Remuxing]"),
            FChain.FinalFile);
    }

    void AddOggExtraction() {
        // Claimed from the same stem, so "clip.webm" extracts to "clip.ogg" unless that name is
        // taken.
        const QString ogg = Claim(FStem, QStringLiteral(".ogg")) + QStringLiteral(".ogg");
        Add(QStringLiteral(" -y -i ") + Text::Quoted(FChain.FinalFile) +
                QStringLiteral(" -vn -f ogg ") + Text::Quoted(ogg),
            FSettings.FFmpegPath, QStringLiteral("1"), QStringLiteral("[Extracting audio]"), ogg);
        FChain.FilesToCheck << ogg;
    }

    const TDownloadEntry& FEntry;
    int FIndex;
    const TDownloadChainSettings& FSettings;
    const QStringList& FTaken;
    QString FDownloaded;
    QString FFormat;
    QString FStem; // the final file without its extension
    TDownloadChain FChain;
};

} // namespace

QString TDownloadChainBuilder::OutputName(const QString& fileName, const QString& format) {
    // "MP4, 1280X720" gives "{F}.mp4"; a format with no comma, or one that starts with a comma,
    // keeps the bare file name.
    const qsizetype comma = format.indexOf(QLatin1Char(','));
    if (comma <= 0)
        return fileName;
    return fileName + QLatin1Char('.') + format.left(comma).trimmed().toLower();
}

bool TDownloadChainBuilder::IsSplitVideo(const QString& format) {
    return format.contains(QLatin1String("DASH, VIDEO"), Qt::CaseInsensitive) ||
           format.contains(QLatin1String("VIDEO, ONLY"), Qt::CaseInsensitive);
}

bool TDownloadChainBuilder::IsAudioOnly(const QString& format) {
    return format.contains(QLatin1String("AUDIO, ONLY"), Qt::CaseInsensitive);
}

std::optional<TCompanionAudio> TDownloadChainBuilder::CompanionAudio(const QStringList& formats,
                                                                     const QStringList& codes,
                                                                     int videoIndex) {
    const QString video = formats.value(videoIndex);
    const TCompanionAudio site = siteCompanion(video);
    // The site's own code wins whenever the entry lists it, even when another audio format shares
    // the video's container.
    if (codes.contains(site.Code))
        return site;
    int sameContainer = -1;
    int anyAudio = -1;
    // Both indexes are overwritten on each match, so the last audio-only format wins in each
    // class.
    for (int index = 0; index < formats.size(); ++index) {
        if (!IsAudioOnly(formats.at(index)))
            continue;
        anyAudio = index;
        if (container(formats.at(index)) == container(video))
            sameContainer = index;
    }
    const int chosen = sameContainer >= 0 ? sameContainer : anyAudio;
    // An index past the end of codes gives no companion, since there is no code to fetch.
    if (chosen < 0 || chosen >= codes.size())
        return std::nullopt;
    QString extension = QLatin1Char('.') + container(formats.at(chosen)).toLower();
    // The audio must not take the name the video is downloaded to.
    if (extension == videoExtension(video))
        extension = QStringLiteral(".audio") + extension;
    return TCompanionAudio{codes.at(chosen), extension};
}

QString TDownloadChainBuilder::ConvertedOutput(const ConversionSettings& settings,
                                               const QString& source, const QStringList& taken) {
    const QString first = TDownloadConvertCommand::OutputFile(settings, source);
    const QString extension = Text::Extension(first);
    // The base is the name without the extension Text::Extension returns; the counter goes between
    // the two.
    const QString base = first.left(first.size() - extension.size());
    QString candidate = first;
    for (int index = 1; QFileInfo::exists(candidate) || taken.contains(candidate); ++index)
        candidate = base + QLatin1Char('_') + QString::number(index) + extension;
    return candidate;
}

TDownloadChain TDownloadChainBuilder::Build(const TDownloadEntry& entry, int entryIndex,
                                            const TDownloadChainSettings& settings,
                                            const QStringList& takenOutputs) {
    // A new writer for each entry; it holds references to the entry, the settings and the taken
    // list only during this call.
    return TChainWriter(entry, entryIndex, settings, takenOutputs).Build();
}

} // namespace brivantor
