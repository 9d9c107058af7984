#include "ConvertRunTestSupport.h"
#include "TestSupport.h"
#include "log/AppLog.h"
#include "platform/MediaInfoLibrary.h"
#include "run/BatchBuilder.h"
#include "run/ConvertStart.h"
#include "run/MyProcess.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"
#include "sources/SourceList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// Whole batches: sources made with FFmpeg, the batch builder's real command lines, the real
// tools, and the monitor to the end of the run.
class ConvertRunTest : public ::testing::Test {
protected:
    ConvertRunTest() : FBench(true) {}

    void SetUp() override {
        ASSERT_TRUE(FBench.FDir.isValid());
        TAppLog::instance().clearPage(TLogPage::MainLog);
        FSettings.OutputFolder = FBench.path(QStringLiteral("Out"));
        FSettings.EnableSubtitles = false;
        FProgram.PlaySound = false;
        FProgram.ProcessNumber = 1; // two processes
    }

    // A source of `seconds` with a video stream and one audio track, as the source list keeps it;
    // a clip made for it unless `file` names one.
    void addSource(const QString& name, int seconds = 1, const QString& file = QString()) {
        auto item = std::make_unique<TFileInfoItem>();
        item->FilePath = file.isEmpty() ? makeClip(FBench.path(name), seconds) : file;
        item->FFMmpegVideoID = 0;
        item->MEncoderVideoID = 0;
        item->AudioTracks = {QStringLiteral("ENG, AAC")};
        item->AudioIDs = {1};
        item->AudioMencoderIDs = {1};
        item->AudioExtensions = {QStringLiteral(".m4a")};
        item->AudioIndex = 0;
        item->EndPosition = seconds;
        item->ConstDuration = seconds;
        FSources.Append(std::move(item), QStringLiteral("00:00:0%1").arg(seconds));
    }

    // Builds the batch, starts it and waits for its end.
    void runBatch() {
        TBatchBuilder builder(*FBench.FCore, FSources, FSettings, FProgram, FBench.FPrompt);
        builder.setProcessorCount(2);
        ASSERT_EQ(TConvertStart::Run(*FBench.FMonitor, builder, FSettings, FProgram, peNothing),
                  TConvertStart::TResult::Started)
            << FBench.FPrompt.messages.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(waitUntil([&] { return FBench.FRunsEnded > 0; }, 120000));
    }

    QStringList infosOf(int runner) {
        QStringList infos;
        for (const TEncodeJob& job : FBench.FMonitor->Encoder(runner).EncodeJobs())
            infos << job.EncodingInformation;
        return infos;
    }

    static QString streams(const QString& file) {
        return runProgram(QStringLiteral("ffprobe"),
                          {QStringLiteral("-v"), QStringLiteral("error"),
                           QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name"),
                           QStringLiteral("-of"), QStringLiteral("csv=p=0"), file})
            .output.trimmed();
    }

    TMonitorBench FBench;
    TSourceList FSources;
    ConversionSettings FSettings;
    ProgramSettings FProgram;
};

