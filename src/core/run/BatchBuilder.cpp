/*
 * Turns the source list and the conversion settings into encode jobs spread over parallel runners.
 * Build clears the dropped-source list, runs BuildSteps, and reports dropped sources whatever the
 * outcome. BuildSteps first runs checks and corrections that may ask questions, switch the
 * encoder, turn off two-pass or drop vanished files; any refusal ends the build as Stopped. It
 * then resets the run's state, fixes the encoder and two-pass choice for the run, and builds one
 * chain per source. A chain joins its runner only when all of it, including its path and quote
 * checks and its list file, succeeded; one failing source empties every runner and gives Failed.
 * ExportScript writes the runners' jobs to a script.
 */
#include "run/BatchBuilder.h"

#include "app/AppCore.h"
#include "app/TimeHelpers.h"
#include "cmdline/CommandLineText.h"
#include "cmdline/CustomTimeOptions.h"
#include "cmdline/FFMpegCommandLineCreator.h"
#include "cmdline/FFmpegFragments.h"
#include "cmdline/MencoderCommandLineCreator.h"
#include "cmdline/MencoderLimits.h"
#include "log/AppLog.h"
#include "platform/SystemInfo.h"
#include "platform/UserPrompt.h"
#include "run/BatchNames.h"
#include "run/BatchScript.h"
#include "run/MencoderChain.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"
#include "sources/SourceList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brivantor {

namespace {

using Text = TCommandLineText;

const QString kError = QStringLiteral("Error");
const QString kWarning = QStringLiteral("Warning");
const QString kNoSources =
    QStringLiteral("There are no files to convert. Please add files to the list first.");

} // namespace

// One source's chain while it is built; recorded only when the whole chain could be built.
struct TBatchBuilder::TChain {
    const TFileInfoItem& item;
    // A per-source copy of the settings, so the encoder and two-pass choice made for one source
    // never reach FSettings or the next source.
    ConversionSettings work;
    // Template job: AppendJob copies it into jobs, so a process type, path or duration set on it
    // carries into every later job of the chain until it is set again.
    TEncodeJob job;
    QList<TEncodeJob> jobs;
    // Moved into FCore.FFilesToCheck only when the whole chain was recorded.
    QStringList filesToCheck;
    QStringList tempFiles;
    // Every path a job line names, checked by Text::CanCarryPaths before the chain is recorded.
    QStringList pathsToCarry;
    QString encoded;   // E, the file the encoder writes
    QString finalFile; // F, the file the chain ends with
    // Empty unless AddOggJobs set it; BuildSourceJobs writes listText there as the last step
    // before recording.
    QString listFile;
    QString listText;
    // Length of the source's range, replaced by the rounded seconds that the user's own options
    // keep when they give one.
    int duration = 0;
};

TBatchBuilder::TBatchBuilder(TAppCore& core, TSourceList& sources, ConversionSettings& settings,
                             const ProgramSettings& program, TUserPrompt& prompt, QObject* parent)
    : QObject(parent), FCore(core), FSources(sources), FSettings(settings), FProgram(program),
      FPrompt(prompt), FProcessors(TSystemInfo::logicalProcessorCount()) {
    // One job list per possible runner, so FRunners[runner] is valid for any index ProcessCount
    // can yield.
    for (int runner = 0; runner < RunnerCount; ++runner)
        FRunners.append(QList<TEncodeJob>());
}

TBatchBuilder::TOutcome TBatchBuilder::Build() {
    // Cleared here, not in BuildSteps, because DropVanishedSources fills it during the steps and
    // the report below reads it after they end.
    FDroppedSources.clear();
    const TOutcome outcome = BuildSteps();
    // Reported on Stopped and Failed too, so a source removed from the list is never left
    // unmentioned.
    ReportDroppedSources();
    return outcome;
}

