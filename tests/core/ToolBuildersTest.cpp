/*
 * Checks the argument lines that the side tools build: frame extraction and GIF assembly,
 * watermark overlay, a still picture over audio, and dubbing. It also checks the FFmpeg progress
 * parser and the choice of free output names. The builders are static and return one command
 * string. test::argv turns that string into a TArgv for exact comparison, while argAfter, argCount
 * and hasArgs inspect one option or a run of neighbouring arguments. The fixture's reference
 * settings are rebuilt before each test, and error strings are passed by reference to learn why a
 * line was refused.
 */
#include "ArgvMatch.h"
#include "run/ProgressParsers.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "tools/DubBuilder.h"
#include "tools/StillVideoBuilder.h"
#include "tools/ToolOutputName.h"
#include "tools/VideoToGifBuilder.h"
#include "tools/WatermarkBuilder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// The reference settings of the tools: H264 1024 kbit/s, Mp3 128 kbit/s 44100 Hz stereo, MP4,
// no size, rate or aspect.
class ToolBuildersTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.VideoCodecIndex = vcH264;
        settings.VideoBitrate = QStringLiteral("1024");
        // Size index 0 adds no scale option, which is why the default watermark filter is the bare
        // overlay. Rate and aspect index 0 add nothing to the expected lines either.
        settings.VideoSizeIndex = 0;
        settings.VideoFPSIndex = 0;
        settings.VideoAspectIndex = 0;
        settings.AudioCodecIndex = acMp3;
        settings.AudioBitrate = QStringLiteral("128");
        // These show up in the expected lines below: sample rate index 5 as "-ar 44100", channel
        // index 1 as "-ac 2", bitrate 1024 as "-b:v 1024000" and MP4 as "-f mp4".
        settings.AudioSampleRateIndex = 5;
        settings.AudioChannelsIndex = 1;
        settings.ContainerIndex = ctMP4;
        settings.OutputFolder = QStringLiteral("/srv/Out");
    }

    ConversionSettings settings;
};

