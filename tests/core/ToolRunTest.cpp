/*
 * Exercises the four tools in-process: each tool's Prepare checks a request and returns an
 * optional TToolPlan, and TToolRun executes the plan. Both report through a TRecordingPrompt whose
 * messages, captions and questions the tests read. SetUp loads MediaInfo, requires ImageMagick's
 * convert and points the context at FFmpeg, convert and a tmp/ folder in the test directory. A
 * refusal is checked as an empty plan plus the message recorded. A run is checked by its outcome,
 * its final message, the output measured with ffprobe, identify or ffmpeg, and an empty tmp
 * folder.
 */
#include "tools/ToolRun.h"

#include "ConvertRunTestSupport.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "platform/MediaInfoLibrary.h"
#include "run/MyProcess.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "tools/DubBuilder.h"
#include "tools/DubTool.h"
#include "tools/StillVideoTool.h"
#include "tools/ToolChecks.h"
#include "tools/VideoToGifTool.h"
#include "tools/WatermarkTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// Real runs of the four tools on tiny media made here: the jobs go through the encoder runner and
// the outputs are read back with FFmpeg, ImageMagick and MediaInfo.
class ToolRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // MediaInfo must load from outDir() and convert must be on the PATH, so a machine without
        // either fails here rather than mid-run.
        ASSERT_TRUE(TMediaInfoLibrary::instance().load(outDir()));
        ASSERT_FALSE(toolOnPath(QStringLiteral("convert")).isEmpty());
        QDir().mkpath(path(QStringLiteral("Out")));
        // The runs' temporary folder is tmp/ inside the test directory, which leftovers() lists.
        FContext = {ffmpegPath(), toolOnPath(QStringLiteral("convert")),
                    path(QStringLiteral("tmp/")), false};
        // These settings match the command-line tests: Mpeg 4 at 4000, index 0 for size, rate and
        // aspect, Mp3 and MKV, writing into Out.
        FSettings.VideoCodecIndex = vcMpeg4;
        FSettings.VideoBitrate = QStringLiteral("4000");
        FSettings.VideoSizeIndex = 0;
        FSettings.VideoFPSIndex = 0;
        FSettings.VideoAspectIndex = 0;
        FSettings.AudioCodecIndex = acMp3;
        FSettings.ContainerIndex = ctMKV;
        FSettings.OutputFolder = path(QStringLiteral("Out"));
    }

    QString path(const QString& relative) const { return FDir.filePath(relative); }

    // Runs a plan to its end; the outcome.
    TToolRun::TOutcome run(const std::optional<TToolPlan>& plan) {
        // A missing plan fails the test and shows the prompt's messages, which hold the reason
        // Prepare refused.
        EXPECT_TRUE(plan.has_value()) << FPrompt.messages.join(QLatin1Char('|')).toStdString();
        if (!plan)
            return TToolRun::TOutcome::None;
        TToolRun runner(FPrompt);
        runner.Start(*plan);
        // The run goes on after Start returns, so running() is polled until it ends and only then
        // is the outcome read.
        EXPECT_TRUE(waitUntil([&] { return !runner.running(); }));
        return runner.outcome();
    }

    // What the run's temporary folder still holds.
    QStringList leftovers() const {
        // A tmp folder that was never created lists as empty, so both a cleaned folder and an
        // untouched one are accepted.
        return QDir(path(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // value() returns an empty string when nothing was recorded, so tests can compare without
    // checking the size first.
    QString lastMessage() const { return FPrompt.messages.value(FPrompt.messages.size() - 1); }

    // Runs a program found on the PATH and expects exit code 0. The output is returned even on
    // failure, so the comparison that follows shows it.
    static QString tool(const QString& name, const QStringList& arguments) {
        const TRunResult result = runProgram(toolOnPath(name), arguments);
        EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
        return result.output;
    }

    // "format" reads the container's duration; any other value is passed to -select_streams and
    // that stream's duration is read. The printed number is parsed as seconds.
    static double seconds(const QString& file, const QString& stream = QStringLiteral("format")) {
        const QString entries = stream == QLatin1String("format")
                                    ? QStringLiteral("format=duration")
                                    : QStringLiteral("stream=duration");
        QStringList arguments{"-v", "error", "-show_entries", entries, "-of", "csv=p=0"};
        if (stream != QLatin1String("format"))
            arguments << "-select_streams" << stream;
        return tool(QStringLiteral("ffprobe"), arguments << file).trimmed().toDouble();
    }

    QTemporaryDir FDir;
    TRecordingPrompt FPrompt;
    TToolContext FContext;
    ConversionSettings FSettings;
};

TEST_F(ToolRunTest, GifHasTenFramesASecondAtTheChosenSizeAndDelay) {
    TGifRequest request;
    request.Source = makeClip(path(QStringLiteral("my clip.mp4")), 2.0);
    request.Destination = path(QStringLiteral("my clip.gif"));
    request.Width = QStringLiteral("80");
    request.Height = QStringLiteral("60");
    // The 500–1500 ms stretch is one second; with no rate given that makes the ten frames counted
    // below.
    request.StartMs = 500;
    request.EndMs = 1500;
    TVideoToGifTool gif(FContext, FPrompt);
    EXPECT_EQ(run(gif.Prepare(request)), TToolRun::TOutcome::Done);
    EXPECT_EQ(lastMessage(), QStringLiteral("Finished converting to gif."));
    // %T prints each frame's delay in hundredths of a second, so 10 means a tenth of a second per
    // frame, next to the 80×60 size asked for.
    const QStringList frames =
        tool(QStringLiteral("identify"), {"-format", "%T %W %H\n", request.Destination})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(frames.size(), 10);
    for (const QString& frame : frames)
        EXPECT_EQ(frame, QStringLiteral("10 80 60"));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(ToolRunTest, GifNamedLikeAPatternReplacesTheFileAskedAbout) {
    TGifRequest request;
    request.Source = makeClip(path(QStringLiteral("clip.mp4")), 1.0);
    // The existing file makes Prepare ask before overwriting; the recording prompt's default
    // answer lets the run go on to Done.
    request.Destination = writeTextFile(path(QStringLiteral("clip[1]%d.gif")), "old");
    request.Width = QStringLiteral("40");
    request.KeepAspect = true;
    request.EndMs = 500;
    TVideoToGifTool gif(FContext, FPrompt);
    EXPECT_EQ(run(gif.Prepare(request)), TToolRun::TOutcome::Done);
    ASSERT_EQ(FPrompt.questions.size(), 1);
    EXPECT_TRUE(FPrompt.questions.first().contains(QStringLiteral("already exists")));
    // ImageMagick would read the name as a pattern too; look at a copy.
    const QString plain = path(QStringLiteral("plain.gif"));
    ASSERT_TRUE(QFile::copy(request.Destination, plain));
    const QStringList frames = tool(QStringLiteral("identify"), {"-format", "%W %H\n", plain})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Half a second at ten frames a second gives five frames, and width 40 with the aspect kept
    // gives a height of 30 from the clip's shape.
    EXPECT_EQ(frames.size(), 5);
    EXPECT_EQ(frames.value(0), QStringLiteral("40 30"));
    // Only the destination and the copy exist, so the bracket and %d in the name produced no
    // numbered extra files.
    EXPECT_EQ(QDir(FDir.path()).entryList({QStringLiteral("*.gif")}),
              (QStringList{QStringLiteral("clip[1]%d.gif"), QStringLiteral("plain.gif")}));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(ToolRunTest, GifRefusals) {
    const QString source = makeClip(path(QStringLiteral("clip.mp4")), 1.0);
    const QString existing = writeTextFile(path(QStringLiteral("keep.gif")), "mine");
    const QString empty = writeTextFile(path(QStringLiteral("empty.mp4")), QString());
    const QString text = writeTextFile(path(QStringLiteral("text.mp4")), "not a video");
    struct Case {
        QString source, destination, width;
        int endMs;
        QString message;
        // Height and rate default to valid values, so each case breaks one field and passes height
        // or rate only when that field is under test.
        QString height = QStringLiteral("60");
        QString fps = QStringLiteral("10");
    };
    const QString sizes = QStringLiteral("Width and height must be from 1 to 16000 pixels.");
    const QString rates = QStringLiteral("Frames per second must be a whole number from 1 to 100.");
    // The cases cover a missing source, unreadable sources, an empty stretch (EndMs 0) and text in
    // the width. They also cover sizes above 16000 or below 1, rates outside 1 to 100, and a
    // destination with a double quote, whose message names the file.
    const QList<Case> cases = {
        {path("none.mp4"), path("a.gif"), "80", 500, "Cannot find source file."},
        {empty, path("a.gif"), "80", 500, "Cannot read the video file."},
        {text, path("a.gif"), "80", 500, "Cannot read the video file."},
        {source, path("a.gif"), "80", 0, "The selected part of the video is empty"},
        {source, path("a.gif"), "80 -x", 500, "must be whole numbers"},
        {source, path("a.gif"), "2000000000", 500, sizes, "2000000000"},
        {source, path("a.gif"), "80", 500, sizes, "16001"},
        {source, path("a.gif"), "0", 500, sizes},
        {source, path("a.gif"), "99999999999", 500, sizes},
        {source, path("a.gif"), "80", 500, rates, "60", "0"},
        {source, path("a.gif"), "80", 500, rates, "60", "101"},
        {source, path("a.gif"), "80", 500, rates, "60", "-5"},
        {source, path("a\".gif"), "80", 500, "a\".gif"}};
    for (const Case& c : cases) {
        // A fresh prompt per case makes messages.value(0) that case's first message.
        TRecordingPrompt prompt;
        TGifRequest request;
        request.Source = c.source;
        request.Destination = c.destination;
        request.Width = c.width;
        request.Height = c.height;
        request.FramesPerSecond = c.fps;
        request.EndMs = c.endMs;
        EXPECT_FALSE(TVideoToGifTool(FContext, prompt).Prepare(request)) << c.message.toStdString();
        EXPECT_TRUE(prompt.messages.value(0).contains(c.message))
            << prompt.messages.join('|').toStdString();
    }
    // Answering No to the overwrite question starts nothing and leaves the file alone.
    TRecordingPrompt no(false);
    TGifRequest request;
    request.Source = source;
    request.Destination = existing;
    request.EndMs = 500;
    EXPECT_FALSE(TVideoToGifTool(FContext, no).Prepare(request));
    EXPECT_EQ(readTextFile(existing), QStringLiteral("mine"));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(ToolRunTest, GifWarnsWhenTheFramesExceedImageMagicksMemory) {
    TGifRequest request;
    request.Source = makeClip(path(QStringLiteral("clip.mp4")), 1.0);
    request.Destination = path(QStringLiteral("big.gif"));
    request.Width = QStringLiteral("1920");
    request.Height = QStringLiteral("1080");
    // 2000 ms at ten frames a second gives 20 frames. 1920 × 1080 × 20 × 8 bytes is 331,776,000
    // bytes, which is the 316 MB (of 1,048,576 bytes each) the warning must quote.
    request.EndMs = 2000;
    // With PrintOnly set, Prepare's estimate and warning are checked without any frames being
    // extracted; tmp is not even created, as the last check shows.
    FContext.PrintOnly = true;
    ASSERT_TRUE(TVideoToGifTool(FContext, FPrompt).Prepare(request));
    EXPECT_EQ(FPrompt.captions, QStringList{QStringLiteral("Warning")});
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("316 MB")));
    // Half the stretch fits.
    FPrompt.messages.clear();
    // Ten frames, half the estimate, draws no message, so the limit lies between the two.
    request.EndMs = 1000;
    ASSERT_TRUE(TVideoToGifTool(FContext, FPrompt).Prepare(request));
    EXPECT_TRUE(FPrompt.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tmp"))));
}

TEST_F(ToolRunTest, AFailingFirstStepIsReportedAndLeavesNothing) {
    // A sound file has a length but no picture for FFmpeg to take frames from.
    TGifRequest request;
    request.Source =
        makeMedia(path(QStringLiteral("sound.wav")), {"-f", "lavfi", "-i", "sine=duration=1.5"});
    request.Destination = path(QStringLiteral("sound.gif"));
    request.EndMs = 1000;
    // Prepare accepts the sound file, so the problem shows only at run time: Failed, an Error
    // caption, and FFmpeg's own text after its exit code.
    EXPECT_EQ(run(TVideoToGifTool(FContext, FPrompt).Prepare(request)), TToolRun::TOutcome::Failed);
    EXPECT_EQ(FPrompt.captions.last(), QStringLiteral("Error"));
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("ffmpeg ended with exit code")))
        << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("does not contain any stream")))
        << lastMessage().toStdString();
    // The failed step leaves no destination and no temporaries.
    EXPECT_FALSE(QFileInfo::exists(request.Destination));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(ToolRunTest, StopEndsTheRunAndRemovesWhatItMade) {
    TGifRequest request;
    // A four-second 640×480 clip at full width keeps FFmpeg busy, so Stop lands while a process is
    // running.
    request.Source = makeClip(path(QStringLiteral("clip.mp4")), 4.0, QStringLiteral("640x480"));
    request.Destination = path(QStringLiteral("stopped.gif"));
    request.Width = QStringLiteral("640");
    request.EndMs = 4000;
    const std::optional<TToolPlan> plan = TVideoToGifTool(FContext, FPrompt).Prepare(request);
    ASSERT_TRUE(plan);
    TToolRun runner(FPrompt);
    ASSERT_TRUE(runner.Start(*plan));
    EXPECT_NE(runner.runner().ProcessID(), 0);
    // Stop takes effect before it returns: right after it, running() is false, the process id is 0
    // and no message has been shown.
    runner.Stop();
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(runner.outcome(), TToolRun::TOutcome::Stopped);
    EXPECT_EQ(runner.runner().ProcessID(), 0);
    EXPECT_TRUE(FPrompt.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(request.Destination));
    EXPECT_EQ(leftovers(), QStringList());
}

// The logo's opaque pixels land where each of the ten positions puts them.
TEST_F(ToolRunTest, WatermarkAtEachPosition) {
    const QString video =
        makeMedia(path(QStringLiteral("black.mkv")),
                  {"-f", "lavfi", "-i", "color=black:size=160x120:rate=25:duration=1", "-f",
                   "lavfi", "-i", "sine=duration=1", "-c:v", "mpeg4", "-q:v", "2", "-shortest"});
    const QString logo = makeMedia(path(QStringLiteral("logo.png")),
                                   {"-f", "lavfi", "-i", "color=red:size=16x16", "-frames:v", "1"});
    // Expected top-left corners of the 16×16 logo on the 160×120 picture. Across, 144 = 160 − 16
    // and 72 = 144 / 2; down, 104 = 120 − 16 and 52 = 104 / 2. Position 9 uses the request's own
    // 50 and 40.
    const QList<QPoint> corners = {{0, 0},    {72, 0},  {144, 0},  {0, 52},    {72, 52},
                                   {144, 52}, {0, 104}, {72, 104}, {144, 104}, {50, 40}};
    for (int position = 0; position < 10; ++position) {
        TWatermarkRequest request{video,
                                  logo,
                                  QStringLiteral("marked"),
                                  position,
                                  QStringLiteral("50"),
                                  QStringLiteral("40")};
        const std::optional<TToolPlan> plan =
            TWatermarkTool(FContext, FPrompt).Prepare(FSettings, request);
        ASSERT_TRUE(plan);
        EXPECT_EQ(run(plan), TToolRun::TOutcome::Done);
        EXPECT_EQ(lastMessage(), QStringLiteral("Finished adding watermark."));
        const QString frame = path(QStringLiteral("frame.rgb"));
        // The first frame is dumped as raw RGB at 3 bytes per pixel, so 160 × 120 × 3 = 57,600
        // bytes.
        tool(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", plan->Output, "-frames:v", "1",
                                        "-f", "rawvideo", "-pix_fmt", "rgb24", frame});
        QFile file(frame);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray pixels = file.readAll();
        ASSERT_EQ(pixels.size(), 160 * 120 * 3);
        // A pixel counts as red when its red channel is high and its green and blue are low, which
        // leaves room for colour drift from the encode.
        const auto isRed = [&](int x, int y) {
            const int at = (y * 160 + x) * 3;
            return static_cast<uchar>(pixels[at]) > 160 &&
                   static_cast<uchar>(pixels[at + 1]) < 90 &&
                   static_cast<uchar>(pixels[at + 2]) < 90;
        };
        int red = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                red += isRed(x, y) ? 1 : 0;
        const QPoint corner = corners.at(position);
        // (4,4) and (11,11) lie inside the 16×16 logo away from its edges, where encoding blur is
        // least.
        EXPECT_TRUE(isRed(corner.x() + 4, corner.y() + 4)) << position;
        EXPECT_TRUE(isRed(corner.x() + 11, corner.y() + 11)) << position;
        // The logo has 256 pixels; the band from 150 to 400 allows for blurred edges while still
        // catching a missing or repeated logo.
        EXPECT_GT(red, 150) << position;
        EXPECT_LT(red, 400) << position;
    }
    // Each run asks for "marked" again and the earlier outputs stay, so the tenth run is saved as
    // marked_9.mkv.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Out/marked_9.mkv"))));
}