TBatchBuilder::TOutcome TBatchBuilder::BuildSteps() {
    // Jobs from an earlier build are cleared before any check, so a stopped build leaves nothing
    // behind for ExportScript.
    FErrorText.clear();
    for (QList<TEncodeJob>& jobs : FRunners)
        jobs.clear();
    FConverterTotalCMDCount = 0;
    // An empty list is said at once: no question about the choices is worth asking for it.
    if (!CheckSources() || !CheckChoices() || !CorrectChoices() || !PrepareFolders() ||
        !CheckSubtitleEncoder())
        return TOutcome::Stopped;

    // waitFinished follows on both outcomes of BuildJobs, so the wait state always closes.
    Q_EMIT waitStarted(QStringLiteral("Creating command lines..."));
    // Runs only after every check has passed, so a stopped build keeps the previous run's
    // temporary files and lists.
    ResetRun();
    const int runners = ProcessCount();
    // Read once for the run: BuildSourceJobs and ExportScript's default name use these, not
    // FSettings, for every source.
    FConstEncoderIndex = FSettings.EncoderIndex;
    FConstTwoPassMode = FSettings.TwoPass;
    const bool built = BuildJobs(runners);
    Q_EMIT waitFinished();
    return built ? TOutcome::Built : TOutcome::Failed;
}

bool TBatchBuilder::CorrectChoices() {
    // Without a video to encode, FFmpeg is used in a single pass.
    if (FSettings.VideoCodecIndex == vcNone || FSettings.VideoCodecIndex == vcDirectCopy) {
        FSettings.EncoderIndex = enFFMpeg;
        FSettings.TwoPass = false;
    }
    QDir().mkpath(FCore.folders().scriptFolder());
    // Copying the audio needs FFmpeg: declining the switch stops the build.
    if (FSettings.AudioCodecIndex == acDirectCopy && FSettings.EncoderIndex == enMEncoder &&
        !AskAudioCopyEncoder())
        return false;
    // Vanished files go before the audio check, so the check looks only at files still present; if
    // none remain, PrepareFolders stops the build.
    DropVanishedSources();
    if (!CheckAudioSources())
        return false;
    // A yes turns two-pass off; a no keeps it and the build goes on.
    if (FSettings.TwoPass && FSettings.VideoCodecIndex == vcVP8 &&
        FSettings.EncoderIndex == enMEncoder &&
        FPrompt.question(kWarning, QStringLiteral("Two pass VP8 encoding with Mencoder is "
                                                  "problematic at the moment. Would you like to "
                                                  "do a single pass?")))
        FSettings.TwoPass = false;
    if (FSettings.VideoCodecIndex == vcVP8 &&
        (FSettings.AudioCodecIndex != acOggVorbis || FSettings.ContainerIndex != ctWEBM))
        return message(QStringLiteral("VP8 video codec works with only OggVorbis as audio codec "
                                      "and Webm as container."));
    return CheckContainerCarries();
}

// FFmpeg learns that a muxer has no tag for a codec only after the encoder has opened, and
// SVT-AV1 then never returns: AV1 into such a container would hang the batch.
bool TBatchBuilder::CheckContainerCarries() {
    const int video = FSettings.VideoCodecIndex;
    const int audio = FSettings.AudioCodecIndex;
    const int container = FSettings.ContainerIndex;
    // VP9 is allowed in MP4, MKV, Webm and AVI, AV1 only in the first three; e.g. VP9 in AVI
    // passes here while AV1 in AVI is refused.
    const bool modern = video == vcVP9 || video == vcAV1;
    const bool mp4MkvWebm = container == ctMP4 || container == ctMKV || container == ctWEBM;
    if (modern && !mp4MkvWebm && !(video == vcVP9 && container == ctAVI))
        return message(video == vcVP9 ? QStringLiteral("VP9 video codec works with only MP4, MKV, "
                                                       "Webm and AVI as container.")
                                      : QStringLiteral("AV1 video codec works with only MP4, MKV "
                                                       "and Webm as container."));
    // With video "None" the output is audio alone, which this check does not limit.
    if (audio == acOpus && video != vcNone && !mp4MkvWebm)
        return message(QStringLiteral("Opus audio codec works with only MP4, MKV and Webm as "
                                      "container."));
    // VP9 or AV1 in Webm with AAC audio, for instance, is refused; no audio at all is allowed.
    if (modern && container == ctWEBM && audio != acOpus && audio != acOggVorbis && audio != acNone)
        return message(QStringLiteral("The Webm container carries only Opus and OggVorbis "
                                      "audio."));
    return true;
}

