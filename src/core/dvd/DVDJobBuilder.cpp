/*
 * Turns the DVD tab's choices and the conversion settings into one TDVDJob of command lines.
 * DVDAddtoBatchBtnClick runs Validate, RangeOf and CheckOutputName in that order and tells the
 * user through the prompt why a job was refused. Build then picks a free output name against files
 * on disk and the listed jobs, gets the MEncoder lines from TDVDRipCommand, and appends any Ogg or
 * MP2 finish and the MP4 repack through AddStep, which keeps the per-command lists the same
 * length. Build also stores a recipe holding its own copy of the title, so Renamed can rebuild the
 * job later under a new name.
 */
#include "dvd/DVDJobBuilder.h"

#include "app/AppCore.h"
#include "app/TimeHelpers.h"
#include "cmdline/CommandLineText.h"
#include "cmdline/MencoderFragments.h"
#include "cmdline/MencoderLimits.h"
#include "dvd/DVDIdentifyParser.h"
#include "dvd/DVDRipCommand.h"
#include "dvd/DVDRipperTab.h"
#include "dvd/DVDTitle.h"
#include "log/AppLog.h"
#include "platform/OutsideValue.h"
#include "platform/SystemInfo.h"
#include "platform/UserPrompt.h"
#include "run/MencoderChain.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "sources/SourceExtensions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace brivantor {