TEST_F(ConvertRunTest, FFmpegBatchOfFiveSourcesOverTwoProcesses) {
    for (int index = 0; index < 5; ++index)
        addSource(QStringLiteral("clip%1.mp4").arg(index));
    FSettings.EncoderIndex = enFFMpeg;
    FSettings.VideoCodecIndex = vcMpeg4;
    FSettings.AudioCodecIndex = acMp3;
    FSettings.ContainerIndex = ctAVI;
    runBatch();

    TBatchMonitor& monitor = *FBench.FMonitor;
    QList<int> dealt[2];
    for (int runner = 0; runner < 2; ++runner)
        for (const TEncodeJob& job : monitor.Encoder(runner).EncodeJobs())
            dealt[runner] << job.FileListIndex;
    EXPECT_EQ(dealt[0], QList<int>({0, 2, 4}));
    EXPECT_EQ(dealt[1], QList<int>({1, 3}));
    EXPECT_EQ(monitor.Encoder(2).CommandCount(), 0);
    EXPECT_TRUE(mainLogHas(QStringLiteral("Starting process 0 with 3 command lines.")));
    EXPECT_TRUE(mainLogHas(QStringLiteral("Starting process 1 with 2 command lines.")));
    EXPECT_TRUE(FBench.FReport.Completed);
    EXPECT_TRUE(FBench.FReport.FailedOutputs.isEmpty())
        << FBench.FReport.FailedOutputs.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(FBench.FCore->FFilesToCheck.size(), 5);
    for (const QString& output : FBench.FCore->FFilesToCheck)
        EXPECT_GT(QFileInfo(output).size(), 0) << output.toStdString();
    ASSERT_EQ(FBench.FList.Count(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(FBench.FList.Row(row).State, QStringLiteral("Done"));
    EXPECT_EQ(FBench.FHost.progress.last(), QStringLiteral("5/5"));
    // Later ticks of the position timer find the run over.
    for (int tick = 0; tick < 4; ++tick) {
        monitor.PositionTimerTimer();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(FBench.FRunsEnded, 1);
    EXPECT_EQ(mainLogCount(QStringLiteral("Encoding took ")), 1);
}

// MEncoder writes an AVI that the chain takes apart and muxes into the MP4 that is tested.
TEST_F(ConvertRunTest, MencoderMp4BatchEncodesExtractsAndMuxes) {
    addSource(QStringLiteral("movie.mp4"), 2);
    FSettings.EncoderIndex = enMEncoder;
    FSettings.VideoCodecIndex = vcXvid;
    FSettings.AudioCodecIndex = acMp3;
    FSettings.ContainerIndex = ctMP4;
    runBatch();

    EXPECT_EQ(infosOf(0),
              QStringList({QStringLiteral(" Encoding"), QStringLiteral("Extracting audio"),
                           QStringLiteral("Extracting video"), QStringLiteral("Muxing")}));
    ASSERT_EQ(FBench.FCore->FFilesToCheck.size(), 1);
    const QString muxed = FBench.FCore->FFilesToCheck.first();
    EXPECT_TRUE(muxed.endsWith(QStringLiteral(".mp4")));
    EXPECT_TRUE(FBench.FReport.FailedOutputs.isEmpty())
        << FBench.FReport.FailedOutputs.join(QLatin1Char('|')).toStdString();
    // A video and an audio stream (the audio is extracted into an MP4 wrapper).
    EXPECT_EQ(streams(muxed).split(QLatin1Char('\n')).size(), 2) << streams(muxed).toStdString();
    EXPECT_TRUE(streams(muxed).startsWith(QStringLiteral("mpeg4\n")));
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(FBench.FList.Row(row).State, QStringLiteral("Done")) << row;
        EXPECT_EQ(FBench.FList.Row(row).Percentage, QStringLiteral("100")) << row;
    }
    // The intermediate files are gone.
    for (const QString& temporary : FBench.FCore->FTempFilesToDelete) {
        if (!QFileInfo(temporary).suffix().isEmpty())
            EXPECT_FALSE(QFile::exists(temporary)) << temporary.toStdString();
    }
    EXPECT_EQ(QFileInfo(muxed).absoluteDir().entryList(QDir::Files),
              QStringList(QFileInfo(muxed).fileName()));
}

// With Ogg Vorbis audio, MEncoder's file is re-encoded and the re-encoded file renamed over it.
TEST_F(ConvertRunTest, OggVorbisBatchReencodesAndRenames) {
    addSource(QStringLiteral("song video.mp4"), 2);
    FSettings.EncoderIndex = enMEncoder;
    FSettings.VideoCodecIndex = vcXvid;
    FSettings.AudioCodecIndex = acOggVorbis;
    FSettings.ContainerIndex = ctAVI;
    runBatch();

    EXPECT_EQ(infosOf(0), QStringList({QStringLiteral(" Encoding"), QStringLiteral("Encoding"),
                                       QStringLiteral("Renaming")}));
    ASSERT_EQ(FBench.FCore->FFilesToCheck.size(), 1);
    const QString output = FBench.FCore->FFilesToCheck.first();
    EXPECT_TRUE(FBench.FReport.FailedOutputs.isEmpty())
        << FBench.FReport.FailedOutputs.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(streams(output), QStringLiteral("mpeg4\nvorbis"));
    EXPECT_EQ(QFileInfo(output).absoluteDir().entryList(QDir::Files),
              QStringList(QFileInfo(output).fileName()));
}

// MEncoder's own AVI reader, given an AVI that holds MP3 audio as FFmpeg writes it, hands the
// encoder the first frame and counts every later one a duplicate ("1 duplicate frame(s)!"). The
// MP4 chain then muxes a video track of one frame beside the whole audio, and exits normally.
// The output test catches the short stream and reports the source as failed.
TEST_F(ConvertRunTest, OutputWithAOneFrameVideoTrackFails) {
    ASSERT_TRUE(TMediaInfoLibrary::instance().load(outDir()));
    const QString source = makeMedia(
        FBench.path(QStringLiteral("still.avi")),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=blue:size=160x120:rate=25:duration=4"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=frequency=440:duration=4"), QStringLiteral("-ac"),
         QStringLiteral("2"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
         QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-shortest")});
    addSource(QStringLiteral("still.avi"), 4, source);
    FSettings.EncoderIndex = enMEncoder;
    FSettings.VideoCodecIndex = vcH264;
    FSettings.AudioCodecIndex = acMp3;
    FSettings.ContainerIndex = ctMP4;
    runBatch();

    ASSERT_EQ(FBench.FCore->FFilesToCheck.size(), 1);
    const QString muxed = FBench.FCore->FFilesToCheck.first();
    EXPECT_GT(QFileInfo(muxed).size(), 0);
    for (int row = 0; row < FBench.FList.Count(); ++row)
        EXPECT_EQ(FBench.FList.Row(row).State, QStringLiteral("Done")) << row;
    EXPECT_EQ(FBench.FReport.FailedOutputs, QStringList(muxed));
    ASSERT_EQ(FBench.FReport.FailureDetails.size(), 1);
    EXPECT_TRUE(FBench.FReport.FailureDetails.first().Reason.startsWith(
        QStringLiteral("too short: its video stream plays 0.04 s of 4 s")))
        << FBench.FReport.FailureDetails.first().Reason.toStdString();
    EXPECT_TRUE(mainLogHas(QStringLiteral("Output file ") + muxed +
                           QStringLiteral(" is too short: its video stream plays")));
    EXPECT_TRUE(FBench.FPrompt.messages.last().contains(muxed))
        << FBench.FPrompt.messages.join(QLatin1Char('|')).toStdString();
}

} // namespace