bool TBatchBuilder::BuildJobs(int runners) {
    for (int source = 0; source < FSources.count(); ++source) {
        // Keeps the window answering, and showing the per-source status, while lines are built.
        QCoreApplication::processEvents();
        // Sources are dealt round-robin: five sources over two runners go to runners 0, 1, 0, 1,
        // 0.
        if (!BuildSourceJobs(source, source % runners)) {
            // One failing source discards the jobs and files already gathered for every source, so
            // no partial batch remains.
            for (QList<TEncodeJob>& jobs : FRunners)
                jobs.clear();
            FCore.FFilesToCheck.clear();
            return false;
        }
    }
    // Counted only after every source succeeded.
    for (const QList<TEncodeJob>& jobs : FRunners)
        FConverterTotalCMDCount += static_cast<int>(jobs.size());
    return true;
}

bool TBatchBuilder::CheckChoices() {
    if (FSettings.VideoCodecIndex == vcNone && FSettings.AudioCodecIndex == acNone)
        return message(QStringLiteral("Please select at a video or audio codec!"));
    if (FSettings.EncoderIndex == enMEncoder && !CheckMencoderChoices())
        return false;
    // With Speex, only these sample-rate rows are accepted.
    static const QList<int> speexRates{0, 2, 4, 7};
    if (FSettings.AudioCodecIndex == acSpeex &&
        !speexRates.contains(FSettings.AudioSampleRateIndex))
        return message(QStringLiteral("Selected sample rate is not supported by Speex! Speex "
                                      "supports 8000Hz, 16000Hz and 32000Hz sampling rates."));
    // A bitrate that is not digits cannot make a working line: say so as the window always did,
    // and go no further when a line would carry it.
    bool badBitrate = false;
    // Both bitrate messages may be shown; the build stops only when a bad value would appear in a
    // command line, so a bad bitrate the chosen mode does not use costs a message but not the run.
    if (FSettings.VideoCodecIndex != vcProRes && FSettings.VideoCodecIndex != vcDirectCopy &&
        !IsStringNumeric(FSettings.VideoBitrate)) {
        message(QStringLiteral("Please enter a valid video bitrate value!"));
        badBitrate = FSettings.videoBitrateUsed();
    }
    if (FSettings.AudioCodecIndex != acOpus && FSettings.AudioCodecIndex != acDirectCopy &&
        !IsStringNumeric(FSettings.AudioBitrate)) {
        message(QStringLiteral("Please enter a valid audio bitrate value!"));
        badBitrate = badBitrate || FSettings.audioBitrateUsed();
    }
    if (badBitrate)
        return false;
    // A warning box rather than an error one, but it still stops the build.
    if (FSettings.useCRF() && FSettings.TwoPass) {
        FPrompt.message(kWarning, QStringLiteral("CRF is incompatible with two pass!"),
                        TMessageIcon::Warning);
        return false;
    }
    return true;
}

bool TBatchBuilder::CheckMencoderChoices() {
    const QString refusal =
        TMencoderLimits::Refusal(FSettings, FSettings.AudioCodecIndex != acNone);
    // An empty refusal means MEncoder accepts the choices; otherwise message shows it and yields
    // false.
    return refusal.isEmpty() || message(refusal);
}

