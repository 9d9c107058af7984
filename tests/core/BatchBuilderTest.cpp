/*
 * Tests TBatchBuilder on the fixture's temporary tree. The checks cover the messages that stop a
 * start and the questions that correct settings in place, dropping sources gone from disk, and how
 * sources are dealt to runners. They also cover the exact job chains of FFmpeg two-pass, MEncoder
 * MP4 and MEncoder Ogg, failures that keep no jobs, and script export. Each case calls build(),
 * which makes a fresh recording prompt, and then reads what that prompt collected and the runners'
 * job lists. TBatchNames::MuxOutputName is tested on its own at the end.
 */
#include "ArgvMatch.h"
#include "BatchBuilderFixture.h"
#include "run/BatchNames.h"

#include <functional>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

using TOutcome = TBatchBuilder::TOutcome;

class BatchBuilderTest : public test::TBatchFixture {
protected:
    // Sums the jobs of all runners; a result of 0 after a stopped or failed build shows that no
    // partial batch was kept.
    int jobCount() const {
        int count = 0;
        for (const QList<TEncodeJob>& jobs : builder->runners())
            count += static_cast<int>(jobs.size());
        return count;
    }
    QString out(const QString& name) const { return path(QStringLiteral("Out/Videos/") + name); }
    // Wraps text in double quotes, the form the expected command lines below use for paths.
    static QString q(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }
};

// One setting change and the single error message that build() must stop with.
struct TStopCase {
    const char* name;
    std::function<void(ConversionSettings&)> choose;
    const char* message;
};

TEST_F(BatchBuilderTest, ChecksThatStopTheStart) {
    const std::vector<TStopCase> cases{
        {"nothing to encode",
         [](ConversionSettings& s) {
             s.VideoCodecIndex = vcNone;
             s.AudioCodecIndex = acNone;
         },
         "Please select at a video or audio codec!"},
        {"speex", [](ConversionSettings& s) { s.AudioCodecIndex = acSpeex; },
         "Mencoder does not support encoding audio with Speex codec!"},
        {"opus", [](ConversionSettings& s) { s.AudioCodecIndex = acOpus; },
         "Mencoder does not support encoding audio with Opus codec!"},
        {"prores", [](ConversionSettings& s) { s.VideoCodecIndex = vcProRes; },
         "Mencoder does not support encoding video with ProRes codec!"},
        {"x265", [](ConversionSettings& s) { s.VideoCodecIndex = vcX265; },
         "Mencoder does not support encoding video with x265 codec!"},
        {"aac", [](ConversionSettings& s) { s.AudioCodecIndex = acAAC; },
         "Mencoder does not support encoding audio with AAC codec!"},
        {"ac3", [](ConversionSettings& s) { s.AudioCodecIndex = acAC3; },
         "Mencoder does not support encoding audio with AC3 codec!"},
        {"yadif",
         [](ConversionSettings& s) {
             s.EnableDeint = true;
             s.DeintMethodIndex = 2;
         },
         "Mencoder does not support deinterlacing with Yadif!"},
        {"speex rate",
         [](ConversionSettings& s) {
             s.EncoderIndex = enFFMpeg;
             s.AudioCodecIndex = acSpeex;
             s.AudioSampleRateIndex = 5;
         },
         "Selected sample rate is not supported by Speex! Speex supports 8000Hz, 16000Hz and "
         "32000Hz sampling rates."},
        {"video bitrate", [](ConversionSettings& s) { s.VideoBitrate = QStringLiteral("5l2"); },
         "Please enter a valid video bitrate value!"},
        {"audio bitrate", [](ConversionSettings& s) { s.AudioBitrate = QString(); },
         "Please enter a valid audio bitrate value!"},
        {"vp8",
         [](ConversionSettings& s) {
             s.EncoderIndex = enFFMpeg;
             s.VideoCodecIndex = vcVP8;
             s.ContainerIndex = ctWEBM;
         },
         "VP8 video codec works with only OggVorbis as audio codec and Webm as container."},
        {"av1 in mov",
         [](ConversionSettings& s) {
             s.VideoEncoderListChange(vcAV1);
             s.ContainerIndex = ctMOV;
         },
         "AV1 video codec works with only MP4, MKV and Webm as container."},
        {"vp9 in flv",
         [](ConversionSettings& s) {
             s.VideoEncoderListChange(vcVP9);
             s.AudioCodecIndex = acOpus;
             s.ContainerIndex = ctFLV;
         },
         "VP9 video codec works with only MP4, MKV, Webm and AVI as container."},
        {"opus in avi",
         [](ConversionSettings& s) {
             s.EncoderIndex = enFFMpeg;
             s.VideoCodecIndex = vcMpeg4;
             s.AudioCodecIndex = acOpus;
             s.AudioSampleRateIndex = 6;
         },
         "Opus audio codec works with only MP4, MKV and Webm as container."},
        {"aac in webm",
         [](ConversionSettings& s) {
             s.VideoEncoderListChange(vcAV1);
             s.AudioCodecIndex = acAAC;
             s.ContainerIndex = ctWEBM;
         },
         "The Webm container carries only Opus and OggVorbis audio."},
        {"output folder",
         [this](ConversionSettings& s) {
             // The captured `this` lets the case call touch; "blocker" becomes a plain file, so no
             // output folder can be made beneath it.
             s.OutputFolder = touch(QStringLiteral("blocker")) + QStringLiteral("/Out");
         },
         "Can't create output folder!"}};
    addSource(QStringLiteral("clip.mkv"));
    for (const TStopCase& c : cases) {
        // Each case starts from fresh settings, so the previous case's change cannot reach it.
        // Subtitles are turned off so that no subtitle question is asked.
        settings = ConversionSettings();
        settings.OutputFolder = path(QStringLiteral("Out"));
        settings.EnableSubtitles = false;
        c.choose(settings);
        EXPECT_EQ(build(), TOutcome::Stopped) << c.name;
        // Exactly one message per case: the first failing check ends the start.
        EXPECT_EQ(prompt->messages, QStringList{QString::fromUtf8(c.message)}) << c.name;
        EXPECT_EQ(prompt->captions, QStringList{QStringLiteral("Error")}) << c.name;
        EXPECT_EQ(jobCount(), 0) << c.name;
    }
    // CRF with two passes is a warning.
    settings = ConversionSettings();
    settings.OutputFolder = path(QStringLiteral("Out"));
    settings.EncoderIndex = enFFMpeg;
    settings.EnableSubtitles = false;
    settings.VideoCodecIndex = vcH264;
    // This combination is a warning, not an error, yet the start still stops, under the caption
    // "Warning".
    settings.X264Advanced = settings.X264UseCRF = settings.TwoPass = true;
    EXPECT_EQ(build(), TOutcome::Stopped);
    EXPECT_EQ(prompt->captions, QStringList{QStringLiteral("Warning")});
    EXPECT_EQ(prompt->messages, QStringList{QStringLiteral("CRF is incompatible with two pass!")});
}