namespace {

using Text = TCommandLineText;

const QString kError = QStringLiteral("Error");

// Seconds from the start of the title of a chapter start "HH:MM:SS.mmm"; -1 when it is not such
// a time (the text comes from the disc).
double chapterSeconds(const QString& start) {
    // Hours take up to six digits, minutes and seconds up to two, and the seconds may carry up to
    // three decimals: "00:01:30.500" gives 90.5 and "01:00:00" gives 3600.
    static const QRegularExpression time(
        QStringLiteral("^(\\d{1,6}):(\\d{1,2}):(\\d{1,2}(?:\\.\\d{1,3})?)$"));
    const QRegularExpressionMatch match = time.match(start.trimmed());
    if (!match.hasMatch())
        return -1;
    return match.captured(1).toInt() * 3600.0 + match.captured(2).toInt() * 60.0 +
           match.captured(3).toDouble();
}

// DurationStr is read as decimal seconds: "5423.4" gives 5423.4, while an empty, unreadable or
// non-positive value gives 0.
double titleSeconds(const TTitle& title) {
    bool ok = false;
    const double seconds = title.DurationStr.toDouble(&ok);
    return ok && seconds > 0 ? seconds : 0;
}

// Null when there is no title, audio is disabled, the track index lies outside the title's
// streams, or the stream's ID is "-1". Otherwise it points into the title's own list, so it is
// valid only while that title lives.
const TAudioStream* chosenAudio(const TDVDJobChoices& choices) {
    if (choices.Title == nullptr || choices.DisableAudio || choices.AudioTrack < 0 ||
        choices.AudioTrack >= choices.Title->AudioStreams.size())
        return nullptr;
    const TAudioStream& stream = choices.Title->AudioStreams.at(choices.AudioTrack);
    return stream.ID == QLatin1String("-1") ? nullptr : &stream;
}

// An empty result means no subtitle track, for the same cases as chosenAudio, including an ID of
// "-1".
QString chosenSubtitleID(const TDVDJobChoices& choices) {
    if (choices.Title == nullptr || choices.DisableSubtitle || choices.SubtitleTrack < 0 ||
        choices.SubtitleTrack >= choices.Title->SubtitleStreams.size())
        return {};
    const QString id = choices.Title->SubtitleStreams.at(choices.SubtitleTrack).ID;
    return id == QLatin1String("-1") ? QString() : id;
}

// A list file per job, named after the job's output so that no two listed jobs share one.
QString renameListFile(const QString& tempFolder, const QString& output) {
    // The first 12 hex digits (48 bits) of the SHA-1 of the UTF-8 output path name the file
    // "dvdogg_<digits>.txt" in the temp folder.
    const QByteArray digest =
        QCryptographicHash::hash(output.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return Text::Join(tempFolder, QStringLiteral("dvdogg_") + QString::fromLatin1(digest) +
                                      QStringLiteral(".txt"));
}

} // namespace

// A snapshot of the tab's current state. Title still points at the tab's object until Build
// replaces it with the recipe's copy. QList::value gives an empty caption when the title row is
// out of range.
TDVDJobChoices TDVDJobChoices::Of(const TDVDRipperTab& tab) {
    TDVDJobChoices choices;
    choices.DiscFolder = tab.DVDFolder();
    choices.Title = tab.CurrentTitle();
    choices.TitlePosition = tab.TitlesList().ItemIndex;
    choices.TitleText = tab.TitlesList().Items.value(choices.TitlePosition);
    choices.AudioTrack = tab.DVDAudioTracksList().ItemIndex;
    choices.SubtitleTrack = tab.DVDSubtitleTracksList().ItemIndex;
    choices.DisableAudio = tab.DisableAudio();
    choices.DisableSubtitle = tab.DisableSubtitle();
    choices.StartChapter = tab.StartChapterList().ItemIndex;
    choices.EndChapter = tab.EndChapterList().ItemIndex;
    choices.OutputName = tab.OutputFileName();
    return choices;
}

// The processor count is read once here and given to every rip as its core count.
TDVDJobBuilder::TDVDJobBuilder(TAppCore& core, TUserPrompt& prompt)
    : FCore(core), FPrompt(prompt), FProcessors(TSystemInfo::logicalProcessorCount()) {}

// With no title there is no stream to check, so only the disable box counts. With a title, audio
// needs a chosen stream whose ID is not "-1".
bool TDVDJobBuilder::WithAudio(const TDVDJobChoices& choices) {
    if (choices.Title == nullptr)
        return !choices.DisableAudio;
    return chosenAudio(choices) != nullptr;
}

// Example: chapters at 0, 300, 750 and 1200 s in a 1500 s title. Start 1 and end 2 give
// StartChapter 2, Seconds 900 (750 to 1200) and Duration 900. Start 1 and end 3 reach the end,
// giving Seconds 0 and Duration 1200 (300 to 1500).
std::optional<TDVDRange> TDVDJobBuilder::RangeOf(const TDVDJobChoices& choices) {
    TDVDRange range;
    if (choices.Title == nullptr)
        return range;
    const TTitle& title = *choices.Title;
    range.Duration = titleSeconds(title);
    const int count = static_cast<int>(title.Chapters.size());
    const int start = choices.StartChapter < 0 ? 0 : choices.StartChapter;
    const int end = choices.EndChapter < 0 ? count - 1 : choices.EndChapter;
    // A title of at most one chapter, or a pick covering all chapters, rips the whole title; only
    // Duration is set, and the other fields keep TDVDRange's defaults.
    if (count <= 1 || (start == 0 && end >= count - 1))
        return range;
    // A negative choice already became the first or last chapter above, so this catches only a
    // reversed pair or a start past the last chapter.
    if (end < start || start >= count)
        return std::nullopt;
    // The starts come from the disc: one that cannot be read, or an end that does not lie after
    // the start, would leave MEncoder no end position and rip to the end of the title.
    const double from = chapterSeconds(title.Chapters.at(start));
    const bool toTheEnd = end >= count - 1;
    const double to = toTheEnd ? range.Duration : chapterSeconds(title.Chapters.at(end + 1));
    if (from < 0 || to < 0 || (!toTheEnd && to <= from))
        return std::nullopt;
    // The start is counted from 1. Seconds 0 marks a rip that runs on to the title's end.
    range.StartChapter = start + 1;
    range.Seconds = toTheEnd ? 0 : to - from;
    range.Duration = qMax(0.0, to - from);
    return range;
}

// The extension is dropped only when it is a known source extension. Otherwise the name stays as
// typed, dots and all.
QString TDVDJobBuilder::BaseName(const QString& typed) {
    const QString name = typed.trimmed();
    return TSourceExtensions::matches(name) ? Text::ChangeFileExt(name, QString()) : name;
}

// Always returns false, so validators can refuse with "return message(...)".
bool TDVDJobBuilder::message(const QString& text) {
    FPrompt.message(kError, text, TMessageIcon::Error);
    return false;
}

std::unique_ptr<TDVDJob>
TDVDJobBuilder::DVDAddtoBatchBtnClick(ConversionSettings& settings, const TDVDJobChoices& choices,
                                      const QList<const TDVDJob*>& listed) {
    // Validate reports a missing title, so RangeOf and Build can rely on the choices it accepted.
    // CheckOutputName may create the output folder, so it runs only once the range is known to be
    // usable.
    if (!Validate(settings, choices))
        return nullptr;
    const std::optional<TDVDRange> range = RangeOf(choices);
    if (!range) {
        // Only an explicit end chosen before the start gets the first text. A start past the last
        // chapter or unreadable, non-rising start times get the second.
        if (choices.EndChapter >= 0 && choices.EndChapter < choices.StartChapter)
            message(QStringLiteral("The end chapter cannot come before the start chapter."));
        else
            message(QStringLiteral("The disc gives the chosen chapters no length: their start "
                                   "times cannot be read or do not rise."));
        return nullptr;
    }
    if (!CheckOutputName(settings, choices))
        return nullptr;
    return Build(settings, choices, *range, listed);
}

// Settings come in by non-const reference because the VP8 question below may turn two-pass off.
// The codec checks come before the title check, so codec problems are reported first.
bool TDVDJobBuilder::Validate(ConversionSettings& settings, const TDVDJobChoices& choices) {
    const int video = settings.VideoCodecIndex;
    const int audio = settings.AudioCodecIndex;
    if (video == vcDirectCopy || video == vcNone)
        return message(QStringLiteral("Select a video codec."));
    if (audio == acDirectCopy || audio == acNone)
        return message(QStringLiteral("Select an audio codec."));
    const QString refusal = TMencoderLimits::Refusal(settings, WithAudio(choices));
    if (!refusal.isEmpty())
        return message(refusal);
    if (!CheckBitrates(settings))
        return false;
    // Shown as a warning, but the job is still refused.
    if (settings.useCRF() && settings.TwoPass) {
        FPrompt.message(QStringLiteral("Warning"),
                        QStringLiteral("CRF is incompatible with two pass!"),
                        TMessageIcon::Warning);
        return false;
    }
    if (settings.TwoPass && video == vcVP8 &&
        FPrompt.question(QStringLiteral("Warning"),
                         QStringLiteral("Two pass VP8 encoding with Mencoder is problematic at the "
                                        "moment. Would you like to do a single pass?")))
        settings.TwoPass = false;
    // Runs after the VP8 two-pass question, so choosing a single pass there does not exempt the
    // job from this rule.
    if (video == vcVP8 && (audio != acOggVorbis || settings.ContainerIndex != ctWEBM))
        return message(QStringLiteral("VP8 video codec works with only OggVorbis as audio codec "
                                      "and Webm as container."));
    if (choices.Title == nullptr)
        return message(QStringLiteral("Please select a title."));
    if (choices.OutputName.trimmed().isEmpty())
        return message(QStringLiteral("Please enter a valid output file name."));
    const TAudioStream* audioStream = chosenAudio(choices);
    // Stream IDs come from the disc, and each one must pass IsSafeId before it is put on a command
    // line.
    if (audioStream != nullptr && !TOutsideValue::IsSafeId(audioStream->ID))
        return message(QStringLiteral("The disc gives the audio track the id \"%1\", which is "
                                      "not a number.")
                           .arg(audioStream->ID));
    const QString subtitle = chosenSubtitleID(choices);
    if (!subtitle.isEmpty() && !TOutsideValue::IsSafeId(subtitle))
        return message(QStringLiteral("The disc gives the subtitle track the id \"%1\", which "
                                      "is not a number.")
                           .arg(subtitle));
    return true;
}

// Each bad bitrate is said; the job is refused only when its lines would carry it.
bool TDVDJobBuilder::CheckBitrates(const ConversionSettings& settings) {
    // Each bad value is reported even when it is unused. For example, a bad video bitrate the
    // settings do not use and a bad audio bitrate they do use give false.
    bool usable = true;
    if (!IsStringNumeric(settings.VideoBitrate)) {
        message(QStringLiteral("Please enter a valid video bitrate value!"));
        usable = !settings.videoBitrateUsed();
    }
    if (!IsStringNumeric(settings.AudioBitrate)) {
        message(QStringLiteral("Please enter a valid audio bitrate value!"));
        usable = usable && !settings.audioBitrateUsed();
    }
    return usable;
}

// The typed name names a file in the output folder: a folder part ("../x", "a/b") would write
// elsewhere, and a double quote would end the path on the command line and add options.
bool TDVDJobBuilder::CheckOutputName(const ConversionSettings& settings,
                                     const TDVDJobChoices& choices) {
    // The checks run on the same base name that Build will use.
    const QString name = BaseName(choices.OutputName);
    QString error;
    if (!Text::CanCarryPaths({name, choices.DiscFolder, settings.OutputFolder}, error))
        return message(error);
    // "." and ".." are caught separately because they contain no slash.
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return message(QStringLiteral("The output file name \"%1\" names a folder; please enter "
                                      "a file name alone.")
                           .arg(name));
    // An empty folder is refused outright. A folder that does not yet exist is created here, and a
    // failed creation refuses the job.
    if (settings.OutputFolder.isEmpty() ||
        (!QFileInfo(settings.OutputFolder).isDir() && !QDir().mkpath(settings.OutputFolder)))
        return message(QStringLiteral("Can't create output folder!"));
    return true;
}

// The first of "name.ext", "name_1.ext", ... whose files (with the MP4 file and the Ogg copy it
// leads to) neither exist nor are written by a listed job.
QString TDVDJobBuilder::UniqueOutput(const ConversionSettings& settings, const QString& base,
                                     const QList<const TDVDJob*>& listed) const {
    // Absolute paths make relative and absolute spellings of the same file compare equal.
    QSet<QString> taken;
    for (const TDVDJob* job : listed) {
        for (const QString& file : job->WrittenFiles)
            taken.insert(QFileInfo(file).absoluteFilePath());
    }
    const QString extension =
        TMencoderFragments::ContainerExtension(settings.ContainerIndex, false);
    const QString folder = settings.OutputFolder;
    // The loop has no upper bound and stops at the first free index. If "movie.ext" exists,
    // "movie_1.ext" is tried next.
    for (int index = 0;; ++index) {
        const QString name = index == 0 ? base : base + QLatin1Char('_') + QString::number(index);
        const QString output = Text::Join(folder, name + extension);
        QStringList written{output};
        // These are the extra files AddMp4Steps and the Ogg finish will write next to the rip, so
        // they must be free under the same index.
        if (settings.ContainerIndex == ctMP4)
            written << Text::ChangeFileExt(output, QStringLiteral(".mp4"));
        if (settings.AudioCodecIndex == acOggVorbis)
            written << Text::ChangeFileExt(output, QStringLiteral("_temp") + extension);
        const bool free = std::none_of(written.cbegin(), written.cend(), [&](const QString& file) {
            return QFileInfo::exists(file) || taken.contains(QFileInfo(file).absoluteFilePath());
        });
        if (free)
            return output;
    }
}

// The five per-command lists always grow together here. FilePaths and OutputFiles are left to the
// callers, which add to them only for the steps that use them.
void TDVDJobBuilder::AddStep(TDVDJob& job, const QString& line, const QString& program,
                             TDVDProcessType kind, const QString& label,
                             const QString& logPrefix) const {
    job.CMDs << line;
    job.EncoderPaths << program;
    job.ProcessTypes << kind;
    job.Infos << label;
    job.ListItemIndexes << FRow;
    AddToLog(TAppLog::DVDCommandChannel, logPrefix + line);
}

std::unique_ptr<TDVDJob> TDVDJobBuilder::Build(const ConversionSettings& settings,
                                               const TDVDJobChoices& choices,
                                               const TDVDRange& range,
                                               const QList<const TDVDJob*>& listed) {
    auto job = std::make_unique<TDVDJob>();
    const QString output = UniqueOutput(settings, BaseName(choices.OutputName), listed);
    const TAudioStream* audio = chosenAudio(choices);
    TDVDRipChoices rip;
    rip.DiscFolder = choices.DiscFolder;
    // TitlePosition is the list row counted from 0, and the rip counts titles from 1.
    rip.TitleNumber = choices.TitlePosition + 1;
    rip.AudioID = audio != nullptr ? audio->ID : QString();
    rip.SubtitleID = chosenSubtitleID(choices);
    rip.StartChapter = range.StartChapter;
    rip.Seconds = range.Seconds;
    rip.OutputFile = output;
    rip.AppDataFolder = FCore.folders().FAppDataFolder;
    rip.Cores = FProcessors;
    const TCommandLine lines = TDVDRipCommand::BuildDVDRipCMD(settings, rip);

    job->OutputFile = output;
    job->Duration = qRound(range.Duration);
    job->WithAudio = audio != nullptr;
    // The new job's row comes after the listed jobs. It must be set before the first AddStep,
    // since every step records it.
    FRow = static_cast<int>(listed.size());
    const QString mencoder = FCore.tools().FMencoderPath;
    // Two-pass adds two MEncoder steps, so FilePaths gets the disc folder twice, one entry for
    // each pass.
    if (settings.TwoPass) {
        AddStep(*job, lines.FirstPassCMD, mencoder, TDVDProcessType::dvdmencoder,
                QStringLiteral("First pass"), QStringLiteral("1st pass command: "));
        AddStep(*job, lines.SeconPassCMD, mencoder, TDVDProcessType::dvdmencoder,
                QStringLiteral("Second pass"), QStringLiteral("2nd pass command: "));
        job->FilePaths << choices.DiscFolder << choices.DiscFolder;
    } else {
        AddStep(*job, lines.SinglePassCMD, mencoder, TDVDProcessType::dvdmencoder,
                QStringLiteral("Encoding"), QStringLiteral("Single pass command: "));
        job->FilePaths << choices.DiscFolder;
    }
    // Ogg Vorbis always gets the re-encode finish. Other codecs get the MP2 retag only when the
    // rip has audio and the container and codec need it.
    if (settings.AudioCodecIndex == acOggVorbis ||
        (job->WithAudio &&
         TMencoderChain::NeedsMp2Retag(settings.ContainerIndex, settings.AudioCodecIndex)))
        AddOggSteps(*job, settings, choices);
    // The file the batch checks is the muxed MP4 when repacking, otherwise the rip itself.
    QString final = output;
    if (settings.ContainerIndex == ctMP4)
        final = AddMp4Steps(*job, settings);
    job->FilesToCheck << final;
    // TempFiles are included so that later jobs and Renamed also treat the list file and repack
    // leftovers as written.
    job->WrittenFiles << output << final << job->TempFiles;
    job->Caption = Text::Quoted(choices.DiscFolder) + QLatin1Char(' ') + choices.TitleText +
                   QStringLiteral(" to ") + Text::Quoted(Text::FileName(final));
    // The recipe copies the settings, choices and range. Its Choices.Title is repointed to its own
    // title copy, so a rebuild does not depend on the tab's title object still existing.
    auto recipe = std::make_shared<TDVDJobRecipe>(TDVDJobRecipe{settings, choices, {}, range});
    if (choices.Title != nullptr)
        recipe->Title = *choices.Title;
    recipe->Choices.Title = &recipe->Title;
    job->Recipe = std::move(recipe);
    return job;
}

std::unique_ptr<TDVDJob> TDVDJobBuilder::Renamed(const TDVDJob& job,
                                                 const QList<const TDVDJob*>& others) {
    // The renaming list is the job's own working file, written again by every run.
    const bool taken =
        std::any_of(job.WrittenFiles.cbegin(), job.WrittenFiles.cend(), [&](const QString& file) {
            return file != job.RenameListFile && QFileInfo(file).isFile();
        });
    // When none of the job's outputs exists yet, or there is no recipe, null means the job can run
    // as it is. Otherwise Build's UniqueOutput moves the outputs past the existing names.
    if (!taken || !job.Recipe)
        return nullptr;
    const TDVDJobRecipe& recipe = *job.Recipe;
    return Build(recipe.Settings, recipe.Choices, recipe.Range, others);
}

// The Ogg Vorbis finish, or the MP2 retag finish for the containers that need it.
void TDVDJobBuilder::AddOggSteps(TDVDJob& job, const ConversionSettings& settings,
                                 const TDVDJobChoices& choices) {
    const QString listFile = renameListFile(FCore.folders().FTempFolder, job.OutputFile);
    // The only other way here is NeedsMp2Retag, so any codec other than Ogg Vorbis means
    // retagging.
    const bool retag = settings.AudioCodecIndex != acOggVorbis;
    const TOggReencode ogg =
        retag ? TMencoderChain::Mp2Retag(job.OutputFile, listFile, FCore.tools().FDVDRenamePath)
              : TMencoderChain::OggReencode(job.OutputFile, settings.AudioBitrate, listFile,
                                            FCore.tools().FDVDRenamePath);
    // The FFmpeg step gets a FilePaths entry; the renaming step gets none, and its empty program
    // means the line names the tool itself.
    AddStep(job, ogg.ReencodeLine, FCore.tools().FFFMpegPath, TDVDProcessType::dvdffmpeg,
            retag ? QStringLiteral("Tagging audio") : QStringLiteral("Encoding"),
            retag ? QStringLiteral("MP2 tagging command: ")
                  : QStringLiteral("Ogg encoding command: "));
    job.FilePaths << choices.DiscFolder;
    AddStep(job, ogg.RenameLine, QString(), TDVDProcessType::dvdrenametool,
            QStringLiteral("Renaming"), QStringLiteral("Renaming command: "));
    job.RenameListFile = listFile;
    job.RenameListText = ogg.ListText;
    job.TempFiles << listFile;
    // Recorded as written so that later jobs steer clear of the temporary copy's name.
    job.WrittenFiles << ogg.Temporary;
}

// Returns the MP4 file.
QString TDVDJobBuilder::AddMp4Steps(TDVDJob& job, const ConversionSettings& settings) {
    const QString& output = job.OutputFile;
    const TMp4Repack repack = TMencoderChain::Mp4Repack(
        output, settings.VideoCodecIndex, settings.AudioCodecIndex, job.WithAudio,
        Text::ChangeFileExt(output, QStringLiteral(".mp4")));
    // Without an audio stream in the rip there is nothing to extract, and FFmpeg would fail.
    if (job.WithAudio) {
        AddStep(job, repack.AudioLine, FCore.tools().FFFMpegPath, TDVDProcessType::dvdffmpeg,
                QStringLiteral("Extracting audio"), QStringLiteral("Audio extraction command: "));
        // OutputFiles takes one entry per repack step: three with audio (extract audio, extract
        // video, mux), and two without.
        job.OutputFiles << output;
    }
    AddStep(job, repack.VideoLine, FCore.tools().FMencoderPath, TDVDProcessType::dvdmencoder,
            QStringLiteral("Extracting video"), QStringLiteral("Video extraction command: "));
    AddStep(job, repack.MuxLine, FCore.tools().FMp4BoxPath, TDVDProcessType::dvdmp4box,
            QStringLiteral("Muxing"), QStringLiteral("MP4 muxing command: "));
    job.OutputFiles << output << output;
    // The repack's intermediate files are deleted after the batch.
    job.TempFiles << repack.TempFiles;
    return repack.Muxed;
}

} // namespace brivantor