// An output of audio alone (video "None", or a source without video) from a source without an
// audio track would hold no stream at all, which FFmpeg refuses only after it has started.
bool TBatchBuilder::CheckAudioSources() {
    QStringList silent;
    for (int source = 0; source < FSources.count(); ++source) {
        const TFileInfoItem& item = *FSources.item(source);
        // A source counts as audio-only when video is "None" or it has no FFmpeg video stream.
        const bool audioOnly = FSettings.VideoCodecIndex == vcNone || item.FFMmpegVideoID == -1;
        if (audioOnly && item.AudioTracks.isEmpty())
            silent << item.FilePath;
    }
    if (silent.isEmpty())
        return true;
    // All silent sources are named in one message rather than one box each.
    return message(QStringLiteral("These files have no audio track, so no audio-only output can "
                                  "be made of them:\n") +
                   silent.join(QLatin1Char('\n')));
}

bool TBatchBuilder::CheckSources() {
    if (FSources.count() > 0)
        return true;
    FPrompt.message(QStringLiteral("Info"), kNoSources, TMessageIcon::Information);
    return false;
}

bool TBatchBuilder::PrepareFolders() {
    // The log folder is made even when the build then stops.
    QDir().mkpath(FCore.folders().FLogFolder);
    // Every source may have gone from the disk since it was added.
    if (!CheckSources() || FSettings.OutputFolder.isEmpty())
        return false;
    // An empty output folder stops the build without a message; an existing folder is used as it
    // is, and a missing one is created.
    if (!QFileInfo(FSettings.OutputFolder).isDir() && !QDir().mkpath(FSettings.OutputFolder))
        return message(QStringLiteral("Can't create output folder!"));
    return true;
}

void TBatchBuilder::DropVanishedSources() {
    // Walks backwards so that removing a row never shifts rows still to be visited; prepending
    // then restores list order, e.g. gone rows 1 and 3 are met as 3, then 1, and reported as 1, 3.
    for (int source = FSources.count() - 1; source >= 0; --source) {
        const QString path = FSources.item(source)->FilePath;
        if (QFileInfo(path).isFile())
            continue;
        AddToLog(0, QStringLiteral("Removing ") + path +
                        QStringLiteral(" from list, because it does not exist."));
        FSources.Remove({source});
        FDroppedSources.prepend(path);
    }
}

// Told once, after the start has ended one way or the other, so that no source leaves the list
// unnoticed.
void TBatchBuilder::ReportDroppedSources() {
    if (FDroppedSources.isEmpty())
        return;
    FPrompt.notice(kWarning,
                   QStringLiteral("These files were removed from the list, because they no "
                                  "longer exist:\n") +
                       FDroppedSources.join(QLatin1Char('\n')),
                   TMessageIcon::Warning);
}

bool TBatchBuilder::CheckSubtitleEncoder() {
    // A copied or absent video has no picture to burn subtitles into, so the question is not
    // asked for those.
    if (FSettings.EncoderIndex != enFFMpeg || !FSettings.EnableSubtitles ||
        FSettings.VideoCodecIndex == vcNone || FSettings.VideoCodecIndex == vcDirectCopy)
        return true;
    // The switch is offered only where MEncoder can take the other choices, with the audio
    // codec moved to the nearest one it encodes when it cannot take the chosen one.
    ConversionSettings withMencoder = FSettings;
    // The switch is tried on a copy: FSettings changes only after the user agrees.
    withMencoder.EncoderIndex = enMEncoder;
    const int audio = MencoderAudioFor(withMencoder);
    // When no audio codec works with MEncoder, FFmpeg is kept without asking, and only the log
    // says why.
    if (audio < 0) {
        AddToLog(0, QStringLiteral("Subtitles are not burnt in: ") +
                        TMencoderLimits::Refusal(withMencoder, true));
        return true;
    }
    // Declining keeps FFmpeg and lets the build go on.
    if (!FPrompt.question(QStringLiteral("Subtitles, FFmpeg and Mencoder"),
                          QStringLiteral("You enabled subtitles but selected FFmpeg as encoder. "
                                         "FFmpeg cannot hard-code subtitles to videos. Mencoder "
                                         "can do that. Change encoder to Mencoder from FFmpeg?")))
        return true;
    FSettings.EncoderIndex = enMEncoder;
    // A changed audio codec is both logged and told, since the user did not choose it.
    if (audio != FSettings.AudioCodecIndex) {
        const QString before =
            TConversionLists::label(TConversionLists::AudioCodecs(), FSettings.AudioCodecIndex);
        const QString after = TConversionLists::label(TConversionLists::AudioCodecs(), audio);
        FSettings.AudioCodecIndex = audio;
        const QString text = QStringLiteral("Mencoder cannot encode the audio as %1 here, so "
                                            "the audio codec was changed to %2.")
                                 .arg(before, after);
        AddToLog(0, text);
        FPrompt.notice(QStringLiteral("Info"), text, TMessageIcon::Information);
    }
    // The whole MEncoder check runs again on the switched settings, not just the audio part.
    return CheckMencoderChoices();
}