// With Huffyuv video and WAV audio, the invalid bitrate texts give the same messages that stop
// other codecs. Here both messages only warn, and one job is still built.
TEST_F(BatchBuilderTest, ABitrateNoLineCarriesOnlyWarns) {
    addSource(QStringLiteral("clip.mkv"));
    settings.EncoderIndex = enFFMpeg;
    settings.EnableSubtitles = false;
    settings.VideoCodecIndex = vcHuffyuv;
    settings.VideoBitrate = QStringLiteral("fast");
    settings.AudioCodecIndex = acWAV;
    settings.AudioBitrate = QStringLiteral("?");
    EXPECT_EQ(build(), TOutcome::Built);
    EXPECT_EQ(prompt->messages,
              (QStringList{QStringLiteral("Please enter a valid video bitrate value!"),
                           QStringLiteral("Please enter a valid audio bitrate value!")}));
    EXPECT_EQ(jobCount(), 1);
}

TEST_F(BatchBuilderTest, AnEmptyListSaysSoBeforeAnyQuestion) {
    const QStringList said{
        QStringLiteral("There are no files to convert. Please add files to the list first.")};
    settings.AudioCodecIndex = acDirectCopy; // MEncoder would ask to switch
    // The empty list is reported before the audio-copy question that MEncoder would otherwise
    // raise.
    EXPECT_EQ(build(), TOutcome::Stopped);
    EXPECT_EQ(prompt->captions, QStringList{QStringLiteral("Info")});
    EXPECT_EQ(prompt->messages, said);
    EXPECT_TRUE(prompt->questions.isEmpty());

    // Every source gone from the disk since it was added.
    // Those are named too, once the start has ended.
    settings.AudioCodecIndex = acMp3;
    const QString gone = addSource(QStringLiteral("gone.mkv")).FilePath;
    QFile::remove(gone);
    prompt->messages.clear();
    EXPECT_EQ(build(), TOutcome::Stopped);
    // The source vanished, which left the list empty. The "no files" message comes first and the
    // list of removed files comes after it.
    EXPECT_EQ(prompt->messages,
              said + QStringList{QStringLiteral("These files were removed from the list, because "
                                                "they no longer exist:\n") +
                                 gone});
}

