/*
 * Tests TDownloadConvertCommand, which builds the FFmpeg argument text that converts a downloaded
 * file into the output folder, and reports the output name for that text. SetUp fills in the
 * reference settings. line() builds the text for a source and expects an empty error. output()
 * asks the command for the output name of the same source, so the expectations follow its naming
 * rule. The tests compare either whole lines or slices parsed by the ArgvMatch helpers: argv,
 * argsFrom (from a given argument to the end), hasArgs and argCount.
 */
#include "ArgvMatch.h"
#include "cmdline/DownloadConvertCommand.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

#include <gtest/gtest.h>

using namespace brivantor;
using brivantor::test::operator+;

namespace {

// The conversion of a downloaded file: the reference settings (H264 1024 kbit/s, Mp3 128
// kbit/s 44100 Hz stereo, MP4) and a file in the "Downloaded" folder.
class FFmpegBuilderDownloadTest : public ::testing::Test {
protected:
    // Sample rate row 5 and channel row 1 are the rows that the reference line shows as -ar 44100
    // and -ac 2. Size row 0 adds no scale filter.
    void SetUp() override {
        settings.VideoCodecIndex = vcH264;
        settings.VideoBitrate = QStringLiteral("1024");
        settings.VideoSizeIndex = 0;
        settings.VideoFPSIndex = 0;
        settings.VideoAspectIndex = 0;
        settings.AudioCodecIndex = acMp3;
        settings.AudioBitrate = QStringLiteral("128");
        settings.AudioSampleRateIndex = 5;
        settings.AudioChannelsIndex = 1;
        settings.ContainerIndex = ctMP4;
        settings.OutputFolder = QStringLiteral("/srv/Out");
    }

    // The error is passed by address so that a refused line fails the EXPECT here. The result is
    // returned even when it is empty, so a test can check both.
    QString line(const QString& source = QString::fromUtf8(kSource)) {
        QString error;
        const QString result =
            TDownloadConvertCommand::CreateDownloadConvertCMD(settings, source, &error);
        EXPECT_EQ(error, QString());
        return result;
    }

    // The output the line names for the downloaded file.
    std::string output() const {
        return TDownloadConvertCommand::OutputFile(settings, QString::fromUtf8(kSource))
            .toStdString();
    }