// The audio codec row MEncoder can encode with the other choices of `settings`: the chosen one,
// or the nearest of those it takes (a copied stream, which needs FFmpeg, included); -1 when the
// video or the container leaves it no way.
int TBatchBuilder::MencoderAudioFor(const ConversionSettings& settings) {
    // The chosen codec is tried first, then its fallbacks in order; e.g. AC3 refused by MEncoder
    // tries MP2, then MP3.
    QList<int> candidates{settings.AudioCodecIndex};
    switch (settings.AudioCodecIndex) {
    case acAAC:
    case acOpus:
    case acDirectCopy:
        candidates << acMp3 << acMp2;
        break;
    case acAC3:
        candidates << acMp2 << acMp3;
        break;
    case acSpeex:
        candidates << acMp3;
        break;
    case acFlac:
        candidates << acWAV << acMp3;
        break;
    default:
        candidates << acMp3;
        break;
    }
    for (const int audio : candidates) {
        if (audio == acDirectCopy)
            continue;
        ConversionSettings trial = settings;
        trial.AudioCodecIndex = audio;
        if (TMencoderLimits::Refusal(trial, audio != acNone).isEmpty())
            return audio;
    }
    return -1;
}

bool TBatchBuilder::AskAudioCopyEncoder() {
    // A yes switches to FFmpeg; a no stops the build.
    if (!FPrompt.question(QStringLiteral("Audio direct copy"),
                          QStringLiteral("Directly copying audio stream only works with FFMpeg. "
                                         "Do you want to change encoder to it?")))
        return false;
    FSettings.EncoderIndex = enFFMpeg;
    return true;
}

void TBatchBuilder::ResetRun() {
    // A hook, when set, replaces the whole default reset.
    if (FResetRun) {
        FResetRun();
        return;
    }
    FCore.DeleteTempFiles();
    FCore.FTempFilesToDelete.clear();
    FCore.FTimePassed = 0;
    FCore.FFilesToCheck.clear();
}

int TBatchBuilder::ProcessCount() {
    // Capped by the number of sources, then held within 1..RunnerCount; e.g. three sources with
    // eight processes allowed give three runners, as long as RunnerCount allows three.
    int count = qMin(FSources.count(), FProgram.processCount());
    count = qBound(1, count, RunnerCount);
    if (FProcessors < count)
        AddToLog(0, QStringLiteral(
                        "[Warning] Number of parallel processes is greater than CPU core count."));
    // Recorded before the H.264 single-process rule, so it can differ from the runner count
    // returned.
    FEncodeProcessCount = count;
    if (FSettings.VideoCodecIndex == vcH264 && FProgram.SingleProcessX264)
        return 1;
    return count;
}