TEST_F(BatchBuilderTest, AnEmptyOutputFolderStopsSilently) {
    addSource(QStringLiteral("clip.mkv"));
    settings.OutputFolder.clear();
    EXPECT_EQ(build(), TOutcome::Stopped);
    // An empty output folder stops the start without any message or question.
    EXPECT_TRUE(prompt->messages.isEmpty());
    EXPECT_TRUE(prompt->questions.isEmpty());
}

TEST_F(BatchBuilderTest, CorrectionsStayInTheSettings) {
    addSource(QStringLiteral("clip.mkv"));
    // Video "None" goes to FFmpeg in one pass; no subtitle question for it.
    settings.VideoCodecIndex = vcNone;
    settings.TwoPass = true;
    EXPECT_EQ(build(), TOutcome::Built);
    // build() changes the caller's settings: the encoder became FFmpeg and TwoPass was turned off.
    EXPECT_EQ(settings.EncoderIndex, enFFMpeg);
    EXPECT_FALSE(settings.TwoPass);
    EXPECT_TRUE(prompt->questions.isEmpty());

    // Audio copy with MEncoder: Yes switches, No stops.
    settings = ConversionSettings();
    settings.OutputFolder = path(QStringLiteral("Out"));
    settings.EnableSubtitles = false;
    settings.AudioCodecIndex = acDirectCopy;
    // No leaves the encoder unchanged and stops. The next build asks again, and Yes switches the
    // encoder to FFmpeg.
    EXPECT_EQ(build(false), TOutcome::Stopped);
    EXPECT_EQ(prompt->questions, QStringList{QStringLiteral(
                                     "Audio direct copy: Directly copying audio stream only "
                                     "works with FFMpeg. Do you want to change encoder to it?")});
    EXPECT_EQ(settings.EncoderIndex, enMEncoder);
    EXPECT_EQ(build(true), TOutcome::Built);
    EXPECT_EQ(settings.EncoderIndex, enFFMpeg);

    // Two-pass VP8 with MEncoder.
    settings = ConversionSettings();
    settings.OutputFolder = path(QStringLiteral("Out"));
    settings.EnableSubtitles = false;
    settings.VideoCodecIndex = vcVP8;
    settings.AudioCodecIndex = acOggVorbis;
    settings.ContainerIndex = ctWEBM;
    settings.TwoPass = true;
    EXPECT_EQ(build(true), TOutcome::Built);
    EXPECT_FALSE(settings.TwoPass);
    // One question is asked; answering Yes keeps the build going with TwoPass turned off.
    EXPECT_EQ(prompt->questions.size(), 1);

    // Subtitles with FFmpeg: Yes goes to MEncoder, No keeps FFmpeg.
    settings = ConversionSettings();
    settings.OutputFolder = path(QStringLiteral("Out"));
    settings.EncoderIndex = enFFMpeg;
    settings.VideoCodecIndex = vcMpeg4;
    EXPECT_EQ(build(false), TOutcome::Built);
    EXPECT_EQ(settings.EncoderIndex, enFFMpeg);
    EXPECT_TRUE(
        prompt->questions.at(0).startsWith(QStringLiteral("Subtitles, FFmpeg and Mencoder: ")));
    // Answering No keeps FFmpeg, and the first job runs ffmpeg.
    EXPECT_EQ(builder->runnerJobs(0).at(0).ProcessType, TProcessType::ffmpeg);
    EXPECT_EQ(build(true), TOutcome::Built);
    EXPECT_EQ(settings.EncoderIndex, enMEncoder);
    EXPECT_EQ(builder->runnerJobs(0).at(0).ProcessType, TProcessType::mencoder);

    // Audio MEncoder cannot encode moves to the nearest codec it takes, and the user is told;
    // No keeps everything as it was.
    struct TAudioCase {
        int audio;
        int becomes;
        const char* label;
    };
    const TAudioCase audioCases[] = {{acDirectCopy, acMp3, "Direct Copy"},
                                     {acAAC, acMp3, "AAC"},
                                     {acSpeex, acMp3, "Speex"},
                                     {acAC3, acMp2, "AC3"}};
    for (const TAudioCase& c : audioCases) {
        SCOPED_TRACE(c.label);
        // Each case starts from FFmpeg with the audio codec to test. No keeps the codec; Yes moves
        // to MEncoder and the mapped codec, for example AC3 to MP2, with one message naming both.
        settings.EncoderIndex = enFFMpeg;
        settings.AudioCodecIndex = c.audio;
        settings.AudioSampleRateIndex = 0;
        EXPECT_EQ(build(false), TOutcome::Built);
        EXPECT_EQ(prompt->questions.size(), 1);
        EXPECT_EQ(settings.AudioCodecIndex, c.audio);
        EXPECT_EQ(build(true), TOutcome::Built);
        EXPECT_EQ(prompt->questions.size(), 1);
        EXPECT_EQ(settings.EncoderIndex, enMEncoder);
        EXPECT_EQ(settings.AudioCodecIndex, c.becomes);
        EXPECT_EQ(prompt->messages,
                  QStringList{QStringLiteral("Mencoder cannot encode the audio as %1 here, so the "
                                             "audio codec was changed to %2.")
                                  .arg(QLatin1String(c.label),
                                       TConversionLists::label(TConversionLists::AudioCodecs(),
                                                               c.becomes))});
        EXPECT_EQ(builder->runnerJobs(0).at(0).ProcessType, TProcessType::mencoder);
    }

    // Where MEncoder cannot take the video, the switch is not offered: it could not work.
    settings.EncoderIndex = enFFMpeg;
    settings.AudioCodecIndex = acMp3;
    settings.VideoCodecIndex = vcX265;
    EXPECT_EQ(build(true), TOutcome::Built);
    // x265 cannot go to MEncoder, so no switch is offered despite subtitles being on; FFmpeg
    // stays.
    EXPECT_TRUE(prompt->questions.isEmpty());
    EXPECT_EQ(settings.EncoderIndex, enFFMpeg);
    EXPECT_EQ(builder->runnerJobs(0).at(0).ProcessType, TProcessType::ffmpeg);
}