    // The source sits in the "Downloaded" subfolder of OutputFolder. The expected output drops
    // that subfolder, lands in /srv/Out, and takes the container's extension.
    static constexpr const char* kSource = "/srv/Out/Downloaded/Someone - Clip.webm";
    ConversionSettings settings;
};

TEST_F(FFmpegBuilderDownloadTest, ReferenceLine) {
    // Runs of blanks come from empty fragments and are part of the comparison. Unlike the
    // item-based builder, this line has "-threads 0" and no -itsoffset or -map.
    EXPECT_EQ(
        line(),
        QStringLiteral(
            R"( -y -threads 0 -i "/srv/Out/Downloaded/Someone - Clip.webm"  -c:v libx264  -b:v 1024000        -f mp4  -c:a libmp3lame -ab 128k  -af aresample=resampler=soxr -ar 44100 -ac 2    "/srv/Out/Someone - Clip.mp4")"));
    // A trailing separator on the folder changes nothing.
    settings.OutputFolder = QStringLiteral("/srv/Out/");
    // "/srv/Out/" and "/srv/Out" give the same last argument, so the separator is never doubled
    // when the name is joined.
    EXPECT_EQ(test::argv(line()).back(), "/srv/Out/Someone - Clip.mp4");
}

TEST_F(FFmpegBuilderDownloadTest, VideoRowsAndTheirTails) {
    // With no audio, every video case ends in "-an" and the output, which keeps the table down to
    // the video slice.
    settings.AudioCodecIndex = acNone;
    struct TCase {
        int row;
        test::TArgv video;
    };
    const test::TArgv mp4{"-f", "mp4"};
    // Huffyuv, ProRes and copy take no -b:v. Video None gives "-vn" alone, with no "-f mp4"
    // either.
    const std::vector<TCase> cases{
        {vcMpeg1, test::TArgv{"-c:v", "mpeg1video", "-b:v", "1024000"} + mp4},
        {vcXvid, test::TArgv{"-c:v", "libxvid", "-b:v", "1024000"} + mp4},
        {vcWMV, test::TArgv{"-c:v", "wmv2", "-b:v", "1024000"} + mp4},
        {vcHuffyuv, test::TArgv{"-c:v", "huffyuv"} + mp4},
        {vcProRes, test::TArgv{"-c:v", "prores", "-profile:v", "0", "-qscale:v", "13"} + mp4},
        {vcDirectCopy, test::TArgv{"-c:v", "copy"} + mp4},
        {vcNone, {"-vn"}},
        {vcX265, test::TArgv{"-c:v", "libx265", "-b:v", "1024000"} + mp4}};
    for (const TCase& c : cases) {
        settings.VideoCodecIndex = c.row;
        EXPECT_EQ(test::argsFrom(line(), "-i"),
                  (test::TArgv{"-i", kSource} + c.video + test::TArgv{"-an", output()}))
            << c.row;
    }
    // CRF with a point whatever the locale's separator typed, then the tail.
    settings.VideoCodecIndex = vcH264;
    // Worked mapping taken from the expectation below: "20,5" becomes "-crf 20.5" in place of
    // -b:v, preset row 7 gives slow, aspect row 2 gives 16:9, and FPS row 7 gives 25. The custom
    // command goes right after the input, and the custom video text goes after the preset and
    // before -f.
    settings.X264Advanced = true;
    settings.X264UseCRF = true;
    settings.X264CRF = QStringLiteral("20,5");
    settings.X264PresetIndex = 7;
    settings.VideoAspectIndex = 2;
    settings.VideoFPSIndex = 7;
    settings.CustomFFmpegVideoOn = true;
    settings.CustomFFmpegVideo = QStringLiteral("-g 50");
    settings.CustomFFmpegCommand = QStringLiteral("-map_metadata -1");
    EXPECT_EQ(test::argsFrom(line(), "-i"),
              (test::TArgv{"-i",      kSource, "-map_metadata", "-1",      "-c:v",
                           "libx264", "-crf",  "20.5",          "-aspect", "16:9",
                           "-r",      "25",    "-preset",       "slow",    "-g",
                           "50",      "-f",    "mp4",           "-an",     output()}));
}

// Deinterlace is switched on, yet the download line gets no yadif and no -deinterlace. Only
// rotation row 2 (transpose=1) reaches the filters.
TEST_F(FFmpegBuilderDownloadTest, FiltersWithoutDeinterlace) {
    settings.EnableDeint = true;
    settings.RotateMode = 2;
    EXPECT_TRUE(test::hasArgs(line(), {"-b:v", "1024000", "-vf", "transpose=1", "-f", "mp4"}));
    // Size row 4 puts scale=320:240 ahead of the transpose in the same single -vf.
    settings.VideoSizeListChange(4);
    EXPECT_TRUE(test::hasArgs(
        line(), {"-b:v", "1024000", "-vf", "scale=320:240,transpose=1", "-f", "mp4"}));
    EXPECT_EQ(test::argCount(line(), "-vf"), 1);
    EXPECT_EQ(test::argCount(line(), "-deinterlace"), 0);
}

TEST_F(FFmpegBuilderDownloadTest, ExtensionsAndAudio) {
    // Direct Copy into MKV keeps the downloaded file's extension.
    settings.VideoCodecIndex = vcDirectCopy;
    // DirectCopy into MKV gives "-f matroska", yet the output keeps the source's .webm extension,
    // as the next check shows.
    settings.ContainerIndex = ctMKV;
    EXPECT_TRUE(test::hasArgs(line(), {"-c:v", "copy", "-f", "matroska", "-c:a", "libmp3lame"}));
    EXPECT_EQ(test::argv(line()).back(), "/srv/Out/Someone - Clip.webm");
    // Video None with Flac.
    settings.VideoCodecIndex = vcNone;
    // With video None the extension comes from the audio codec: Flac gives .flac, and it always
    // carries -compression_level 12.
    settings.AudioCodecIndex = acFlac;
    EXPECT_TRUE(
        test::hasArgs(line(), {"-i", kSource, "-vn", "-c:a", "flac", "-compression_level", "12"}));
    EXPECT_EQ(test::argv(line()).back(), "/srv/Out/Someone - Clip.flac");
    // Audio None with Xvid.
    settings.VideoCodecIndex = vcXvid;
    settings.AudioCodecIndex = acNone;
    // Xvid into AVI without audio ends in "-an" straight after the format.
    settings.ContainerIndex = ctAVI;
    EXPECT_EQ(test::argsFrom(line(), "-f"),
              (test::TArgv{"-f", "avi", "-an", "/srv/Out/Someone - Clip.avi"}));
    // Every audio row is built, whatever the file holds.
    settings.AudioCodecIndex = acWAV;
    // WAV gives pcm_alaw with no bitrate, whatever the source holds.
    EXPECT_EQ(test::argsFrom(line(), "-f"),
              (test::TArgv{"-f", "avi", "-c:a", "pcm_alaw", "/srv/Out/Someone - Clip.avi"}));
}

TEST_F(FFmpegBuilderDownloadTest, RefusesWhatCannotWork) {
    // With CBR, a bitrate of 5000000 kbit/s is refused: the text comes back empty and the error
    // mentions "constant bitrate".
    settings.VideoCBR = true;
    settings.VideoBitrate = QStringLiteral("5000000");
    QString error;
    EXPECT_TRUE(TDownloadConvertCommand::CreateDownloadConvertCMD(
                    settings, QStringLiteral("/srv/a.webm"), &error)
                    .isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("constant bitrate")));
    settings.VideoBitrate = QStringLiteral("512");
    // Worked CBR numbers: 512 kbit/s gives 512000 for -b:v, -minrate and -maxrate, and twice that,
    // 1024000, for -bufsize and -muxrate.
    EXPECT_TRUE(test::hasArgs(line(QStringLiteral("/srv/a.webm")),
                              {"-b:v", "512000", "-minrate", "512000", "-maxrate", "512000",
                               "-bufsize", "1024000", "-muxrate", "1024000"}));
    error.clear();
    // The source path is wrapped in double quotes on the line, so a quote inside the path gives an
    // empty text and a non-empty error.
    EXPECT_TRUE(TDownloadConvertCommand::CreateDownloadConvertCMD(
                    settings, QStringLiteral("/srv/a\"b.webm"), &error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