bool TBatchBuilder::BuildSourceJobs(int source, int runner) {
    const TFileInfoItem& item = *FSources.item(source);
    Q_EMIT waitStatusChanged(QStringLiteral("Creating command lines (") +
                             Text::FileName(item.FilePath) + QLatin1Char(')'));
    TChain chain{item, FSettings};
    chain.job.SourceFileName = item.FilePath;
    chain.job.FileListIndex = source;
    chain.duration = item.EndPosition - item.StartPosition;
    // A source without an FFmpeg video stream always uses FFmpeg in one pass, whatever the run's
    // choice.
    const bool audioOnly = item.FFMmpegVideoID == -1;
    const bool ffmpeg = audioOnly || FConstEncoderIndex == enFFMpeg;
    // The choice for this source goes into a copy, so the window keeps the run's choice.
    chain.work.EncoderIndex = ffmpeg ? enFFMpeg : enMEncoder;
    chain.work.TwoPass = !audioOnly && FConstTwoPassMode;
    // The user's own options may cut the output short on purpose; progress and the output test
    // then measure it by what they keep.
    const std::optional<double> kept = TCustomTimeOptions::OutputSeconds(
        TCustomTimeOptions::UserTexts(FSettings, !ffmpeg), !ffmpeg, chain.duration);
    // LengthKnown is set only when the user's options give a kept length.
    chain.job.LengthKnown = kept.has_value();
    if (kept)
        chain.duration = qRound(*kept);

    const bool built = ffmpeg ? AddFFmpegJobs(chain) : AddMencoderJobs(chain, source);
    if (!built)
        return sourceFailed(source, FErrorText);
    QString reason;
    // Path and quote checks run on the finished chain, before anything is written or recorded.
    if (!Text::CanCarryPaths(chain.pathsToCarry, reason) || !CheckJobLines(chain.jobs, reason))
        return sourceFailed(source, reason);
    QString listError;
    // The list file is written only after every other check passed, so a refused source leaves no
    // list file behind.
    if (!chain.listFile.isEmpty() &&
        !TMencoderChain::WriteListFile(chain.listFile, chain.listText, listError))
        return sourceFailed(source, QStringLiteral("Cannot write the list file ") + chain.listFile +
                                        QStringLiteral(": ") + listError);
    // The only place a chain reaches the runners and FCore's lists, so they hold whole chains
    // only.
    FRunners[runner] += chain.jobs;
    FCore.FFilesToCheck += chain.filesToCheck;
    FCore.FTempFilesToDelete += chain.tempFiles;
    return true;
}

TCommandLineContext TBatchBuilder::contextFor(const TChain& chain) const {
    return {chain.work, FProgram, FCore.folders().FAppDataFolder, FProcessors, FSources.count()};
}

// The encoder's own jobs: two passes, each from a builder of its own, or one pass. `output` is
// the file the last of them writes.
template <typename TCreator>
bool TBatchBuilder::AddEncoderJobs(TChain& chain, TEncoderCommandLine (TCreator::*lines)(),
                                   QString& output) {
    const TCommandLineContext context = contextFor(chain);
    const int source = chain.job.FileListIndex;
    // Each pass comes from a fresh creator; both lines are built and checked before either job is
    // appended, so a failing second pass leaves no first-pass job.
    if (chain.work.TwoPass) {
        TCreator first(context, chain.item, source);
        const QString firstLine = (first.*lines)().FirstPassCMD;
        if (!first.errorText().isEmpty())
            return fail(first.errorText());
        TCreator second(context, chain.item, source);
        const QString secondLine = (second.*lines)().SeconPassCMD;
        if (!second.errorText().isEmpty())
            return fail(second.errorText());
        AppendJob(chain, firstLine, QStringLiteral(" 1st pass of 2"), first.OutputFile());
        AppendJob(chain, secondLine, QStringLiteral(" 2nd pass of 2"), second.OutputFile());
        output = second.OutputFile();
        return true;
    }
    TCreator creator(context, chain.item, source);
    const QString line = (creator.*lines)().SinglePassCMD;
    if (!creator.errorText().isEmpty())
        return fail(creator.errorText());
    AppendJob(chain, line, QStringLiteral(" Encoding"), creator.OutputFile());
    output = creator.OutputFile();
    return true;
}