TEST_F(BatchBuilderTest, VanishedSourcesAreDroppedLoggedAndNamedOnce) {
    addSource(QStringLiteral("a.mkv"));
    const QString gone = addSource(QStringLiteral("b.mkv")).FilePath;
    addSource(QStringLiteral("c.mkv"));
    const QString alsoGone = addSource(QStringLiteral("d.mkv")).FilePath;
    // b and d are removed from disk after being added, so the build must drop them and keep a and
    // c at indexes 0 and 1.
    QFile::remove(gone);
    QFile::remove(alsoGone);
    settings.EnableSubtitles = false;
    EXPECT_EQ(build(), TOutcome::Built);
    ASSERT_EQ(sources.count(), 2);
    EXPECT_TRUE(sources.item(1)->FilePath.endsWith(QStringLiteral("c.mkv")));
    EXPECT_TRUE(mainLogHas(QStringLiteral("Removing ") + gone +
                           QStringLiteral(" from list, because it does not exist.")));
    // With ProcessNumber 3 from the fixture and 4 processors, each remaining source gets its own
    // runner.
    EXPECT_EQ(dealt(), (QList<QList<int>>{{0}, {1}}));
    EXPECT_EQ(builder->droppedSources(), 2);
    EXPECT_EQ(prompt->captions, QStringList{QStringLiteral("Warning")});
    EXPECT_EQ(prompt->messages,
              QStringList{QStringLiteral("These files were removed from the list, because they "
                                         "no longer exist:\n") +
                          gone + QLatin1Char('\n') + alsoGone});

    // A start that stops at a later check still names them.
    const QString lastGone = sources.item(1)->FilePath;
    QFile::remove(lastGone);
    settings.VideoCodecIndex = vcVP8;
    // The VP8 check stops this start, yet the newly vanished source is still named. droppedSources
    // counts only this build's drops, which is 1.
    EXPECT_EQ(build(), TOutcome::Stopped);
    EXPECT_EQ(builder->droppedSources(), 1);
    ASSERT_EQ(prompt->messages.size(), 2);
    // The stop message comes first; the removed-file list is always the last message.
    EXPECT_TRUE(prompt->messages.at(1).endsWith(lastGone));
}

