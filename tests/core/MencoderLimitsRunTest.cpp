// Proves the table of what MEncoder cannot write against the installed MEncoder: every refused
// combination that makes a line is run once and must fail (an error, a crash, no end, or a file
// without the chosen streams), and a reduced matrix of the combinations still taken is run and
// must give playable files. The jobs are the converter's chains, built without the checks that
// would refuse them, on a clip of three seconds (MEncoder's MPEG muxer writes nothing for two).
// Slow on purpose: select it with `ctest -R MencoderLimitsRun`.
#include "BatchBuilderFixture.h"
#include "cmdline/MencoderLimits.h"
#include "platform/ArgumentLine.h"
#include "settings/ConversionLists.h"
#include "sources/FileInfoExtractor.h"
#include "sources/SourceAdder.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// A refused line may print millions of lines or never end. The three-second clip takes MEncoder
// well under a second, so a refused job that has not ended after this long never will; a job of
// a combination still taken gets far longer before it counts as hung.
constexpr int RefusedJobDeadlineMs = 12000;
constexpr int TakenJobDeadlineMs = 60000;

struct TCombination {
    int container;
    int video;
    int audio;
};

QString labelOf(const TCombination& c) {
    return TConversionLists::label(TConversionLists::Containers(), c.container) + QLatin1Char(' ') +
           TConversionLists::label(TConversionLists::VideoCodecs(), c.video) + QLatin1Char(' ') +
           TConversionLists::label(TConversionLists::AudioCodecs(), c.audio);
}

// FFprobe's names of what a row writes.
QString videoCodecName(int row) {
    switch (row) {
    case vcMpeg1:
        return QStringLiteral("mpeg1video");
    case vcMpeg2:
        return QStringLiteral("mpeg2video");
    case vcH264:
        return QStringLiteral("h264");
    case vcFLV:
        return QStringLiteral("flv1");
    case vcWMV:
        return QStringLiteral("wmv2");
    case vcVP8:
        return QStringLiteral("vp8");
    case vcHuffyuv:
        return QStringLiteral("ffvhuff");
    default:
        return QStringLiteral("mpeg4");
    }
}

QString audioCodecName(int row, int container) {
    // The MP4 chain copies MP3 and MP2 and encodes the rest to AAC; FFprobe names MPEG audio in
    // MP4 "mp3" whatever its layer.
    if (container == ctMP4 && row != acNone)
        return row == acMp3 || row == acMp2 ? QStringLiteral("mp3") : QStringLiteral("aac");
    switch (row) {
    case acMp3:
        return QStringLiteral("mp3");
    case acOggVorbis:
        return QStringLiteral("vorbis");
    case acWAV:
        return QStringLiteral("pcm_s16le");
    case acMp2:
        return QStringLiteral("mp2");
    case acWmav2:
        return QStringLiteral("wmav2");
    case acFlac:
        return QStringLiteral("flac");
    case acAAC:
        return QStringLiteral("aac");
    case acAC3:
        return QStringLiteral("ac3");
    case acNone:
        return QString();
    default:
        return QStringLiteral("?") + QString::number(container);
    }
}

struct TOutcome {
    bool jobsOk = true; // every job started, ended in time and exited with 0
    QString failedJob;
    QString videoCodec;
    QString audioCodec;
    double duration = 0;
    bool decodes = false;
};

class MencoderLimitsRunTest : public test::TBatchFixture {
protected:
    static void SetUpTestSuite() {
        FClipDir = new QTemporaryDir;
        const QString clip = FClipDir->filePath(QStringLiteral("clip/clip.mkv"));
        QDir().mkpath(QFileInfo(clip).absolutePath());
        test::makeMedia(clip, {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=3", "-f",
                               "lavfi", "-i", "sine=frequency=440:duration=3", "-ac", "2", "-c:v",
                               "mpeg4", "-c:a", "libmp3lame", "-shortest"});
    }
    static void TearDownTestSuite() {
        delete FClipDir;
        FClipDir = nullptr;
    }

    TFileInfoItem probedClip() {
        if (FItem)
            return *FItem;
        TSourceList list;
        TFileInfoExtractor probe(core->tools().FFFMpegPath, core->tools().FMPlayerPath);
        test::TRecordingPrompt quiet;
        bool stop = false;
        TSourceAdder adder(list, probe, quiet, stop);
        const QString clip = FClipDir->filePath(QStringLiteral("clip/clip.mkv"));
        EXPECT_EQ(adder.AddSourceFile(clip), TAddOutcome::Added);
        FItem = list.count() > 0 ? *list.item(0) : TFileInfoItem();
        return *FItem;
    }