bool TBatchBuilder::AddFFmpegJobs(TChain& chain) {
    TEncodeJob& job = chain.job;
    job.ProcessType = TProcessType::ffmpeg;
    job.ProcessPath = FCore.tools().FFFMpegPath;
    job.SourceDuration = chain.duration;
    QString output;
    if (!AddEncoderJobs(chain, &TFFMpegCommandLineCreator::FMpegCommandLine, output))
        return false;
    chain.filesToCheck << output;
    return true;
}

bool TBatchBuilder::AddMencoderJobs(TChain& chain, int source) {
    TEncodeJob& job = chain.job;
    job.ProcessType = TProcessType::mencoder;
    job.ProcessPath = FCore.tools().FMencoderPath;
    if (!AddEncoderJobs(chain, &TMencoderCommandLineCreator::CommandLines, chain.encoded))
        return false;
    // The MP4 repack or the plain output sets finalFile, which AddOggJobs reads, so this step must
    // run first.
    if (chain.work.ContainerIndex == ctMP4) {
        AddMp4Jobs(chain);
    } else {
        chain.filesToCheck << chain.encoded;
        chain.finalFile = chain.encoded;
    }
    if (chain.work.AudioCodecIndex == acOggVorbis)
        AddOggJobs(chain, source);
    else if (TMencoderChain::NeedsMp2Retag(chain.work.ContainerIndex, chain.work.AudioCodecIndex))
        AddOggJobs(chain, source, true);
    return true;
}

void TBatchBuilder::AddMp4Jobs(TChain& chain) {
    const QString& encoded = chain.encoded;
    // Audio is extracted only when the source has audio and an audio codec is chosen.
    const bool withAudio = chain.item.AudioIndex != -1 && chain.work.AudioCodecIndex != acNone;
    const TMp4Repack repack = TMencoderChain::Mp4Repack(
        encoded, chain.work.VideoCodecIndex, chain.work.AudioCodecIndex, withAudio,
        TBatchNames::MuxOutputName(encoded, QStringLiteral(".mp4")));
    TEncodeJob& job = chain.job;
    // Job order is audio extraction through FFmpeg when present, then video extraction through
    // MEncoder, then muxing through MP4Box; all three record the encoded file as their output.
    if (withAudio) {
        job.ProcessType = TProcessType::ffmpeg;
        job.ProcessPath = FCore.tools().FFFMpegPath;
        job.SourceDuration = chain.duration;
        AppendJob(chain, repack.AudioLine, QStringLiteral("Extracting audio"), encoded);
    }
    job.ProcessType = TProcessType::mencoder;
    job.ProcessPath = FCore.tools().FMencoderPath;
    AppendJob(chain, repack.VideoLine, QStringLiteral("Extracting video"), encoded);
    job.ProcessType = TProcessType::mp4box;
    job.ProcessPath = FCore.tools().FMp4BoxPath;
    job.SourceDuration = chain.duration;
    AppendJob(chain, repack.MuxLine, QStringLiteral("Muxing"), encoded);

    chain.tempFiles << repack.TempFiles;
    chain.pathsToCarry << repack.Video << repack.Audio << repack.Muxed;
    // Only the muxed file is checked after the run; the encoded file is not.
    chain.filesToCheck << repack.Muxed;
    chain.finalFile = repack.Muxed;
}