TEST_F(BatchBuilderTest, SourcesAreDealtToTheRunnersInTurn) {
    settings.EncoderIndex = enFFMpeg;
    settings.VideoCodecIndex = vcMpeg4;
    settings.EnableSubtitles = false;
    for (int i = 0; i < 5; ++i)
        addSource(QStringLiteral("s%1.mkv").arg(i));
    program.ProcessNumber = 1;
    EXPECT_EQ(build(), TOutcome::Built);
    // ProcessNumber 1 gives 2 processes, and source i goes to runner i mod 2. Each source is one
    // job, which makes 5 commands in all.
    EXPECT_EQ(dealt(), (QList<QList<int>>{{0, 2, 4}, {1, 3}}));
    EXPECT_EQ(builder->FEncodeProcessCount, 2);
    EXPECT_EQ(builder->FConverterTotalCMDCount, 5);

    program.ProcessNumber = 15;
    EXPECT_EQ(build(), TOutcome::Built);
    // With 15, each of the 5 sources gets its own runner; dealt() skips runners without jobs.
    EXPECT_EQ(dealt(), (QList<QList<int>>{{0}, {1}, {2}, {3}, {4}}));

    // x264 in one process; the processor warning is judged on the process count.
    settings.VideoCodecIndex = vcH264;
    program.ProcessNumber = 3;
    program.SingleProcessX264 = true;
    // Cleared first so that the check below sees only this build's warning.
    TAppLog::instance().clearPage(TLogPage::MainLog);
    EXPECT_EQ(build(true, 2), TOutcome::Built);
    EXPECT_EQ(dealt(), (QList<QList<int>>{{0, 1, 2, 3, 4}}));
    // All x264 jobs share one runner, yet the process count is 4 (ProcessNumber 3). That is above
    // the 2 processors given, so the warning is logged.
    EXPECT_EQ(builder->FEncodeProcessCount, 4);
    EXPECT_TRUE(mainLogHas(
        QStringLiteral("[Warning] Number of parallel processes is greater than CPU core count.")));
}

TEST_F(BatchBuilderTest, FFmpegTwoPassChain) {
    // Starting at 4 s of a 10-second source leaves 6 s to encode, which is the SourceDuration
    // checked below.
    addSource(QStringLiteral("clip.mkv")).StartPosition = 4;
    settings.EncoderIndex = enFFMpeg;
    settings.VideoCodecIndex = vcMpeg4;
    settings.EnableSubtitles = false;
    settings.TwoPass = true;
    ASSERT_EQ(build(), TOutcome::Built);
    const QList<TEncodeJob>& jobs = builder->runnerJobs(0);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_TRUE(test::hasArgs(jobs[0].CommandLine, {"-pass", "1"}));
    EXPECT_TRUE(test::hasArgs(jobs[1].CommandLine, {"-pass", "2"}));
    EXPECT_EQ(jobs[0].EncodingInformation, QStringLiteral(" 1st pass of 2"));
    EXPECT_EQ(jobs[1].EncodingInformation, QStringLiteral(" 2nd pass of 2"));
    for (const TEncodeJob& job : jobs) {
        EXPECT_EQ(job.ProcessType, TProcessType::ffmpeg);
        EXPECT_EQ(job.ProcessPath, core->tools().FFFMpegPath);
        EXPECT_EQ(job.SourceDuration, 6);
        EXPECT_EQ(job.EncodingOutputFilePath, out(QStringLiteral("clip.avi")));
        EXPECT_EQ(job.SourceFileName, sources.item(0)->FilePath);
        EXPECT_EQ(job.FileListIndex, 0);
        // An empty final path means no rename step follows the encode.
        EXPECT_TRUE(job.FinalFilePath.isEmpty());
    }
    EXPECT_EQ(core->FFilesToCheck, QStringList{out(QStringLiteral("clip.avi"))});
}