TEST_F(ToolRunTest, WatermarkChecks) {
    const QString video = makeClip(path(QStringLiteral("clip.mp4")), 1.0);
    const QString logo = makeMedia(path(QStringLiteral("logo.png")),
                                   {"-f", "lavfi", "-i", "color=red:size=16x16", "-frames:v", "1"});
    struct Case {
        QString video, image, name;
        int videoCodec, audioCodec;
        QString message;
    };
    const QList<Case> cases = {
        {path("none.mp4"), logo, "out", vcMpeg4, acMp3, "Cannot find the video file."},
        {video, path("none.png"), "out", vcMpeg4, acMp3, "Cannot find the image file."},
        {video, logo, "", vcMpeg4, acMp3, "Enter a valid output name."},
        {video, logo, "out", vcDirectCopy, acMp3, "Select an video encoder."},
        {video, logo, "out", vcX265, acMp3, "Select an video encoder."},
        {video, logo, "out", vcMpeg4, acNone, "Select an audio encoder."}};
    // Every case sets both codec indexes itself, since FSettings keeps the previous case's values.
    for (const Case& c : cases) {
        TRecordingPrompt prompt;
        FSettings.VideoCodecIndex = c.videoCodec;
        FSettings.AudioCodecIndex = c.audioCodec;
        EXPECT_FALSE(
            TWatermarkTool(FContext, prompt).Prepare(FSettings, {c.video, c.image, c.name, 0}));
        EXPECT_EQ(prompt.messages, QStringList{c.message});
    }
}