void TBatchBuilder::AddOggJobs(TChain& chain, int source, bool mp2Retag) {
    // Named after the source row, so two sources never share a list file.
    chain.listFile = IncludeBackslash(FCore.folders().FTempFolder) + QString::number(source) +
                     QStringLiteral(".txt");
    const QString renamer = FCore.tools().FDVDRenamePath;
    const TOggReencode ogg =
        mp2Retag ? TMencoderChain::Mp2Retag(chain.finalFile, chain.listFile, renamer)
                 : TMencoderChain::OggReencode(chain.finalFile, chain.work.AudioBitrate,
                                               chain.listFile, renamer);
    TEncodeJob& job = chain.job;
    job.ProcessType = TProcessType::ffmpeg;
    job.ProcessPath = FCore.tools().FFFMpegPath;
    // Reuses the previous job's output path as its own.
    AppendJob(chain, ogg.ReencodeLine,
              mp2Retag ? QStringLiteral("Tagging audio") : QStringLiteral("Encoding"),
              job.EncodingOutputFilePath);
    AddToLog(TAppLog::DVDCommandChannel, (mp2Retag ? QStringLiteral("MP2 tagging command: ")
                                                   : QStringLiteral("Ogg encoding command: ")) +
                                             ogg.ReencodeLine);

    chain.listText = ogg.ListText;
    // The rename step runs with no process path.
    job.ProcessType = TProcessType::renametool;
    job.ProcessPath.clear();
    AppendJob(chain, ogg.RenameLine, QStringLiteral("Renaming"), job.EncodingOutputFilePath);
    AddToLog(TAppLog::DVDCommandChannel, QStringLiteral("Renaming command: ") + ogg.RenameLine);
    // The list file is deleted after the run, together with the other temporary files.
    chain.tempFiles << chain.listFile;
    chain.pathsToCarry << ogg.Temporary << renamer << chain.listFile;
}

void TBatchBuilder::AppendJob(TChain& chain, const QString& commandLine, const QString& information,
                              const QString& outputFile) {
    chain.job.CommandLine = commandLine;
    chain.job.EncodingInformation = information;
    chain.job.EncodingOutputFilePath = outputFile;
    // A copy goes into the list, so later changes to the template leave appended jobs as they
    // were.
    chain.jobs << chain.job;
}

bool TBatchBuilder::CheckJobLines(const QList<TEncodeJob>& jobs, QString& reason) const {
    for (const TEncodeJob& job : jobs) {
        // A line that JobArguments cannot split is refused with the line itself in the reason.
        if (!TBatchScript::JobArguments(job)) {
            reason = QStringLiteral("a command line holds a double quote that is not closed "
                                    "(see the custom options): ") +
                     job.CommandLine;
            return false;
        }
    }
    return true;
}

QString TBatchBuilder::ExportScript(const QString& path, const QDateTime& startTime,
                                    QString& errorText) const {
    QString target = path;
    // Without a path, a default under the app-data folder is named from the encoder and the start
    // time.
    if (target.isEmpty()) {
        QDir().mkpath(FCore.folders().scriptFolder());
        target = TBatchScript::DefaultPath(
            FCore.folders().FAppDataFolder, FConstEncoderIndex,
            TBatchNames::ScriptStamp(TBatchNames::StartTimeText(startTime)));
    }
    // An empty return means the write failed, with the cause left in errorText.
    if (!TBatchScript::Write(target, FRunners, errorText))
        return {};
    return target;
}

bool TBatchBuilder::message(const QString& text) {
    // Always yields false, so a check can end with return message(...).
    FPrompt.message(kError, text, TMessageIcon::Error);
    return false;
}

bool TBatchBuilder::fail(const QString& reason) {
    // Only records the reason: sourceFailed turns it into the logged text, and no box is shown
    // here.
    FErrorText = reason;
    return false;
}

bool TBatchBuilder::sourceFailed(int source, const QString& reason) {
    // Names the source and its reason; BuildJobs' caller reads FErrorText after Failed.
    FErrorText = QStringLiteral("Cannot create command lines for \"") +
                 FSources.item(source)->FilePath + QStringLiteral("\": ") + reason;
    AddToLog(0, FErrorText);
    return false;
}

} // namespace brivantor
