/*
 * Tests TFFMpegCommandLineCreator. From the settings, a program context and one item, it builds
 * either a single-pass FFmpeg line or a pair of first and second pass lines, together with an
 * output file name and an error text. The TBuilderFixture base supplies settings, item, program,
 * context(files) and the path, pathArg, withRoot and touch helpers over a test root. This fixture
 * adds the reference settings and build(). Tests compare either whole lines, with {R} filled in by
 * withRoot, or slices parsed from the line. Most tests change a few settings and call single()
 * again on the same fixture, so later checks inherit earlier changes.
 */
#include "CmdlineTestSupport.h"
#include "cmdline/FFMpegCommandLineCreator.h"
#include "settings/ConversionLists.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace brivantor;
using brivantor::test::operator+;

namespace {

class FFmpegBuilderTest : public test::TBuilderFixture {
protected:
    // The base SetUp runs first so that its fields exist before the reference values overwrite
    // them. Size row 21 is the row that the reference line shows as scale=1280:720.
    void SetUp() override {
        TBuilderFixture::SetUp();
        // The reference settings: H264 1280x720 at 1024 kbit/s, AAC 128 kbit/s 44100 Hz stereo,
        // MP4.
        settings.EncoderIndex = enFFMpeg;
        settings.VideoCodecIndex = vcH264;
        settings.VideoBitrate = QStringLiteral("1024");
        settings.VideoSizeListChange(21);
        settings.VideoFPSIndex = 0;
        settings.VideoAspectIndex = 0;
        settings.AudioCodecIndex = acAAC;
        settings.AudioBitrate = QStringLiteral("128");
        settings.AudioSampleRateIndex = 5;
        settings.AudioChannelsIndex = 1;
        settings.ContainerIndex = ctMP4;
    }

    // Each call makes a new creator, so nothing carries over between builds except the fixture's
    // settings, item and program. files goes to the context, and ThreadsFollowTheSourceCount shows
    // that it changes -threads.
    TFFMpegCommandLine build(int files = 1) {
        TFFMpegCommandLineCreator creator(context(files), item, 0);
        const TFFMpegCommandLine lines = creator.FMpegCommandLine();
        EXPECT_EQ(creator.errorText(), QString());
        // The name is read after the lines are built, and it matches the line's last argument.
        // OutputNames relies on this: with clip.mp4 and clip_1.mp4 present, it reads clip_2.mp4.
        FOutput = creator.OutputFile();
        return lines;
    }
    QString single() { return build().SinglePassCMD; }