TEST_F(BatchBuilderTest, MencoderMp4Chain) {
    addSource(QStringLiteral("clip.mkv"));
    settings.ContainerIndex = ctMP4;
    settings.EnableSubtitles = false;
    touch(QStringLiteral("Out/Videos/clip.mp4")); // the mux takes the next free name
    ASSERT_EQ(build(), TOutcome::Built);
    const QList<TEncodeJob>& jobs = builder->runnerJobs(0);
    ASSERT_EQ(jobs.size(), 4);
    const QString encoded = out(QStringLiteral("clip.avi"));
    const QString audio = out(QStringLiteral("clip_.mp3"));
    const QString video = out(QStringLiteral("clip_.h263"));
    // "clip.mp4" already exists, so the mux writes "clip_1.mp4".
    const QString muxed = out(QStringLiteral("clip_1.mp4"));
    EXPECT_EQ(jobs[0].ProcessType, TProcessType::mencoder);
    EXPECT_EQ(jobs[0].EncodingInformation, QStringLiteral(" Encoding"));
    // The encode job carries SourceDuration 0, while the three steps after it carry the source's
    // 10 s and name the encoded AVI as their output.
    EXPECT_EQ(jobs[0].SourceDuration, 0);
    EXPECT_EQ(jobs[1].CommandLine, QStringLiteral(" -y -i ") + q(encoded) +
                                       QStringLiteral(" -vn -c:a copy -f mp4  ") + q(audio));
    EXPECT_EQ(jobs[1].ProcessType, TProcessType::ffmpeg);
    EXPECT_EQ(jobs[1].ProcessPath, core->tools().FFFMpegPath);
    EXPECT_EQ(jobs[1].EncodingInformation, QStringLiteral("Extracting audio"));
    EXPECT_EQ(jobs[2].CommandLine, QStringLiteral(" -of rawvideo -ovc copy -nosound ") +
                                       q(encoded) + QStringLiteral(" -o ") + q(video));
    EXPECT_EQ(jobs[2].ProcessType, TProcessType::mencoder);
    EXPECT_EQ(jobs[2].ProcessPath, core->tools().FMencoderPath);
    EXPECT_EQ(jobs[2].EncodingInformation, QStringLiteral("Extracting video"));
    EXPECT_EQ(jobs[3].CommandLine, QStringLiteral(" -add ") + q(video) + QStringLiteral(" -add ") +
                                       q(audio) + QStringLiteral(" -new ") + q(muxed));
    EXPECT_EQ(jobs[3].ProcessType, TProcessType::mp4box);
    EXPECT_EQ(jobs[3].ProcessPath, core->tools().FMp4BoxPath);
    EXPECT_EQ(jobs[3].EncodingInformation, QStringLiteral("Muxing"));
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(jobs[i].SourceDuration, 10) << i;
        EXPECT_EQ(jobs[i].EncodingOutputFilePath, encoded) << i;
    }
    EXPECT_EQ(core->FFilesToCheck, QStringList{muxed});
    // Every intermediate is listed for deletion, in this order: the raw video, the extracted
    // audio, the output folder path, then the encoded AVI.
    EXPECT_EQ(core->FTempFilesToDelete,
              (QStringList{video, audio, path(QStringLiteral("Out/Videos/")), encoded}));

    // MP4 takes MP2 as it comes; PCM it cannot carry, so WAV is still encoded (to AAC).
    const std::vector<std::pair<int, QString>> extractions{
        {acMp2, QStringLiteral(" -vn -c:a copy -f mp4  ") + q(out(QStringLiteral("clip_.mp2")))},
        {acWAV, QStringLiteral(" -vn -f mp4  ") + q(out(QStringLiteral("clip_.wav")))},
        {acFlac, QStringLiteral(" -vn -f mp4  ") + q(out(QStringLiteral("clip_.flac")))}};
    // MP2 is copied into the extraction with "-c:a copy"; WAV and FLAC lines lack it, so their
    // audio is encoded.
    for (const auto& [row, tail] : extractions) {
        settings.AudioCodecIndex = row;
        ASSERT_EQ(build(), TOutcome::Built);
        EXPECT_EQ(builder->runnerJobs(0).at(1).CommandLine,
                  QStringLiteral(" -y -i ") + q(encoded) + tail);
    }

    // Without audio: no extraction of it, and the mux takes the video alone.
    settings.AudioCodecIndex = acNone;
    ASSERT_EQ(build(), TOutcome::Built);
    const QList<TEncodeJob>& silent = builder->runnerJobs(0);
    ASSERT_EQ(silent.size(), 3);
    EXPECT_EQ(silent[1].EncodingInformation, QStringLiteral("Extracting video"));
    // Without audio, the video extraction is the second job and carries SourceDuration 0.
    EXPECT_EQ(silent[1].SourceDuration, 0);
    EXPECT_EQ(silent[2].CommandLine,
              QStringLiteral(" -add ") + q(video) + QStringLiteral(" -new ") + q(muxed));
    EXPECT_EQ(core->FTempFilesToDelete, (QStringList{video, encoded}));
}