// Milliseconds become hours, minutes and seconds with three decimals, so 83456 is 1 min 23 s 456
// ms. Negative input reads as zero. Hours neither wrap nor stop at two digits: 360000000 ms is 100
// hours.
TEST_F(ToolBuildersTest, GifTimeText) {
    const std::vector<std::pair<int, const char*>> cases = {
        {83456, "00:01:23.456"}, {5, "00:00:00.005"},         {3723000, "01:02:03.000"},
        {0, "00:00:00.000"},     {-20, "00:00:00.000"},       {60000, "00:01:00.000"},
        {999, "00:00:00.999"},   {360000000, "100:00:00.000"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(TVideoToGifBuilder::TimeText(ms), QString::fromLatin1(text)) << ms;
}

// -ss stands before -i so that FFmpeg seeks in the input, and -t after it limits the output. Here
// 110000 ms reads 00:01:50.000 and 5000 ms reads 00:00:05.000. With default choices the rate is 10
// and the size 320:240. Frames are numbered %05d.png inside FrameFolder, the same folder the GIF
// command reads them back from.
TEST_F(ToolBuildersTest, GifLinesSeekBeforeTheInputAndListFramesAfterTheDelay) {
    TGifChoices choices;
    choices.Source = QStringLiteral("/v/clip one.mp4");
    choices.GifFile = QStringLiteral("/v/clip one.gif");
    choices.FrameFolder = QStringLiteral("/tmp/Brivantor/gif-abc123/");
    choices.StartMs = 110000;
    choices.DurationMs = 5000;
    EXPECT_EQ(test::argv(TVideoToGifBuilder::FramesCommand(choices)),
              (test::TArgv{"-y", "-ss", "00:01:50.000", "-i", "/v/clip one.mp4", "-vf",
                           "scale=320:240", "-f", "image2", "-r", "10", "-t", "00:00:05.000",
                           "/tmp/Brivantor/gif-abc123/%05d.png"}));
    EXPECT_EQ(test::argv(TVideoToGifBuilder::GifCommand(choices)),
              (test::TArgv{"-monitor", "-limit", "memory", "1024MB", "-delay", "10",
                           "/tmp/Brivantor/gif-abc123/*.png", "+dither", "-layers", "optimizeplus",
                           "-colors", "32", "/v/clip one.gif"}));
    // The rate is the one chosen.
    choices.FramesPerSecond = 4;
    EXPECT_EQ(test::argAfter(TVideoToGifBuilder::FramesCommand(choices), "-r"), "4");
    // Keeping the aspect ignores whatever the height field holds.
    choices.KeepAspect = true;
    choices.Width = QStringLiteral("480");
    choices.Height = QStringLiteral("999");
    // With KeepAspect the height becomes -1, so the scaler derives it from the width whatever
    // Height holds.
    EXPECT_EQ(test::argAfter(TVideoToGifBuilder::FramesCommand(choices), "-vf"), "scale=480:-1");
}

TEST_F(ToolBuildersTest, GifFrameCountAndPatternNames) {
    // The count rounds up: 5000 ms at 10 per second is 50, 1050 ms is 10.5 and becomes 11, and at
    // 4 per second 4.2 becomes 5.
    EXPECT_EQ(TVideoToGifBuilder::FrameCount(5000, 10), 50);
    EXPECT_EQ(TVideoToGifBuilder::FrameCount(1050, 10), 11);
    EXPECT_EQ(TVideoToGifBuilder::FrameCount(0, 10), 0);
    EXPECT_EQ(TVideoToGifBuilder::FrameCount(1050, 4), 5);
    // Only the file name counts: %d and [1] in the name make a pattern, while [1] and % in the
    // folders do not.
    EXPECT_TRUE(TVideoToGifBuilder::NameIsPattern(QStringLiteral("/a/clip%d.gif")));
    EXPECT_TRUE(TVideoToGifBuilder::NameIsPattern(QStringLiteral("/a/clip[1].gif")));
    EXPECT_FALSE(TVideoToGifBuilder::NameIsPattern(QStringLiteral("/a[1]/%x/clip.gif")));
}

TEST_F(ToolBuildersTest, WatermarkPositions) {
    // Positions 0 to 8 run row by row over a three by three grid, starting at the top left.
    // Position 9 takes the X and Y texts as given. Position 10 is outside the list and gives an
    // empty string.
    const QStringList expected = {"overlay=0:0",
                                  "overlay=main_w/2-overlay_w/2:0",
                                  "overlay=main_w-overlay_w:0",
                                  "overlay=0:main_h/2-overlay_h/2",
                                  "overlay=main_w/2-overlay_w/2:main_h/2-overlay_h/2",
                                  "overlay=main_w-overlay_w:main_h/2-overlay_h/2",
                                  "overlay=0:main_h-overlay_h",
                                  "overlay=main_w/2-overlay_w/2:main_h-overlay_h",
                                  "overlay=main_w-overlay_w:main_h-overlay_h",
                                  "overlay=10:20"};
    ASSERT_EQ(TWatermarkBuilder::PositionNames().size(), 10);
    EXPECT_EQ(TWatermarkBuilder::PositionNames().at(8), QStringLiteral("Bottom right"));
    for (int position = 0; position < 10; ++position)
        EXPECT_EQ(TWatermarkBuilder::PositionExpression(position, QStringLiteral("10"),
                                                        QStringLiteral("20")),
                  expected.at(position));
    EXPECT_EQ(TWatermarkBuilder::PositionExpression(10, {}, {}), QString());
}

// With no size chosen the filter is the overlay alone, and a chosen size puts scale before it.
// ForceAspect replaces the height with an expression built from the width and the aspect,
// truncated to an even number.
TEST_F(ToolBuildersTest, WatermarkFilterScalesTheVideoOnlyWhenASizeIsChosen) {
    EXPECT_EQ(test::argv(TWatermarkBuilder::FilterArgument(settings, 8, {}, {})),
              (test::TArgv{"-filter_complex", "overlay=main_w-overlay_w:main_h-overlay_h"}));
    settings.VideoSizeIndex = 3;
    settings.VWidth = QStringLiteral("640");
    settings.VHeight = QStringLiteral("360");
    EXPECT_EQ(test::argv(TWatermarkBuilder::FilterArgument(settings, 0, {}, {})),
              (test::TArgv{"-filter_complex", "scale=640:360,overlay=0:0"}));
    settings.ForceAspect = true;
    EXPECT_EQ(test::argv(TWatermarkBuilder::FilterArgument(settings, 9, "10", "20")),
              (test::TArgv{"-filter_complex", "scale=640:trunc(ow/a/2)*2,overlay=10:20"}));
}

// The custom command goes after both inputs and before the filter. The kbit/s bitrate is written
// in bit/s (1024 becomes 1024000), and the audio gets the soxr resampler ahead of its rate and
// channel count.
TEST_F(ToolBuildersTest, WatermarkLine) {
    QString error;
    settings.CustomFFmpegCommand = QStringLiteral("-hide_banner");
    EXPECT_EQ(test::argv(TWatermarkBuilder::CommandLine(settings, "/v/in.mp4", "/v/logo.png", 0, {},
                                                        {}, "/srv/Out/out.mp4", error)),
              (test::TArgv{"-y",
                           "-threads",
                           "0",
                           "-i",
                           "/v/in.mp4",
                           "-i",
                           "/v/logo.png",
                           "-hide_banner",
                           "-filter_complex",
                           "overlay=0:0",
                           "-c:v",
                           "libx264",
                           "-b:v",
                           "1024000",
                           "-f",
                           "mp4",
                           "-c:a",
                           "libmp3lame",
                           "-ab",
                           "128k",
                           "-af",
                           "aresample=resampler=soxr",
                           "-ar",
                           "44100",
                           "-ac",
                           "2",
                           "/srv/Out/out.mp4"}));
    // A CRF typed with a decimal comma reaches FFmpeg with a point, which is all it takes.
    settings.X264Advanced = true;
    settings.X264UseCRF = true;
    settings.X264CRF = QStringLiteral("22,5");
    const QString crf = TWatermarkBuilder::CommandLine(settings, "/v/in.mp4", "/v/logo.png", 0, {},
                                                       {}, "/srv/Out/out.mp4", error);
    EXPECT_TRUE(test::hasArgs(crf, {"-c:v", "libx264", "-crf", "22.5"}));
    // A path a line cannot carry is refused.
    EXPECT_EQ(TWatermarkBuilder::CommandLine(settings, "/v/in\".mp4", "/v/logo.png", 0, {}, {},
                                             "/srv/Out/out.mp4", error),
              QString());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ToolBuildersTest, WatermarkImageNamedLikeAPatternIsReadAsOneFile) {
    // A % in the folder alone needs nothing. %d in the name adds image2 with pattern matching off,
    // so the name is read literally, and a .gif name also selects the gif decoder.
    EXPECT_EQ(test::argv(TWatermarkBuilder::ImageInputOptions("/p%/logo.png")), test::TArgv{});
    EXPECT_EQ(test::argv(TWatermarkBuilder::ImageInputOptions("/p/logo%d.png")),
              (test::TArgv{"-f", "image2", "-pattern_type", "none"}));
    EXPECT_EQ(test::argv(TWatermarkBuilder::ImageInputOptions("/p/100%.gif")),
              (test::TArgv{"-f", "image2", "-c:v", "gif", "-pattern_type", "none"}));
    QString error;
    // The pattern options go just before the watermark's -i, not before the video input, even
    // though the video's name also holds %d.
    const QString line = TWatermarkBuilder::CommandLine(settings, "/v/in%d.mp4", "/v/logo%d.png", 0,
                                                        {}, {}, "/srv/Out/out.mp4", error);
    EXPECT_TRUE(test::hasArgs(line, {"-i", "/v/in%d.mp4", "-f", "image2", "-pattern_type", "none",
                                     "-i", "/v/logo%d.png", "-filter_complex"}))
        << line.toStdString();
}

TEST_F(ToolBuildersTest, FFMpegPosition) {
    const QString line = QStringLiteral(
        "frame=  100 fps= 25 q=2.0 size=  512kB time=00:00:30.00 bitrate= 139.8kbits/s");
    // The result is the time= value over the duration in seconds, as a truncated percentage:
    // 30/120 is 25, and 92/185 is 49.7, which gives 49. An empty line or a duration that is zero,
    // non-numeric or empty gives "0".
    EXPECT_EQ(FFMpegPosition(line, QStringLiteral("120")), QStringLiteral("25"));
    EXPECT_EQ(FFMpegPosition(QStringLiteral("size= 1kB time=00:01:32.00 bitrate= 1k"),
                             QStringLiteral("185")),
              QStringLiteral("49"));
    EXPECT_EQ(FFMpegPosition(QString(), QStringLiteral("120")), QStringLiteral("0"));
    EXPECT_EQ(FFMpegPosition(line, QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(FFMpegPosition(line, QStringLiteral("12a")), QStringLiteral("0"));
    EXPECT_EQ(FFMpegPosition(line, QString()), QStringLiteral("0"));
}

TEST_F(ToolBuildersTest, StillVideoLine) {
    QString error;
    // The picture is the first input, looped with image2 and -loop 1, and the audio is the second.
    // The -t after both ends the output at the given audio length.
    EXPECT_EQ(
        test::argv(TStillVideoBuilder::CommandLine(settings, "/p/cover.png", "/a/song.mp3",
                                                   "00:03:05.000", "/srv/Out/movie.mp4", error)),
        (test::TArgv{"-y",
                     "-threads",
                     "0",
                     "-f",
                     "image2",
                     "-loop",
                     "1",
                     "-i",
                     "/p/cover.png",
                     "-i",
                     "/a/song.mp3",
                     "-t",
                     "00:03:05.000",
                     "-c:v",
                     "libx264",
                     "-b:v",
                     "1024000",
                     "-f",
                     "mp4",
                     "-c:a",
                     "libmp3lame",
                     "-ab",
                     "128k",
                     "-af",
                     "aresample=resampler=soxr",
                     "-ar",
                     "44100",
                     "-ac",
                     "2",
                     "/srv/Out/movie.mp4"}));
    // Crop and scale are written, deinterlacing never.
    settings.Crop = true;
    settings.CropW = QStringLiteral("100");
    settings.CropH = QStringLiteral("80");
    settings.CropX = QStringLiteral("0");
    settings.CropY = QStringLiteral("0");
    settings.VideoSizeIndex = 3;
    settings.VWidth = QStringLiteral("320");
    settings.VHeight = QStringLiteral("240");
    settings.EnableDeint = true;
    const QString filtered = TStillVideoBuilder::CommandLine(
        settings, "/p/cover.png", "/a/song.mp3", "00:00:02.000", "/srv/Out/movie.mp4", error);
    // Crop comes before scale, both in a single -vf.
    EXPECT_EQ(test::argAfter(filtered, "-vf"), "crop=100:80:0:0,scale=320:240");
    EXPECT_EQ(test::argCount(filtered, "-vf"), 1);
}

TEST_F(ToolBuildersTest, StillVideoImageOptionsAndUnknownLength) {
    // A .gif name in any letter case selects the gif decoder, and a path holding % also adds
    // -pattern_type none.
    EXPECT_EQ(test::argv(TStillVideoBuilder::ImageInputOptions("/p/a.png")), test::TArgv{});
    EXPECT_EQ(test::argv(TStillVideoBuilder::ImageInputOptions("/p/a.GIF")),
              (test::TArgv{"-c:v", "gif"}));
    EXPECT_EQ(test::argv(TStillVideoBuilder::ImageInputOptions("/p%/100%.gif")),
              (test::TArgv{"-c:v", "gif", "-pattern_type", "none"}));
    QString error;
    const QString gifLine = TStillVideoBuilder::CommandLine(
        settings, "/p/a.gif", "/a/s.wav", "00:00:01.000", "/srv/Out/m.mp4", error);
    // The decoder is chosen for the picture input, so it stands just before it.
    EXPECT_TRUE(test::hasArgs(gifLine, {"-loop", "1", "-c:v", "gif", "-i", "/p/a.gif"}))
        << gifLine.toStdString();
    // A length of a single space cannot be used, so no line is built and the error says why.
    EXPECT_EQ(TStillVideoBuilder::CommandLine(settings, "/p/a.png", "/a/s.wav", " ",
                                              "/srv/Out/m.mp4", error),
              QString());
    EXPECT_EQ(error, QStringLiteral("Cannot read the audio file's length."));
}

TEST_F(ToolBuildersTest, DubFormatsAndLines) {
    // Each index maps to a -f word and an extension, and maps back through FormatIndex from the
    // lower-cased display name. asf writes .wmv and matroska writes .mkv.
    const std::vector<std::string> words = {"avi", "mpeg", "mp4",  "mov", "matroska",
                                            "flv", "asf",  "webm", "3gp"};
    const QStringList extensions = {".avi", ".mpeg", ".mp4",  ".mov", ".mkv",
                                    ".flv", ".wmv",  ".webm", ".3gp"};
    for (int format = 0; format < 9; ++format) {
        EXPECT_EQ(test::argv(TDubBuilder::FormatArgument(format)),
                  (test::TArgv{"-f", words.at(format)}));
        EXPECT_EQ(TDubBuilder::Extension(format), extensions.at(format));
        EXPECT_EQ(TDubBuilder::FormatIndex(TDubBuilder::FormatNames().at(format).toLower()),
                  format);
    }
    EXPECT_EQ(TDubBuilder::FormatIndex(QStringLiteral("OGG")), -1);
    // This step keeps only the video stream, copied unchanged, in the given file.
    EXPECT_EQ(test::argv(TDubBuilder::CopyVideoCommand("/v/a b.mp4", "/tmp/B/dub-1.mkv")),
              (test::TArgv{"-y", "-i", "/v/a b.mp4", "-an", "-c:v", "copy", "/tmp/B/dub-1.mkv"}));
    // The new audio comes first and the video file second. Both streams are copied, and the format
    // word follows the chosen index, here 3gp.
    EXPECT_EQ(test::argv(TDubBuilder::MuxCommand("/a/new.wav", "/tmp/B/dub-1.mkv",
                                                 TDubBuilder::df3GP, "/srv/Out/x.3gp", true)),
              (test::TArgv{"-y", "-i", "/a/new.wav", "-i", "/tmp/B/dub-1.mkv", "-c:v", "copy",
                           "-c:a", "copy", "-f", "3gp", "/srv/Out/x.3gp"}));
    // AVI takes H.264 only in Annex B form (DubRunTest muxes it for real).
    const QString avi = TDubBuilder::MuxCommand("/a/new.wav", "/tmp/B/dub-1.mkv",
                                                TDubBuilder::dfAVI, "/srv/Out/x.avi", true);
    EXPECT_TRUE(test::hasArgs(avi, {"-bsf:v", "h264_mp4toannexb", "-f", "avi", "/srv/Out/x.avi"}))
        << avi.toStdString();
}

TEST_F(ToolBuildersTest, DubContainerRefusals) {
    struct Case {
        int format;
        const char* video;
        const char* audio;
        bool refused;
    };
    // MPEG refuses AVC video but takes MPEG Video. WEBM refuses the AVC-with-Opus and VP9-with-AAC
    // pairs but takes VP8 with Vorbis and AV1 with Opus. MKV takes AVC with PCM, and empty codec
    // names are not refused.
    const std::vector<Case> cases = {{TDubBuilder::dfMPEG, "AVC", "PCM", true},
                                     {TDubBuilder::dfMPEG, "MPEG Video", "PCM", false},
                                     {TDubBuilder::dfWEBM, "AVC", "Opus", true},
                                     {TDubBuilder::dfWEBM, "VP9", "AAC", true},
                                     {TDubBuilder::dfWEBM, "VP8", "Vorbis", false},
                                     {TDubBuilder::dfWEBM, "AV1", "Opus", false},
                                     {TDubBuilder::dfMKV, "AVC", "PCM", false},
                                     {TDubBuilder::dfMPEG, "", "", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TDubBuilder::ContainerRefusal(c.format, c.video, c.audio).isEmpty(), !c.refused)
            << c.format << ' ' << c.video << ' ' << c.audio;
}

TEST_F(ToolBuildersTest, OutputNamesNeverTakeAnExistingFile) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("Out"));
    // The input's folder and extension are dropped, and the name is placed in the given folder
    // with the new extension.
    EXPECT_EQ(TToolOutputName::CreateFileName("clip.avi", ".mkv", out), out + "/clip.mkv");
    EXPECT_EQ(TToolOutputName::CreateFileName("/elsewhere/movie", ".mkv", out), out + "/movie.mkv");
    for (const char* name : {"/movie.mkv", "/movie_1.mkv"}) {
        QFile file(out + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // With movie.mkv and movie_1.mkv taken, the next free suffix, _2, is chosen.
    EXPECT_EQ(TToolOutputName::CreateFileName("movie", ".mkv", out), out + "/movie_2.mkv");
}

} // namespace