    // Builds the converter's chain for one source with the combination and runs its jobs.
    TOutcome run(const TCombination& c, int deadlineMs) {
        settings = ConversionSettings();
        settings.EnableSubtitles = false;
        settings.ContainerIndex = c.container;
        settings.VideoCodecIndex = c.video;
        settings.AudioCodecIndex = c.audio;
        settings.VideoSizeListChange(0);
        settings.OutputFolder = path(QStringLiteral("Out/") + QString::number(++FRun));
        QDir().mkpath(settings.OutputFolder);
        program.ProcessNumber = 0;
        program.DontTrim = true;
        sources.Clear();
        sources.Append(std::make_unique<TFileInfoItem>(probedClip()), QStringLiteral("00:00:03"));
        core->FFilesToCheck.clear();
        prompt = std::make_unique<test::TRecordingPrompt>();
        builder = std::make_unique<TBatchBuilder>(*core, sources, settings, program, *prompt);
        TOutcome outcome;
        if (!builder->BuildSourceJobs(0, 0)) {
            ADD_FAILURE() << builder->errorText().toStdString();
            return outcome;
        }
        for (const TEncodeJob& job : builder->runnerJobs(0)) {
            if (!runJob(job, deadlineMs)) {
                outcome.jobsOk = false;
                outcome.failedJob = job.CommandLine;
                return outcome;
            }
        }
        probe(core->FFilesToCheck.value(0), outcome);
        return outcome;
    }

    // The tool's output is counted, not kept: a refused line can print hundreds of megabytes and
    // never end. A job of the three-second clip prints a few kilobytes; one that has printed far
    // more is running away and is stopped as failed.
    static constexpr qint64 RunawayOutputBytes = 8 * 1024 * 1024;

    static bool runJob(const TEncodeJob& job, int deadlineMs) {
        const std::optional<QStringList> split = job.ProcessPath.isEmpty()
                                                     ? TArgumentLine::splitCommand(job.CommandLine)
                                                     : TArgumentLine::split(job.CommandLine);
        if (!split)
            return false;
        QStringList arguments = *split;
        const QString program = job.ProcessPath.isEmpty() ? arguments.takeFirst() : job.ProcessPath;
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        qint64 printed = 0;
        bool runaway = false;
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
            printed += process.readAllStandardOutput().size();
            if (printed > RunawayOutputBytes && !runaway) {
                runaway = true;
                process.kill();
            }
        });
        process.start(program, arguments);
        if (!process.waitForStarted(10000))
            return false;
        if (!process.waitForFinished(deadlineMs) || runaway) {
            process.kill();
            process.waitForFinished(10000);
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    static void probe(const QString& file, TOutcome& outcome) {
        const test::TRunResult probe =
            test::runProgram(QStringLiteral("ffprobe"),
                             {"-v", "error", "-show_entries",
                              "format=duration:stream=codec_type,codec_name", "-of", "json", file});
        const QJsonObject json = QJsonDocument::fromJson(probe.output.toUtf8()).object();
        outcome.duration = json.value("format").toObject().value("duration").toString().toDouble();
        for (const QJsonValue& value : json.value("streams").toArray()) {
            const QJsonObject stream = value.toObject();
            const QString type = stream.value("codec_type").toString();
            if (type == QLatin1String("video") && outcome.videoCodec.isEmpty())
                outcome.videoCodec = stream.value("codec_name").toString();
            if (type == QLatin1String("audio") && outcome.audioCodec.isEmpty())
                outcome.audioCodec = stream.value("codec_name").toString();
        }
        outcome.decodes =
            test::runProgram(QStringLiteral("ffmpeg"),
                             {"-v", "error", "-xerror", "-i", file, "-f", "null", "-"})
                .exitCode == 0;
    }

    static bool works(const TOutcome& outcome, const TCombination& c) {
        return outcome.jobsOk && outcome.decodes && outcome.duration > 2 &&
               outcome.videoCodec == videoCodecName(c.video) &&
               outcome.audioCodec == audioCodecName(c.audio, c.container);
    }

    static QTemporaryDir* FClipDir;
    static std::optional<TFileInfoItem> FItem;
    int FRun = 0;
};