TEST_F(BatchBuilderTest, MencoderOggChain) {
    addSource(QStringLiteral("clip.mkv"));
    addSource(QStringLiteral("second.mkv"));
    settings.AudioCodecIndex = acOggVorbis;
    settings.AudioBitrate = QStringLiteral("96");
    settings.EnableSubtitles = false;
    ASSERT_EQ(build(), TOutcome::Built);
    // Dealing in turn puts the second source on runner 1.
    const QList<TEncodeJob>& jobs = builder->runnerJobs(1);
    ASSERT_EQ(jobs.size(), 3);
    const QString finalFile = out(QStringLiteral("second.avi"));
    const QString temporary = out(QStringLiteral("second_temp.avi"));
    const QString list = core->folders().FTempFolder + QStringLiteral("1.txt");
    // The chain has three steps. MEncoder first writes PCM audio under the final name. FFmpeg then
    // copies the video and encodes the audio to Vorbis at 96k into "_temp". The rename step ends
    // the chain.
    EXPECT_TRUE(test::hasArgs(jobs[0].CommandLine, {"-oac", "pcm"}));
    EXPECT_EQ(jobs[1].CommandLine, QStringLiteral("-y -i ") + q(finalFile) +
                                       QStringLiteral(" -c:v copy -c:a libvorbis -ab 96k ") +
                                       q(temporary));
    EXPECT_EQ(jobs[1].ProcessType, TProcessType::ffmpeg);
    EXPECT_EQ(jobs[1].EncodingInformation, QStringLiteral("Encoding"));
    EXPECT_EQ(jobs[2].CommandLine, q(core->tools().FDVDRenamePath) + QLatin1Char(' ') + q(list));
    // The rename job has no ProcessPath; its program is the first quoted word of its CommandLine.
    EXPECT_TRUE(jobs[2].ProcessPath.isEmpty());
    EXPECT_EQ(jobs[2].ProcessType, TProcessType::renametool);
    EXPECT_EQ(jobs[2].EncodingInformation, QStringLiteral("Renaming"));
    EXPECT_EQ(jobs[2].EncodingOutputFilePath, finalFile);
    QFile listFile(list);
    ASSERT_TRUE(listFile.open(QIODevice::ReadOnly));
    // The list starts with the three bytes that TListFile::Load strips, then the final and
    // temporary paths, each ending in "\n".
    EXPECT_EQ(listFile.readAll(),
              QByteArray("\xEF\xBB\xBF") +
                  (finalFile + QLatin1Char('\n') + temporary + QLatin1Char('\n')).toUtf8());
    EXPECT_TRUE(core->FTempFilesToDelete.contains(list));
    EXPECT_EQ(core->FFilesToCheck, (QStringList{out(QStringLiteral("clip.avi")), finalFile}));
    bool logged = false;
    // The renaming command must appear on the DVDCMDLog page.
    for (const QString& line : TAppLog::instance().page(TLogPage::DVDCMDLog))
        logged =
            logged || line.endsWith(QStringLiteral("Renaming command: ") + jobs[2].CommandLine);
    EXPECT_TRUE(logged);
}

TEST_F(BatchBuilderTest, AudioOnlySourceInAMencoderTwoPassBatch) {
    addSource(QStringLiteral("clip.mkv"));
    addSource(QStringLiteral("song.mp3"), false);
    settings.TwoPass = true;
    settings.EnableSubtitles = false;
    // ProcessNumber 0 leaves one runner. It holds the video source's two passes and then the
    // audio-only source's single FFmpeg job.
    program.ProcessNumber = 0;
    ASSERT_EQ(build(), TOutcome::Built);
    const QList<TEncodeJob>& jobs = builder->runnerJobs(0);
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_EQ(jobs[2].ProcessType, TProcessType::ffmpeg);
    EXPECT_EQ(jobs[2].EncodingInformation, QStringLiteral(" Encoding"));
    EXPECT_TRUE(test::hasArgs(jobs[2].CommandLine, {"-vn"}));
    // The audio-only source's output keeps its ".mp3" name.
    EXPECT_EQ(jobs[2].EncodingOutputFilePath, out(QStringLiteral("song.mp3")));
    // The window keeps the run's two-pass choice.
    EXPECT_TRUE(settings.TwoPass);
}