    // The output name from the most recent build(), used by expectations that end with the output
    // path.
    QString FOutput;
};

// An item with audio gets "-itsoffset 0" and explicit maps for streams 0:0 and 0:1. AAC brings
// "-strict experimental" ahead of -c:a.
TEST_F(FFmpegBuilderTest, ReferenceLineOnePass) {
    const TFFMpegCommandLine lines = build();
    EXPECT_EQ(
        lines.SinglePassCMD,
        withRoot(
            R"( -y  -itsoffset 0 -threads 4  -i "{R}/Videos/clip.avi"     -c:v libx264  -b:v 1024000   -vf scale=1280:720  -map 0:0 -map 0:1  -strict experimental -c:a aac -ab 128k  -af aresample=resampler=soxr -ar 44100 -ac 2    "{R}/Out/Videos/clip.mp4")"));
    EXPECT_TRUE(lines.FirstPassCMD.isEmpty());
    EXPECT_TRUE(lines.SeconPassCMD.isEmpty());
    EXPECT_EQ(FOutput, path(QStringLiteral("Out/Videos/clip.mp4")));
    // The output lands in Out/Videos, the source's folder name under the output folder, and
    // building creates that folder.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Out/Videos"))).isDir());
}

// The quality modes replace the bitrate: VP9 with a zero bitrate and a CRF (constant quality),
// AV1 with a CRF and SVT-AV1's speed preset, which it always takes.
TEST_F(FFmpegBuilderTest, VP9AndAV1QualityLines) {
    // Switching the encoder row to VP9 also changes the output extension to .webm, even though
    // ContainerIndex still holds ctMP4 from SetUp. VP9 in quality mode writes "-b:v 0 -crf 33".
    settings.VideoEncoderListChange(vcVP9);
    settings.AudioCodecIndex = acOpus;
    settings.VP9Quality = true;
    settings.VP9CRF = 33;
    EXPECT_EQ(
        single(),
        withRoot(
            R"( -y  -itsoffset 0 -threads 4  -i "{R}/Videos/clip.avi"     -c:v libvpx-vp9  -b:v 0 -crf 33   -vf scale=1280:720  -map 0:0 -map 0:1  -c:a libopus -ab 128k  -af aresample=resampler=soxr -ar 44100 -ac 2    "{R}/Out/Videos/clip.webm")"));

    settings.VideoEncoderListChange(vcAV1);
    settings.AudioCodecIndex = acAAC;
    settings.AV1Quality = true;
    settings.AV1CRF = 30;
    // The SVT-AV1 preset is written after the -vf and before the maps. AV1 writes no -b:v while
    // quality mode is on.
    settings.AV1Preset = 10;
    EXPECT_EQ(
        single(),
        withRoot(
            R"( -y  -itsoffset 0 -threads 4  -i "{R}/Videos/clip.avi"     -c:v libsvtav1  -crf 30   -vf scale=1280:720 -preset 10  -map 0:0 -map 0:1  -strict experimental -c:a aac -ab 128k  -af aresample=resampler=soxr -ar 44100 -ac 2    "{R}/Out/Videos/clip.mp4")"));
    // With the switch off the rows take the bitrate like every other row.
    settings.AV1Quality = false;
    // The same preset stays when AV1 falls back to -b:v 1024000.
    EXPECT_TRUE(test::hasArgs(single(), {"-c:v", "libsvtav1", "-b:v", "1024000", "-vf",
                                         "scale=1280:720", "-preset", "10", "-map"}));
}

// The first pass has no -itsoffset and writes "-an" to the same output name. Both passes share
// Data/clip.log as passlogfile, and only the second pass carries the maps and audio.
TEST_F(FFmpegBuilderTest, ReferenceLinesTwoPasses) {
    settings.TwoPass = true;
    const TFFMpegCommandLine lines = build();
    EXPECT_TRUE(lines.SinglePassCMD.isEmpty());
    EXPECT_EQ(
        lines.FirstPassCMD,
        withRoot(
            R"( -y  -threads 4  -i "{R}/Videos/clip.avi" -pass 1 -passlogfile "{R}/Data/clip.log"   -c:v libx264  -b:v 1024000   -vf scale=1280:720  -an "{R}/Out/Videos/clip.mp4")"));
    EXPECT_EQ(
        lines.SeconPassCMD,
        withRoot(
            R"( -y  -itsoffset 0 -threads 4  -i "{R}/Videos/clip.avi" -pass 2 -passlogfile "{R}/Data/clip.log"   -c:v libx264  -b:v 1024000   -vf scale=1280:720  -map 0:0 -map 0:1  -strict experimental -c:a aac -ab 128k  -af aresample=resampler=soxr -ar 44100 -ac 2    "{R}/Out/Videos/clip.mp4")"));
}

// A table row: the list index of a setting and the argument slice it should produce.
struct TRowCase {
    int row;
    test::TArgv arguments;
};

TEST_F(FFmpegBuilderTest, EveryVideoCodecRowGivesItsArguments) {
    settings.AudioCodecIndex = acNone;
    settings.VideoSizeIndex = 0;
    settings.ContainerIndex = ctMKV;
    item.FFMmpegVideoID = 1; // keeps the format fragment
    // With FFMmpegVideoID 1 the video map reads 0:1. The audio map is also 0:1 here, which is why
    // the tail names the same stream twice.
    const test::TArgv tail{"-f", "matroska", "-map", "0:1", "-map", "0:1", "-an"};
    // AV1 writes "-preset 8" even in bitrate mode. VP9 takes the plain bitrate like every other
    // encoding row.
    const std::vector<TRowCase> cases{
        {vcMpeg1, test::TArgv{"-c:v", "mpeg1video", "-b:v", "1024000"} + tail},
        {vcMpeg2, test::TArgv{"-c:v", "mpeg2video", "-b:v", "1024000"} + tail},
        {vcXvid, test::TArgv{"-c:v", "libxvid", "-b:v", "1024000"} + tail},
        {vcMpeg4, test::TArgv{"-c:v", "mpeg4", "-b:v", "1024000"} + tail},
        {vcH264, test::TArgv{"-c:v", "libx264", "-b:v", "1024000"} + tail},
        {vcFLV, test::TArgv{"-c:v", "flv", "-b:v", "1024000"} + tail},
        {vcWMV, test::TArgv{"-c:v", "wmv2", "-b:v", "1024000"} + tail},
        {vcVP8, test::TArgv{"-c:v", "libvpx", "-b:v", "1024000"} + tail},
        {vcHuffyuv, test::TArgv{"-c:v", "huffyuv"} + tail},
        {vcProRes, test::TArgv{"-c:v", "prores", "-profile:v", "0", "-qscale:v", "13"} + tail},
        {vcDirectCopy, test::TArgv{"-c:v", "copy"} + tail},
        {vcNone, {"-vn", "-map", "0:1", "-an"}},
        {vcX265, test::TArgv{"-c:v", "libx265", "-b:v", "1024000"} + tail},
        {vcVP9, test::TArgv{"-c:v", "libvpx-vp9", "-b:v", "1024000"} + tail},
        {vcAV1, test::TArgv{"-c:v", "libsvtav1", "-b:v", "1024000", "-preset", "8"} + tail}};
    for (const TRowCase& c : cases) {
        settings.VideoCodecIndex = c.row;
        const QString line = single();
        // The slice runs from -i to the end, so any argument added after the codec's fragment
        // would break the match.
        EXPECT_EQ(test::argsFrom(line, "-i"), (test::TArgv{"-i", pathArg("Videos/clip.avi")} +
                                               c.arguments + test::TArgv{FOutput.toStdString()}))
            << TConversionLists::VideoCodecs().at(c.row).toStdString();
    }
}

// Channel row 3 and sample rate row 7 add no -ac, -ar or aresample, so each case shows only the
// codec fragment plus the custom audio text. WAV and None leave out the custom text. Speex puts
// "-f ogg" ahead of its codec.
TEST_F(FFmpegBuilderTest, EveryAudioCodecRowGivesItsArguments) {
    settings.AudioChannelsIndex = 3;
    settings.AudioSampleRateIndex = 7;
    settings.CustomFFmpegAudioOn = true;
    settings.CustomFFmpegAudio = QStringLiteral("-cutoff 0");
    const test::TArgv custom{"-cutoff", "0"};
    const std::vector<TRowCase> cases{
        {acDirectCopy, test::TArgv{"-c:a", "copy"} + custom},
        {acMp3, test::TArgv{"-c:a", "libmp3lame", "-ab", "128k"} + custom},
        {acAAC, test::TArgv{"-strict", "experimental", "-c:a", "aac", "-ab", "128k"} + custom},
        {acOggVorbis, test::TArgv{"-c:a", "libvorbis", "-ab", "128k"} + custom},
        {acWAV, {"-c:a", "pcm_alaw"}},
        {acAC3, test::TArgv{"-c:a", "ac3", "-ab", "128k"} + custom},
        {acMp2, test::TArgv{"-c:a", "mp2", "-ab", "128k"} + custom},
        {acWmav2, test::TArgv{"-c:a", "wmav2", "-ab", "128k"} + custom},
        {acSpeex, test::TArgv{"-f", "ogg", "-c:a", "libspeex", "-ab", "128k"} + custom},
        {acOpus, test::TArgv{"-c:a", "libopus", "-ab", "128k"} + custom},
        {acNone, {"-an"}},
        {acFlac, test::TArgv{"-c:a", "flac", "-compression_level", "12"} + custom}};
    for (const TRowCase& c : cases) {
        settings.AudioCodecIndex = c.row;
        const QString line = single();
        EXPECT_EQ(test::argsFrom(line, "-map"), (test::TArgv{"-map", "0:0", "-map", "0:1"} +
                                                 c.arguments + test::TArgv{FOutput.toStdString()}))
            << TConversionLists::AudioCodecs().at(c.row).toStdString();
    }
}

// Volume 50 becomes volume=0.5, joined onto aresample with a comma so that a single -af carries
// both.
TEST_F(FFmpegBuilderTest, AudioPiecesSampleRateChannelsAndVolume) {
    settings.AudioCodecIndex = acMp3;
    settings.EnableVolume = true;
    settings.VolumeFFmpeg = 50;
    const QStringList rates = TConversionLists::AudioSampleRates();
    // FFmpeg keeps only the last of several audio filter options, so both filters share one.
    for (int rate = 0; rate < 7; ++rate) {
        settings.AudioSampleRateIndex = rate;
        const QString line = single();
        // Each of rows 0 to 6 writes its list text as -ar.
        EXPECT_EQ(test::argsFrom(line, "-ab"),
                  (test::TArgv{"-ab", "128k", "-af", "aresample=resampler=soxr,volume=0.5", "-ar",
                               rates.at(rate).toStdString(), "-ac", "2", FOutput.toStdString()}));
        EXPECT_EQ(test::argCount(line, "-af"), 1);
    }
    // With volume off and row 5, only aresample remains, followed by -ar 44100.
    settings.EnableVolume = false;
    settings.AudioSampleRateIndex = 5;
    EXPECT_EQ(test::argsFrom(single(), "-ab"),
              (test::TArgv{"-ab", "128k", "-af", "aresample=resampler=soxr", "-ar", "44100", "-ac",
                           "2", FOutput.toStdString()}));
    settings.AudioSampleRateIndex = 7;
    // Worked channel rows: 0 gives 1, 1 gives 2, 2 gives 6, while 3 and an out-of-range -1 write
    // no -ac.
    const std::vector<TRowCase> channels{
        {0, {"-ac", "1"}}, {1, {"-ac", "2"}}, {2, {"-ac", "6"}}, {3, {}}, {-1, {}}};
    for (const TRowCase& c : channels) {
        settings.AudioChannelsIndex = c.row;
        const QString line = single();
        EXPECT_EQ(test::argsFrom(line, "-ab"),
                  (test::TArgv{"-ab", "128k"} + c.arguments + test::TArgv{FOutput.toStdString()}))
            << c.row;
    }
    // Rate row 7 adds no aresample, so the filter is volume=1 alone. Channel row -1, left from the
    // loop, keeps -ac out.
    settings.EnableVolume = true;
    settings.VolumeFFmpeg = 100;
    EXPECT_EQ(test::argsFrom(single(), "-ab"),
              (test::TArgv{"-ab", "128k", "-af", "volume=1", FOutput.toStdString()}));
}

TEST_F(FFmpegBuilderTest, EveryContainerRowGivesFormatAndExtension) {
    struct TContainerCase {
        int row;
        const char* format;
        const char* extension;
    };
    // WMV writes no -f at all, and an out-of-range row -1 falls back to avi with .avi.
    const std::vector<TContainerCase> cases{{ctAVI, "avi", ".avi"},      {ctMPEG, "mpeg", ".mpeg"},
                                            {ctMP4, "mp4", ".mp4"},      {ctMOV, "mov", ".mov"},
                                            {ctMKV, "matroska", ".mkv"}, {ctFLV, "flv", ".flv"},
                                            {ctWMV, nullptr, ".wmv"},    {ctWEBM, "webm", ".webm"},
                                            {ct3GP, "3gp", ".3gp"},      {-1, "avi", ".avi"}};
    // Stream id 1 keeps the -f fragment for every container in the table.
    item.FFMmpegVideoID = 1;
    for (const TContainerCase& c : cases) {
        settings.ContainerIndex = c.row;
        const QString line = single();
        const test::TArgv format = c.format ? test::TArgv{"-f", c.format} : test::TArgv{};
        EXPECT_TRUE(test::hasArgs(line, test::TArgv{"-vf", "scale=1280:720"} + format +
                                            test::TArgv{"-map", "0:1", "-map", "0:1"}))
            << c.row;
        EXPECT_TRUE(FOutput.endsWith(QStringLiteral("/clip") + QLatin1String(c.extension)))
            << c.row;
    }
    // Video stream 0 drops the format: the container is taken from the extension.
    item.FFMmpegVideoID = 0;
    settings.ContainerIndex = ctMKV;
    // With video stream 0, -f is left out even for MKV, and FFmpeg takes the format from the .mkv
    // name.
    EXPECT_EQ(test::argCount(single(), "-f"), 0);
}

TEST_F(FFmpegBuilderTest, SizeFrameRateAspectAndRotationRows) {
    const QStringList sizes = TConversionLists::VideoSizes();
    for (int row = 1; row < sizes.size(); ++row) {
        settings.VideoSizeListChange(row);
        // A size row's text is trimmed and its 'x' turned into ':', so a row reading "320x240" is
        // expected as scale=320:240.
        const QString size = sizes.at(row).trimmed().replace(QLatin1Char('x'), QLatin1Char(':'));
        EXPECT_TRUE(test::hasArgs(single(), {"-vf", "scale=" + size.toStdString(), "-map"}))
            << sizes.at(row).toStdString();
    }
    settings.VideoSizeListChange(0);
    // Row 0 keeps the source size and writes no -vf.
    EXPECT_EQ(test::argCount(single(), "-vf"), 0);
    settings.VWidth = QStringLiteral("640");
    settings.VideoSizeIndex = 14;
    settings.ForceAspect = true;
    // With a typed width and ForceAspect, the height is the width divided by the aspect ratio,
    // rounded down to even. For a 16:9 source, 640/(16/9) = 360, 360/2 = 180, and 180*2 = 360.
    EXPECT_EQ(test::argAfter(single(), "-vf"), "scale=640:trunc(ow/a/2)*2");
    settings.ForceAspect = false;
    settings.VideoSizeIndex = 0;

    const QStringList rates = TConversionLists::VideoFPS();
    // Frame-rate rows write their list text as -r, right after the bitrate.
    for (int row = 1; row < rates.size(); ++row) {
        settings.VideoFPSIndex = row;
        EXPECT_TRUE(
            test::hasArgs(single(), {"-b:v", "1024000", "-r", rates.at(row).toStdString(), "-map"}))
            << rates.at(row).toStdString();
    }
    settings.VideoFPSIndex = 0;

    // Aspect rows 1 to 6 map to these literal -aspect texts. Row 0 writes none.
    const std::vector<std::pair<int, const char*>> aspects{
        {1, "4:3"}, {2, "16:9"}, {3, "1.85"}, {4, "2.35"}, {5, "1.3333"}, {6, "1.7777"}};
    for (const auto& [row, aspect] : aspects) {
        settings.VideoAspectIndex = row;
        EXPECT_TRUE(test::hasArgs(single(), {"-b:v", "1024000", "-aspect", aspect, "-map"})) << row;
    }
    settings.VideoAspectIndex = 0;

    // RotateMode m writes transpose=m-1 for modes 1 to 8. Mode 0 leaves the chain without a
    // transpose.
    for (int mode = 1; mode <= 8; ++mode) {
        settings.RotateMode = mode;
        EXPECT_TRUE(
            test::hasArgs(single(), {"-vf", "transpose=" + std::to_string(mode - 1), "-map"}))
            << mode;
    }
}

TEST_F(FFmpegBuilderTest, FiltersJoinIntoOneChain) {
    settings.VideoSizeListChange(4);
    settings.Crop = true;
    settings.CropW = QStringLiteral("100");
    settings.CropH = QStringLiteral("80");
    settings.CropX = QStringLiteral("2");
    settings.CropY = QStringLiteral("4");
    settings.RotateMode = 3;
    // The order within the chain is crop, then scale, then transpose. The crop uses
    // CropW:CropH:CropX:CropY, and RotateMode 3 gives transpose=2.
    EXPECT_TRUE(
        test::hasArgs(single(), {"-vf", "crop=100:80:2:4,scale=320:240,transpose=2", "-map"}));
    // Rotation alone with a frame rate.
    settings.Crop = false;
    // Without crop and scale, the chain is the transpose alone, and it comes after -r.
    settings.VideoSizeIndex = 0;
    settings.VideoFPSIndex = 7;
    EXPECT_TRUE(test::hasArgs(single(), {"-r", "25", "-vf", "transpose=2", "-map"}));
}

TEST_F(FFmpegBuilderTest, DeinterlaceIsYadifAtTheHeadOfTheChainForEveryMethod) {
    settings.EnableDeint = true;
    for (int method = 0; method < TConversionLists::DeintMethods().size(); ++method) {
        settings.DeintMethodIndex = method;
        // The size row is reset on each pass because the previous pass left row 4 in place.
        settings.VideoSizeIndex = 0;
        EXPECT_TRUE(test::hasArgs(single(), {"-b:v", "1024000", "-vf", "yadif", "-map"})) << method;
        settings.VideoSizeListChange(4);
        const QString line = single();
        EXPECT_TRUE(test::hasArgs(line, {"-vf", "yadif,scale=320:240", "-map"})) << method;
        // Every deinterlace method gives yadif in the chain and never the -deinterlace option.
        EXPECT_EQ(test::argCount(line, "-deinterlace"), 0);
    }
}

TEST_F(FFmpegBuilderTest, CodecOptionRows) {
    settings.VideoSizeIndex = 0;
    settings.X264Advanced = true;
    // Profile row 0 writes no -profile:v.
    const std::vector<TRowCase> profiles{{0, {}},
                                         {1, {"-profile:v", "baseline"}},
                                         {2, {"-profile:v", "main"}},
                                         {3, {"-profile:v", "high"}}};
    for (const TRowCase& c : profiles) {
        settings.X264ProfileIndex = c.row;
        EXPECT_TRUE(test::hasArgs(single(), test::TArgv{"-b:v", "1024000"} + c.arguments +
                                                test::TArgv{"-map"}))
            << c.row;
    }
    settings.X264ProfileIndex = 0;
    // Presets and tunes are written as their list text in lower case.
    const QStringList presets = TConversionLists::X264Presets();
    for (int row = 1; row < presets.size(); ++row) {
        settings.X264PresetIndex = row;
        EXPECT_TRUE(test::hasArgs(single(), {"-b:v", "1024000", "-preset",
                                             presets.at(row).toLower().toStdString(), "-map"}));
    }
    settings.X264PresetIndex = 0;
    const QStringList tunes = TConversionLists::X264Tunes();
    for (int row = 1; row < tunes.size(); ++row) {
        settings.X264TuneIndex = row;
        EXPECT_TRUE(test::hasArgs(
            single(), {"-b:v", "1024000", "-tune", tunes.at(row).toLower().toStdString(), "-map"}));
    }
    settings.X264TuneIndex = 0;
    // Level rows map to these texts, and row 16 ("51") is still set when the loop ends.
    const std::vector<std::pair<int, const char*>> levels{
        {1, "1"}, {2, "1b"}, {3, "11"}, {13, "41"}, {16, "51"}};
    for (const auto& [row, level] : levels) {
        settings.X264LevelIndex = row;
        EXPECT_TRUE(test::hasArgs(single(), {"-b:v", "1024000", "-level", level, "-map"})) << row;
    }
    // The level row 16 left by the loop supplies "-level 51" in this combined check. Profile row 2
    // gives main, preset row 7 gives slow, and tune row 1 gives film.
    settings.X264ProfileIndex = 2;
    settings.X264PresetIndex = 7;
    settings.X264TuneIndex = 1;
    EXPECT_TRUE(test::hasArgs(single(), {"-profile:v", "main", "-preset", "slow", "-tune", "film",
                                         "-level", "51", "-map"}));
    // A CRF typed with a decimal comma reaches FFmpeg with a point.
    settings.X264UseCRF = true;
    settings.X264CRF = QStringLiteral("20,5");
    // -crf takes the place of -b:v and sits straight after the codec, before the profile.
    EXPECT_TRUE(test::hasArgs(single(), {"-c:v", "libx264", "-crf", "20.5", "-profile:v", "main"}));

    settings.VideoCodecIndex = vcX265;
    // x265 without its advanced switch writes no preset. Preset row 2 gives superfast.
    settings.X265Advanced = false;
    EXPECT_TRUE(test::hasArgs(single(), {"-c:v", "libx265", "-b:v", "1024000", "-map"}));
    settings.X265Advanced = true;
    settings.X265PresetIndex = 2;
    EXPECT_TRUE(test::hasArgs(single(), {"-b:v", "1024000", "-preset", "superfast", "-map"}));

    settings.VideoCodecIndex = vcProRes;
    // ProRes writes its profile row and quality as plain numbers.
    settings.ProResProfileIndex = 3;
    settings.ProResQuality = 9;
    EXPECT_TRUE(
        test::hasArgs(single(), {"-c:v", "prores", "-profile:v", "3", "-qscale:v", "9", "-map"}));
}

// Constant bitrate writes the bitrate in bit/s as minrate and maxrate, and twice that value as
// bufsize and muxrate.
TEST_F(FFmpegBuilderTest, ConstantBitrate) {
    settings.VideoBitrate = QStringLiteral("512");
    settings.VideoCBR = true;
    // The fragment as it is written, doubled blanks included.
    EXPECT_TRUE(single().contains(QStringLiteral(
        " -b:v 512000  -minrate 512000  -maxrate 512000  -bufsize 1024000 -muxrate 1024000  ")));
    // The largest bitrate whose double FFmpeg still takes.
    settings.VideoBitrate = QStringLiteral("1073741");
    // Worked limit: 1073741 * 2000 = 2147482000, which is below 2147483647. For 1073742 the value
    // is 2147484000, which is above it, so that bitrate is refused.
    EXPECT_TRUE(test::hasArgs(single(), {"-bufsize", "2147482000", "-muxrate", "2147482000"}));
    // "1073742" doubles past FFmpeg's limit; sixteen digits once overflowed the doubling itself
    // and gave negative sizes.
    for (const char* bad : {"12a", "", "99999999", "1073742", "5000000000000000", "-512"}) {
        // Each bad text gets a fresh creator, so the empty line and the error text both come from
        // that bitrate alone.
        settings.VideoBitrate = QString::fromLatin1(bad);
        TFFMpegCommandLineCreator creator(context(), item, 0);
        const TFFMpegCommandLine lines = creator.FMpegCommandLine();
        EXPECT_TRUE(lines.SinglePassCMD.isEmpty()) << bad;
        EXPECT_TRUE(creator.errorText().contains(QStringLiteral("constant bitrate"))) << bad;
    }
    // A codec that takes no bitrate does not care.
    settings.VideoCodecIndex = vcHuffyuv;
    // Huffyuv is still built while the last bad bitrate ("-512") is in place.
    EXPECT_TRUE(test::hasArgs(single(), {"-c:v", "huffyuv"}));
}

// With no audio index, the line drops -itsoffset, the maps and every audio argument, and ends with
// the filter and the output.
TEST_F(FFmpegBuilderTest, SourceWithoutAudio) {
    item.AudioIndex = -1;
    const QString line = single();
    EXPECT_EQ(test::argCount(line, "-itsoffset"), 0);
    EXPECT_EQ(test::argCount(line, "-c:a"), 0);
    // The slice shows that nothing follows the scale filter except the output.
    EXPECT_EQ(test::argsFrom(line, "-vf"),
              (test::TArgv{"-vf", "scale=1280:720", FOutput.toStdString()}));
}

TEST_F(FFmpegBuilderTest, AudioOnlySourceTakesTheAudioExtension) {
    // An audio-only source writes -vn and maps its first audio id, 0:0.
    item.FFMmpegVideoID = -1;
    item.AudioIDs = {0};
    // The extension follows the audio codec. Copy and None fall back to the container's .mp4.
    const std::vector<std::pair<int, const char*>> cases{
        {acMp3, ".mp3"},   {acAAC, ".m4a"},   {acOggVorbis, ".ogg"},  {acWAV, ".wav"},
        {acAC3, ".ac3"},   {acMp2, ".mp2"},   {acWmav2, ".wma"},      {acSpeex, ".spx"},
        {acOpus, ".opus"}, {acFlac, ".flac"}, {acDirectCopy, ".mp4"}, {acNone, ".mp4"}};
    for (const auto& [row, extension] : cases) {
        settings.AudioCodecIndex = row;
        EXPECT_TRUE(
            test::hasArgs(single(), {"-i", pathArg("Videos/clip.avi"), "-vn", "-map", "0:0"}))
            << row;
        EXPECT_TRUE(FOutput.endsWith(QLatin1String(extension))) << row;
    }
}

TEST_F(FFmpegBuilderTest, VideoNoneWithAudioCopyKeepsTheTrackExtension) {
    settings.VideoCodecIndex = vcNone;
    settings.AudioCodecIndex = acDirectCopy;
    item.AudioExtensions = {QStringLiteral(".m4a")};
    // Video None with an audio copy uses the track's recorded extension and writes no -itsoffset.
    EXPECT_EQ(test::argv(single()),
              (test::TArgv{"-y", "-threads", "4", "-i", pathArg("Videos/clip.avi"), "-vn", "-map",
                           "0:1", "-c:a", "copy", pathArg("Out/Videos/clip.m4a")}));
    item.AudioIndex = -1; // the entry's own fallback
    item.AudioExtensions.clear();
    single();
    // Without an audio index or any extensions, the name ends in .wav.
    EXPECT_TRUE(FOutput.endsWith(QStringLiteral("clip.wav")));
}

TEST_F(FFmpegBuilderTest, DirectCopyInto3GPWritesAnAviName) {
    settings.VideoCodecIndex = vcDirectCopy;
    settings.ContainerIndex = ct3GP;
    item.FFMmpegVideoID = 1;
    EXPECT_TRUE(test::hasArgs(single(), {"-c:v", "copy", "-f", "3gp", "-map"}));
    // DirectCopy into 3GP writes "-f 3gp" but names the file .avi.
    EXPECT_TRUE(FOutput.endsWith(QStringLiteral("clip.avi")));
}

TEST_F(FFmpegBuilderTest, TrimmingDelayAndCustomTexts) {
    // Trimming is on, so -ss and -t come from the item's start and end seconds: 0 and 95 give
    // 00:00:00 and 00:01:35. The 1.25 s delay is written as -itsoffset on the first input. A
    // second -i of the same file supplies the audio through map 1:1, while video stays on 0:0.
    program.DontTrim = false;
    item.StartPosition = 0;
    item.EndPosition = 95;
    item.AudioDelay = 1.25L;
    settings.CustomFFmpegCommand = QStringLiteral("-map_metadata -1");
    settings.CustomFFmpegVideoOn = true;
    settings.CustomFFmpegVideo = QStringLiteral("-g 50");
    const std::string source = pathArg("Videos/clip.avi");
    EXPECT_EQ(test::argv(single()), (test::TArgv{"-y",
                                                 "-itsoffset",
                                                 "1.25",
                                                 "-threads",
                                                 "4",
                                                 "-i",
                                                 source,
                                                 "-i",
                                                 source,
                                                 "-map_metadata",
                                                 "-1",
                                                 "-ss",
                                                 "00:00:00",
                                                 "-t",
                                                 "00:01:35",
                                                 "-c:v",
                                                 "libx264",
                                                 "-b:v",
                                                 "1024000",
                                                 "-vf",
                                                 "scale=1280:720",
                                                 "-g",
                                                 "50",
                                                 "-map",
                                                 "0:0",
                                                 "-map",
                                                 "1:1",
                                                 "-strict",
                                                 "experimental",
                                                 "-c:a",
                                                 "aac",
                                                 "-ab",
                                                 "128k",
                                                 "-af",
                                                 "aresample=resampler=soxr",
                                                 "-ar",
                                                 "44100",
                                                 "-ac",
                                                 "2",
                                                 pathArg("Out/Videos/clip.mp4")}));
    // The delay moves the first input, so the audio comes from a second one; the first pass has
    // no audio and reads the file once.
    settings.TwoPass = true;
    const TFFMpegCommandLine passes = build();
    EXPECT_TRUE(test::hasArgs(passes.SeconPassCMD,
                              {"-itsoffset", "1.25", "-threads", "4", "-i", source, "-i", source}));
    EXPECT_TRUE(test::hasArgs(passes.SeconPassCMD, {"-map", "0:0", "-map", "1:1"}));
    // The first pass reads the source once.
    EXPECT_EQ(test::argCount(passes.FirstPassCMD, "-i"), 1);
    settings.TwoPass = false;
    item.StartPosition = 3725;
    item.EndPosition = 363725;
    // Worked times: 3725 s is 01:02:05, and 363725 - 3725 = 360000 s gives "100:00:00", so the
    // hours are neither capped nor wrapped.
    EXPECT_TRUE(test::hasArgs(single(), {"-ss", "01:02:05", "-t", "100:00:00"}));
    program.DontTrim = true;
    // DontTrim leaves out -ss even though positions are set.
    EXPECT_EQ(test::argCount(single(), "-ss"), 0);
}

TEST_F(FFmpegBuilderTest, OutputNames) {
    // Unique names.
    touch(QStringLiteral("Out/Videos/clip.mp4"));
    // Existing names are skipped with _1, _2 and so on, until a free name is found.
    touch(QStringLiteral("Out/Videos/clip_1.mp4"));
    single();
    EXPECT_EQ(FOutput, path(QStringLiteral("Out/Videos/clip_2.mp4")));
    // Beside the source.
    settings.UseSourceFolder = true;
    // UseSourceFolder writes beside the source and ignores the output folder.
    single();
    EXPECT_EQ(FOutput, path(QStringLiteral("Videos/clip.mp4")));
    // No folder structure, and a folder text with a trailing separator.
    settings.UseSourceFolder = false;
    program.NoFolderStructure = true;
    settings.OutputFolder = path(QStringLiteral("Out/"));
    // With no folder structure, a trailing separator on the folder still gives a single "/".
    single();
    EXPECT_EQ(FOutput, path(QStringLiteral("Out/clip.mp4")));
    // A source that has gone gets no subfolder.
    program.NoFolderStructure = false;
    item.FilePath = path(QStringLiteral("Gone/clip.avi"));
    single();
    // A missing source yields no subfolder, and none is created on disk.
    EXPECT_EQ(FOutput, path(QStringLiteral("Out/clip.mp4")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Out/Gone"))));
    // A subfolder that cannot be made (a file holds its name) falls back to the output folder.
    item.FilePath = touch(QStringLiteral("Blocked/clip.avi"));
    // A file already named Out/Blocked stops the subfolder from being made, so the output drops
    // back to Out.
    touch(QStringLiteral("Out/Blocked"));
    single();
    EXPECT_EQ(FOutput, path(QStringLiteral("Out/clip.mp4")));
}

TEST_F(FFmpegBuilderTest, PathsALineCannotCarryAreRefused) {
    item.FilePath = touch(QStringLiteral("Videos/say \"hi\".avi"));
    TFFMpegCommandLineCreator creator(context(), item, 0);
    const TFFMpegCommandLine lines = creator.FMpegCommandLine();
    // A double quote in the path refuses the line, and the error text names the file.
    EXPECT_TRUE(lines.SinglePassCMD.isEmpty());
    EXPECT_TRUE(creator.errorText().contains(QStringLiteral("say \"hi\".avi")))
        << creator.errorText().toStdString();
    // Everything else passes as it stands.
    item.FilePath = touch(QStringLiteral("Videos/$HOME `x` 'q' & ;.avi"));
    // Shell characters such as $, backticks, single quotes, & and ; are expected to pass as one
    // argument, unchanged.
    EXPECT_TRUE(test::hasArgs(single(), {"-i", pathArg("Videos/$HOME `x` 'q' & ;.avi")}));
}

// The thread count follows the files given to the context: 2 gives 2 and 4 gives 4.
TEST_F(FFmpegBuilderTest, ThreadsFollowTheSourceCount) {
    EXPECT_TRUE(test::hasArgs(build(2).SinglePassCMD, {"-itsoffset", "0", "-threads", "2", "-i"}));
    EXPECT_TRUE(test::hasArgs(build(4).SinglePassCMD, {"-itsoffset", "0", "-threads", "4", "-i"}));
    // With ProcessNumber 3, -threads is left out entirely.
    program.ProcessNumber = 3;
    EXPECT_TRUE(test::hasArgs(build(4).SinglePassCMD, {"-itsoffset", "0", "-i"}));
}

} // namespace

// The expectations show which rows ask FFmpeg for " -pix_fmt yuv420p". x264, x265, MPEG-2, VP9 and
// AV1 ask for it when the source is not 4:2:0, and 10-bit 4:2:0 also asks. yuvj420p and nv12 count
// as 4:2:0 and are left alone. An empty format is treated as unknown and never asks. MPEG-4, VP8
// and copy never ask, whatever the source.
TEST_F(FFmpegBuilderTest, SourcesThatAreNot420AskX264X265AndMpeg2For420) {
    const QString ask = QStringLiteral(" -pix_fmt yuv420p");
    struct TCase {
        int video;
        const char* source;
        bool asks;
    };
    const TCase cases[] = {
        {vcH264, "bgr24", true},       {vcH264, "yuvj422p", true}, {vcH264, "yuv444p", true},
        {vcH264, "yuv420p10le", true}, {vcX265, "rgb24", true},    {vcX265, "yuv422p", true},
        {vcMpeg2, "yuv422p", true},    {vcMpeg2, "bgr24", true},   {vcH264, "yuv420p", false},
        {vcH264, "yuvj420p", false},   {vcX265, "nv12", false},    {vcH264, "", false},
        {vcMpeg4, "bgr24", false},     {vcVP8, "yuv422p", false},  {vcDirectCopy, "bgr24", false},
        {vcVP9, "yuv444p", true},      {vcAV1, "rgb24", true},     {vcVP9, "yuv420p", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.video) + " " + c.source);
        settings.VideoCodecIndex = c.video;
        // VP8 is built with Vorbis audio, and every other case uses AAC.
        settings.AudioCodecIndex = c.video == vcVP8 ? acOggVorbis : acAAC;
        item.VideoPixelFormat = QString::fromLatin1(c.source);
        const QString line = single();
        // SCOPED_TRACE labels the codec and source for any failure inside the loop.
        EXPECT_EQ(line.contains(ask), c.asks) << line.toStdString();
        // An output option of the video, before the maps.
        if (c.asks)
            EXPECT_LT(line.indexOf(ask), line.indexOf(QStringLiteral(" -map ")));
    }
    // The 10-bit switch widens every source for x265, VP9 and AV1, and keeps a 10-bit one.
    settings.TenBit = true;
    // With TenBit on, x265, VP9 and AV1 ask for yuv420p10le for any source, including an unknown
    // one and one that is already 10-bit. H264 does not.
    const QString tenBit = QStringLiteral(" -pix_fmt yuv420p10le");
    for (const TCase& c : {TCase{vcX265, "yuv420p", true}, TCase{vcVP9, "yuv420p10le", true},
                           TCase{vcAV1, "", true}, TCase{vcH264, "yuv420p", false}}) {
        SCOPED_TRACE(std::to_string(c.video) + " " + c.source);
        settings.VideoCodecIndex = c.video;
        item.VideoPixelFormat = QString::fromLatin1(c.source);
        EXPECT_EQ(single().contains(tenBit), c.asks);
    }
    settings.TenBit = false;
    // With the request the 4:2:0 line is otherwise the same line.
    settings.VideoCodecIndex = vcH264;
    item.VideoPixelFormat = QStringLiteral("yuv420p");
    const QString plain = single();
    item.VideoPixelFormat = QStringLiteral("bgr24");
    // The request goes straight after the scale filter, and the rest of the line stays exactly as
    // it was.
    EXPECT_EQ(single(), QString(plain).replace(QStringLiteral(" -vf scale=1280:720 "),
                                               QStringLiteral(" -vf scale=1280:720 -pix_fmt "
                                                              "yuv420p ")));
}

// Expected behaviour: "-fflags +genpts" is written just before -i only when video is copied from
// an AVI input into MKV or WebM. MP4 and AVI targets, a Matroska source and an empty input format
// get no flag.
TEST_F(FFmpegBuilderTest, ACopyFromAnAviIntoMatroskaGetsTimestamps) {
    settings.VideoCodecIndex = vcDirectCopy;
    struct TCase {
        const char* format;
        int container;
        bool generates;
    };
    const TCase cases[] = {
        {"avi", ctMKV, true},  {"avi", ctWEBM, true},           {"avi", ctMP4, false},
        {"avi", ctAVI, false}, {"matroska,webm", ctMKV, false}, {"", ctMKV, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.container));
        settings.ContainerIndex = c.container;
        item.InputFormat = QString::fromLatin1(c.format);
        const QString line = single();
        EXPECT_EQ(line.contains(QStringLiteral(" -fflags +genpts -i \"")), c.generates)
            << line.toStdString();
    }
    // Encoded video gets its timestamps from the encoder.
    settings.VideoCodecIndex = vcH264;
    settings.ContainerIndex = ctMKV;
    item.InputFormat = QStringLiteral("avi");
    // Encoding with H264 never writes genpts, even when an AVI goes into MKV.
    EXPECT_FALSE(single().contains(QStringLiteral("genpts")));
}