TEST_F(ToolRunTest, StillVideoLastsAsLongAsTheAudio) {
    const QString png = makeMedia(path(QStringLiteral("cover.png")),
                                  {"-f", "lavfi", "-i", "color=blue:size=64x48", "-frames:v", "1"});
    const QString gif =
        makeMedia(path(QStringLiteral("100%.gif")),
                  {"-f", "lavfi", "-i", "color=green:size=64x48", "-frames:v", "1"});
    const QString wav =
        makeMedia(path(QStringLiteral("song.wav")), {"-f", "lavfi", "-i", "sine=duration=1.5"});
    const QString mp3 = makeMedia(path(QStringLiteral("song.mp3")),
                                  {"-f", "lavfi", "-i", "sine=duration=2.2", "-c:a", "libmp3lame"});
    // A 1.5-second WAV with a PNG, then a 2.2-second MP3 with a GIF whose name holds a percent
    // sign.
    for (const auto& [audio, image] : {std::pair{wav, png}, std::pair{mp3, gif}}) {
        const std::optional<TToolPlan> plan =
            TStillVideoTool(FContext, FPrompt).Prepare(FSettings, {audio, image, "movie"});
        ASSERT_TRUE(plan);
        EXPECT_EQ(run(plan), TToolRun::TOutcome::Done);
        EXPECT_EQ(lastMessage(), QStringLiteral("Finished creating video from image and audio."));
        // The expected length is the audio's as ffprobe measures it, and both ffprobe and
        // TToolChecks::DurationMs must match it within 0.1 s.
        const double expected = seconds(audio);
        EXPECT_NEAR(seconds(plan->Output), expected, 0.1) << plan->Output.toStdString();
        EXPECT_NEAR(TToolChecks::DurationMs(plan->Output) / 1000.0, expected, 0.1);
    }
    // The second run reuses the name "movie", so its output is numbered movie_1.mkv.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Out/movie_1.mkv"))));
}