// The second source needs fonts for its subtitle file, and the font list is empty, so the whole
// build fails. Nothing is kept, not even the jobs of the good source before it.
TEST_F(BatchBuilderTest, AFailedSourceStartsNothing) {
    addSource(QStringLiteral("good.mkv"));
    TFileInfoItem& bad = addSource(QStringLiteral("bad.mkv"));
    bad.SubtitleFiles = {touch(QStringLiteral("Videos/bad.srt"))};
    bad.SubtitleIndex = 0;
    bad.SelectedSubtitleType = TSubtitleType::subfile;
    program.SetFontList({});
    EXPECT_EQ(build(), TOutcome::Failed);
    EXPECT_TRUE(builder->errorText().contains(bad.FilePath)) << builder->errorText().toStdString();
    EXPECT_TRUE(builder->errorText().contains(QStringLiteral("font list is empty")));
    EXPECT_EQ(jobCount(), 0);
    EXPECT_EQ(builder->FConverterTotalCMDCount, 0);
    EXPECT_TRUE(core->FFilesToCheck.isEmpty());

    // A source path that a line cannot carry.
    sources.Clear();
    addSource(QStringLiteral("fine.mkv"));
    // A double quote in the file name is one that canCarryPath refuses, so no line can hold this
    // path.
    TFileInfoItem& quoted = addSource(QStringLiteral("say \"hi\".mkv"));
    EXPECT_EQ(build(), TOutcome::Failed);
    EXPECT_TRUE(builder->errorText().startsWith(
        QStringLiteral("Cannot create command lines for \"") + quoted.FilePath))
        << builder->errorText().toStdString();
    EXPECT_EQ(jobCount(), 0);
    sources.Clear();
    addSource(QStringLiteral("good.mkv"));

    // A custom text that leaves a quote open.
    program.SetFontList({{path(QStringLiteral("Fonts/a.ttf")), QStringLiteral("A")}});
    settings.EncoderIndex = enFFMpeg;
    settings.EnableSubtitles = false;
    // The custom text leaves a quote open, so it cannot be split into arguments; this fails the
    // build rather than stopping it with a prompt message.
    settings.CustomFFmpegCommand = QStringLiteral("-metadata title=\"x");
    EXPECT_EQ(build(), TOutcome::Failed);
    EXPECT_TRUE(builder->errorText().contains(QStringLiteral("double quote")));

    // A constant bitrate that cannot be doubled.
    settings.CustomFFmpegCommand.clear();
    settings.VideoCodecIndex = vcMpeg4;
    settings.VideoCBR = true;
    settings.VideoBitrate = QStringLiteral("99999999");
    EXPECT_EQ(build(), TOutcome::Failed);
    // This also ends in Failed with an error text, not Stopped with a message.
    EXPECT_TRUE(builder->errorText().contains(QStringLiteral("constant bitrate")));
}

// The script's name carries the start time as the user's locale writes it, without the
// characters a file name cannot hold; the locale is set here so the machine's does not matter.
TEST_F(BatchBuilderTest, ScriptGoesToTheScriptFolder) {
    addSource(QStringLiteral("clip.mkv"));
    settings.EnableSubtitles = false;
    ASSERT_EQ(build(), TOutcome::Built);
    struct TCase {
        QLocale locale;
        const char* name;
    };
    // The names follow from the locale's short date and time with separators removed. German
    // "15.12.24 14:05:09" becomes "15.12.24140509", and US "12/15/24 2:05:09 PM" becomes
    // "12152420509PM". Each name is prefixed with the encoder name.
    for (const TCase& c :
         {TCase{QLocale(QLocale::German), "(Mencoder)15.12.24140509.sh"},
          TCase{QLocale(QLocale::English, QLocale::UnitedStates), "(Mencoder)12152420509PM.sh"}}) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const test::TDefaultLocale locale(c.locale);
        QString error;
        // With an empty first argument, the script goes to the "Script" folder under
        // FAppDataFolder.
        const QString written = builder->ExportScript(
            QString(), QDateTime(QDate(2024, 12, 15), QTime(14, 5, 9)), error);
        ASSERT_FALSE(written.isEmpty()) << error.toStdString();
        EXPECT_EQ(written, core->folders().FAppDataFolder + QStringLiteral("Script/") +
                               QString::fromUtf8(c.name));
        EXPECT_TRUE(QFileInfo(written).isExecutable());
        // The script opens with a shell line and a "# Process 0" header, followed by a
        // single-quoted command.
        EXPECT_TRUE(
            test::readTextFile(written).startsWith(QStringLiteral("#!/bin/sh\n# Process 0\n'")));
    }
}

TEST(BatchNamesTest, MuxOutputName) {
    QTemporaryDir folder;
    const QString encoded = folder.filePath(QStringLiteral("clip.avi"));
    // The encoded file's extension is replaced by the given one.
    EXPECT_EQ(TBatchNames::MuxOutputName(encoded, QStringLiteral(".mp4")),
              folder.filePath(QStringLiteral("clip.mp4")));
    test::writeTextFile(folder.filePath(QStringLiteral("clip.mp4")), QStringLiteral("x"));
    test::writeTextFile(folder.filePath(QStringLiteral("clip_1.mp4")), QStringLiteral("x"));
    // Both "clip.mp4" and "clip_1.mp4" exist, so the first free numbered name, "clip_2.mp4", is
    // returned.
    EXPECT_EQ(TBatchNames::MuxOutputName(encoded, QStringLiteral(".mp4")),
              folder.filePath(QStringLiteral("clip_2.mp4")));
}

} // namespace
