#include "cmdline/DownloadConvertCommand.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// The conversion of a downloaded file: the reference settings (H264 1024 kbit/s, Mp3 128
// kbit/s 44100 Hz stereo, MP4) and a file in the "Downloaded" folder.
class FFmpegBuilderDownloadTest : public ::testing::Test {
protected:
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

    QString
    line(const QString& source = QStringLiteral("/srv/Out/Downloaded/Someone - Clip.webm")) {
        QString error;
        const QString result =
            TDownloadConvertCommand::CreateDownloadConvertCMD(settings, source, &error);
        EXPECT_EQ(error, QString());
        return result;
    }

    ConversionSettings settings;
};

TEST_F(FFmpegBuilderDownloadTest, ReferenceLine) {
    EXPECT_EQ(
        line(),
        QStringLiteral(
            R"( -y -threads 0 -i "/srv/Out/Downloaded/Someone - Clip.webm"  -c:v libx264  -b:v 1024000        -f mp4  -c:a libmp3lame -ab 128k  -af aresample=resampler=soxr -ar 44100 -ac 2    "/srv/Out/Someone - Clip.mp4")"));
    // A trailing separator on the folder changes nothing.
    settings.OutputFolder = QStringLiteral("/srv/Out/");
    EXPECT_TRUE(line().endsWith(QStringLiteral(R"( "/srv/Out/Someone - Clip.mp4")")));
}

TEST_F(FFmpegBuilderDownloadTest, VideoRowsAndTheirTails) {
    settings.AudioCodecIndex = acNone;
    struct TCase {
        int row;
        const char* video;
    };
    const std::vector<TCase> cases{
        {vcMpeg1, " -c:v mpeg1video  -b:v 1024000        -f mp4  -an "},
        {vcXvid, " -c:v libxvid  -b:v 1024000        -f mp4  -an "},
        {vcWMV, "  -c:v wmv2  -b:v 1024000        -f mp4  -an "},
        {vcHuffyuv, " -c:v huffyuv        -f mp4  -an "},
        {vcProRes, " -c:v prores       -profile:v 0 -qscale:v 13  -f mp4  -an "},
        {vcDirectCopy, " -c:v copy  -f mp4  -an "},
        {vcNone, " -vn  -an "},
        {vcX265, " -c:v libx265  -b:v 1024000        -f mp4  -an "}};
    for (const TCase& c : cases) {
        settings.VideoCodecIndex = c.row;
        EXPECT_TRUE(line().contains(QStringLiteral("Clip.webm\" ") + QLatin1String(c.video)))
            << c.row << ": " << line().toStdString();
    }
    // CRF with a point whatever the locale's separator typed, then the tail.
    settings.VideoCodecIndex = vcH264;
    settings.X264Advanced = true;
    settings.X264UseCRF = true;
    settings.X264CRF = QStringLiteral("20,5");
    settings.X264PresetIndex = 7;
    settings.VideoAspectIndex = 2;
    settings.VideoFPSIndex = 7;
    settings.CustomFFmpegVideoOn = true;
    settings.CustomFFmpegVideo = QStringLiteral("-g 50");
    settings.CustomFFmpegCommand = QStringLiteral("-map_metadata -1");
    EXPECT_TRUE(
        line().contains(QStringLiteral("Clip.webm\" -map_metadata -1 -c:v libx264  -crf 20.5  "
                                       "-aspect 16:9  -r 25   -preset slow  -g 50 -f mp4 ")))
        << line().toStdString();
}

TEST_F(FFmpegBuilderDownloadTest, FiltersWithoutDeinterlace) {
    settings.EnableDeint = true;
    settings.RotateMode = 2;
    // A rotation alone starts without a blank of its own.
    EXPECT_TRUE(line().contains(QStringLiteral(" -b:v 1024000     -vf transpose=1   -f mp4")))
        << line().toStdString();
    settings.VideoSizeListChange(4);
    EXPECT_TRUE(line().contains(
        QStringLiteral(" -b:v 1024000      -vf scale=320:240,transpose=1   -f mp4")))
        << line().toStdString();
    EXPECT_FALSE(line().contains(QStringLiteral("yadif")));
    EXPECT_FALSE(line().contains(QStringLiteral("deinterlace")));
}

TEST_F(FFmpegBuilderDownloadTest, ExtensionsAndAudio) {
    // Direct Copy into MKV keeps the downloaded file's extension.
    settings.VideoCodecIndex = vcDirectCopy;
    settings.ContainerIndex = ctMKV;
    EXPECT_TRUE(line().contains(QStringLiteral(" -c:v copy  -f matroska  -c:a libmp3lame")));
    EXPECT_TRUE(line().endsWith(QStringLiteral(R"( "/srv/Out/Someone - Clip.webm")")));
    // Video None with Flac.
    settings.VideoCodecIndex = vcNone;
    settings.AudioCodecIndex = acFlac;
    EXPECT_TRUE(
        line().contains(QStringLiteral("Clip.webm\"  -vn  -c:a flac -compression_level 12 ")));
    EXPECT_TRUE(line().endsWith(QStringLiteral(R"( "/srv/Out/Someone - Clip.flac")")));
    // Audio None with Xvid.
    settings.VideoCodecIndex = vcXvid;
    settings.AudioCodecIndex = acNone;
    settings.ContainerIndex = ctAVI;
    EXPECT_TRUE(line().endsWith(QStringLiteral(R"( -f avi  -an  "/srv/Out/Someone - Clip.avi")")));
    // Every audio row is built, whatever the file holds.
    settings.AudioCodecIndex = acWAV;
    EXPECT_TRUE(line().contains(QStringLiteral(" -f avi  -c:a pcm_alaw \"")));
}

TEST_F(FFmpegBuilderDownloadTest, RefusesWhatCannotWork) {
    settings.VideoCBR = true;
    settings.VideoBitrate = QStringLiteral("5000000");
    QString error;
    EXPECT_TRUE(TDownloadConvertCommand::CreateDownloadConvertCMD(
                    settings, QStringLiteral("/srv/a.webm"), &error)
                    .isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("constant bitrate")));
    settings.VideoBitrate = QStringLiteral("512");
    EXPECT_TRUE(line(QStringLiteral("/srv/a.webm"))
                    .contains(QStringLiteral(" -b:v 512000  -minrate 512000  -maxrate 512000  "
                                             "-bufsize 1024000 -muxrate 1024000  ")));
    error.clear();
    EXPECT_TRUE(TDownloadConvertCommand::CreateDownloadConvertCMD(
                    settings, QStringLiteral("/srv/a\"b.webm"), &error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