TEST_F(ToolRunTest, StillVideoRefusesAnAudioFileOfUnknownLength) {
    const QString png = makeMedia(path(QStringLiteral("cover.png")),
                                  {"-f", "lavfi", "-i", "color=blue:size=64x48", "-frames:v", "1"});
    // The noise file exists but has no readable length, which gets its own message; a missing file
    // gets a different one.
    const QString noise = writeTextFile(path(QStringLiteral("noise.mp3")), "not audio");
    EXPECT_FALSE(TStillVideoTool(FContext, FPrompt).Prepare(FSettings, {noise, png, "movie"}));
    EXPECT_EQ(FPrompt.messages,
              QStringList{QStringLiteral("Cannot read the audio file's length.")});
    EXPECT_FALSE(TStillVideoTool(FContext, FPrompt).Prepare(FSettings, {path("x.wav"), png, "m"}));
    EXPECT_EQ(lastMessage(), QStringLiteral("Cannot find the audio file."));
}

// The video packets of a dub are the source's, its audio the new file's.
class DubRunTest : public ToolRunTest {
protected:
    void SetUp() override {
        ToolRunTest::SetUp();
        // H.264 video with AAC audio at 440 Hz makes a source whose sound differs from the 880 Hz
        // replacement.
        FVideo = makeMedia(path(QStringLiteral("source.mp4")),
                           {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-f",
                            "lavfi", "-i", "sine=frequency=440:duration=2", "-c:v", "libx264",
                            "-c:a", "aac", "-shortest"});
        FAudio = makeMedia(path(QStringLiteral("new.wav")),
                           {"-f", "lavfi", "-i", "sine=frequency=880:duration=2"});
    }