QTemporaryDir* MencoderLimitsRunTest::FClipDir = nullptr;
std::optional<TFileInfoItem> MencoderLimitsRunTest::FItem;

// A combination the limit covers, the rest taken from what the container carries.
TCombination combinationOf(const TMencoderLimits::TLimit& limit) {
    const int container = limit.Container >= 0 ? limit.Container : ctAVI;
    int video = container == ctMPEG ? vcMpeg2 : container == ctFLV ? vcFLV : vcMpeg4;
    int audio = container == ctMPEG ? acMp2 : acMp3;
    if (!limit.Videos.isEmpty())
        video = limit.Videos.constFirst();
    if (!limit.Audios.isEmpty())
        audio = limit.Audios.constFirst();
    return {container, video, audio};
}

TEST_F(MencoderLimitsRunTest, EveryRefusedCombinationFailsForReal) {
    int tried = 0;
    for (const TMencoderLimits::TLimit& limit : TMencoderLimits::Limits()) {
        const TCombination c = combinationOf(limit);
        // Speex, Opus, ProRes, x265, VP9 and AV1 make no MEncoder line at all.
        if (c.video == vcProRes || c.video == vcX265 || c.video == vcVP9 || c.video == vcAV1 ||
            c.audio == acSpeex || c.audio == acOpus)
            continue;
        SCOPED_TRACE(labelOf(c).toStdString());
        ASSERT_TRUE(TMencoderLimits::Matches(
            limit,
            [&] {
                ConversionSettings s;
                s.ContainerIndex = c.container;
                s.VideoCodecIndex = c.video;
                s.AudioCodecIndex = c.audio;
                return s;
            }(),
            true));
        QElapsedTimer clock;
        clock.start();
        const TOutcome outcome = run(c, RefusedJobDeadlineMs);
        ++tried;
        EXPECT_FALSE(works(outcome, c))
            << "MEncoder wrote " << outcome.videoCodec.toStdString() << "/"
            << outcome.audioCodec.toStdString() << " of " << outcome.duration << " s in "
            << clock.elapsed() << " ms; the row refuses what works";
    }
    EXPECT_GE(tried, 25);
}

TEST_F(MencoderLimitsRunTest, ReducedMatrixOfTakenCombinationsWorks) {
    const QList<TCombination> taken{
        {ctAVI, vcMpeg4, acMp3},
        {ctAVI, vcXvid, acWAV},
        {ctAVI, vcMpeg2, acWmav2},
        {ctAVI, vcHuffyuv, acFlac},
        {ctMPEG, vcMpeg2, acMp2},
        {ctMPEG, vcMpeg1, acMp3},
        {ctMPEG, vcXvid, acMp3},
        {ctMP4, vcMpeg4, acMp3},
        {ctMP4, vcH264, acWAV},
        {ctMOV, vcMpeg4, acMp3},
        {ctMOV, vcH264, acWAV},
        {ctMKV, vcH264, acFlac},
        {ctMKV, vcMpeg4, acOggVorbis},
        {ctMKV, vcWMV, acWmav2},
        {ctFLV, vcFLV, acMp3},
        {ctFLV, vcH264, acWAV},
        {ctWMV, vcWMV, acWmav2},
        {ctWEBM, vcVP8, acOggVorbis},
        {ct3GP, vcMpeg4, acNone},
        // FFprobe names the audio by the container's tag: "mp1" for a Layer I tag.
        {ctMKV, vcMpeg4, acMp2},
        {ctMOV, vcMpeg4, acMp2},
    };
    for (const TCombination& c : taken) {
        SCOPED_TRACE(labelOf(c).toStdString());
        ConversionSettings s;
        s.ContainerIndex = c.container;
        s.VideoCodecIndex = c.video;
        s.AudioCodecIndex = c.audio;
        ASSERT_EQ(TMencoderLimits::Refusal(s, c.audio != acNone), QString());
        const TOutcome outcome = run(c, TakenJobDeadlineMs);
        EXPECT_TRUE(works(outcome, c))
            << "failed job: " << outcome.failedJob.toStdString() << "; wrote "
            << outcome.videoCodec.toStdString() << "/" << outcome.audioCodec.toStdString() << " of "
            << outcome.duration << " s, decodes " << outcome.decodes;
    }
}

} // namespace