    // The packet hashes of a file's video stream, without their timestamps.
    static QStringList videoPackets(const QString& file) {
        // framemd5 writes header lines starting with '#', then one line per packet ending in the
        // packet's hash. Keeping only that last field drops the timestamps, so a copied stream
        // matches even in another container.
        QStringList hashes;
        const QString lines =
            tool(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-i", file, "-map", "0:v", "-c", "copy", "-f", "framemd5", "-"});
        for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.startsWith(QLatin1Char('#')))
                hashes << line.section(QLatin1Char(','), -1).trimmed();
        }
        return hashes;
    }

    // Hashes the decoded samples of the audio streams, so the comparison is about the sound itself
    // and not how it is stored.
    static QString decodedAudio(const QString& file) {
        return tool(QStringLiteral("ffmpeg"),
                    {"-v", "error", "-i", file, "-map", "0:a", "-f", "md5", "-"})
            .trimmed();
    }

    // Each call builds a fresh TDubTool from the shared context and settings for the source, the
    // tone, the name "dubbed" and the given container.
    std::optional<TToolPlan> prepare(int format, TRecordingPrompt& prompt) {
        return TDubTool(FContext, prompt).Prepare(FSettings, {FVideo, FAudio, "dubbed", format});
    }

    QString FVideo;
    QString FAudio;
};

TEST_F(DubRunTest, CarriesTheSourceVideoAndTheNewAudio) {
    const std::optional<TToolPlan> plan = prepare(TDubBuilder::dfMKV, FPrompt);
    ASSERT_TRUE(plan);
    EXPECT_EQ(run(plan), TToolRun::TOutcome::Done);
    EXPECT_EQ(lastMessage(), QStringLiteral("Finished dubbing."));
    EXPECT_EQ(plan->Output, path(QStringLiteral("Out/dubbed.mkv")));
    const QStringList packets = videoPackets(plan->Output);
    // 25 frames a second for two seconds gives 50 packets; equal hashes mean the video was copied,
    // not re-encoded.
    EXPECT_EQ(packets.size(), 50);
    EXPECT_EQ(packets, videoPackets(FVideo));
    // The audio matches the new tone and not the source's, so the old track was replaced.
    EXPECT_EQ(decodedAudio(plan->Output), decodedAudio(FAudio));
    EXPECT_NE(decodedAudio(plan->Output), decodedAudio(FVideo));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(DubRunTest, AviAndWmvTakeH264) {
    // dfWMV is written with FFmpeg's asf muxer, which ffprobe reports as "asf".
    const std::pair<int, const char*> formats[] = {{TDubBuilder::dfAVI, "avi"},
                                                   {TDubBuilder::dfWMV, "asf"}};
    for (const auto& [format, container] : formats) {
        const std::optional<TToolPlan> plan = prepare(format, FPrompt);
        ASSERT_TRUE(plan);
        EXPECT_EQ(run(plan), TToolRun::TOutcome::Done) << lastMessage().toStdString();
        EXPECT_EQ(
            tool(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=format_name",
                                             "-of", "csv=p=0", plan->Output})
                .trimmed(),
            QLatin1String(container));
        EXPECT_EQ(videoPackets(plan->Output).size(), 50);
        EXPECT_EQ(decodedAudio(plan->Output), decodedAudio(FAudio));
    }
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Out/dubbed.avi"))));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Out/dubbed.wmv"))));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(DubRunTest, RefusesContainersThatCannotHoldTheStreams) {
    // Both containers are refused before any run because the source's video is H.264, and the
    // message names AVC.
    for (const int format : {TDubBuilder::dfMPEG, TDubBuilder::dfWEBM}) {
        TRecordingPrompt prompt;
        EXPECT_FALSE(prepare(format, prompt));
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_TRUE(prompt.messages.first().contains(QStringLiteral("AVC")));
    }
    // Direct copy is refused as the video encoder for a dub, with the same message the watermark
    // checks give.
    FSettings.VideoCodecIndex = vcDirectCopy;
    EXPECT_FALSE(prepare(TDubBuilder::dfMKV, FPrompt));
    EXPECT_EQ(lastMessage(), QStringLiteral("Select an video encoder."));
    EXPECT_EQ(leftovers(), QStringList());
}

// A name a line cannot carry is refused before the temporary file is made.
TEST_F(DubRunTest, RefusesAPathWithADoubleQuoteAndLeavesNothing) {
    // The copy differs from the tone only in its name, so the double quote alone causes the
    // refusal.
    const QString quoted = path(QStringLiteral("new \"mix\".wav"));
    ASSERT_TRUE(QFile::copy(FAudio, quoted));
    EXPECT_FALSE(TDubTool(FContext, FPrompt)
                     .Prepare(FSettings, {FVideo, quoted, "dubbed", TDubBuilder::dfMKV}));
    ASSERT_EQ(FPrompt.messages.size(), 1);
    EXPECT_TRUE(FPrompt.messages.first().contains(QStringLiteral("double quote")));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(DubRunTest, AMuxTheContainerRefusesFailsAndLeavesNothing) {
    // MP4 cannot hold the WAV's PCM audio.
    const std::optional<TToolPlan> plan = prepare(TDubBuilder::dfMP4, FPrompt);
    ASSERT_TRUE(plan);
    // Prepare accepts MP4, so the failure comes from FFmpeg at run time; the partial output is
    // removed and Out stays empty.
    EXPECT_EQ(run(plan), TToolRun::TOutcome::Failed);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("ffmpeg ended with exit code")))
        << lastMessage().toStdString();
    EXPECT_FALSE(QFileInfo::exists(plan->Output));
    EXPECT_EQ(QDir(path(QStringLiteral("Out"))).entryList(QDir::Files), QStringList());
    EXPECT_EQ(leftovers(), QStringList());
}

} // namespace
