// The probe's reading of FFmpeg's stream list and MPlayer's identify lines, on captured text.
#include "sources/FileInfoExtractor.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Each case holds one FFmpeg stream line with the label, stream index and extension expected from
// it.
struct TAudioCase {
    const char* line;
    const char* label;
    int index;
    const char* extension;
};

class ProbeParserTest : public ::testing::Test {
protected:
    TFileInfoExtractor probe{QStringLiteral("ffmpeg"), QStringLiteral("mplayer")};

    // Reset runs before each parse so that nothing from an earlier case remains.
    // CoverArtIsNoVideoTrack calls ParseMPlayerOutput directly for that reason: it keeps the
    // FFmpeg results next to the MPlayer ones.
    void parseFFmpeg(const QStringList& lines) {
        probe.Reset(QStringLiteral("/media/in.mkv"));
        probe.ParseFFmpegOutput(lines);
    }
    void parseMPlayer(const QStringList& lines) {
        probe.Reset(QStringLiteral("/media/in.mkv"));
        probe.ParseMPlayerOutput(lines);
    }
};

} // namespace

// The label is the language in upper case, then the text after "Audio: " in upper case. Without a
// language, the first parentheses supply the label, and with neither it is "Und". The index is the
// number after "#0:", and the extension comes from the codec, with opus getting none.
TEST_F(ProbeParserTest, AudioStreamLinesGiveLabelIndexAndExtension) {
    const TAudioCase cases[] = {
        {"Stream #0:1(eng): Audio: aac (LC), 48000 Hz, stereo, fltp, 125 kb/s",
         "ENG, AAC (LC), 48000 HZ, STEREO, FLTP, 125 KB/S", 1, ".m4a"},
        {"Stream #0:1[0x1c0]: Audio: mp2, 48000 Hz, stereo, s16p, 224 kb/s",
         "Und, MP2, 48000 HZ, STEREO, S16P, 224 KB/S", 1, ".mp2"},
        // Without a language the first parentheses give the label.
        {"Stream #0:2: Audio: aac (LC), 44100 Hz, stereo, fltp, 128 kb/s",
         "LC, AAC (LC), 44100 HZ, STEREO, FLTP, 128 KB/S", 2, ".m4a"},
        {"  Stream #0:3[0x81](fre): Audio: ac3, 48000 Hz, 5.1(side), fltp, 384 kb/s (default)",
         "FRE, AC3, 48000 HZ, 5.1(SIDE), FLTP, 384 KB/S (DEFAULT)", 3, ".ac3"},
        {"Stream #0:1(ger): Audio: opus, 48000 Hz, stereo, fltp",
         "GER, OPUS, 48000 HZ, STEREO, FLTP", 1, ""},
        {"Stream #0:4(jpn): Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, 2 channels",
         "JPN, PCM_S16LE ([1][0][0][0] / 0X0001), 44100 HZ, 2 CHANNELS", 4, ".wav"},
    };
    for (const TAudioCase& c : cases) {
        SCOPED_TRACE(c.line);
        parseFFmpeg({QString::fromUtf8(c.line)});
        ASSERT_EQ(probe.AudioStreams(), QStringList{QString::fromUtf8(c.label)});
        EXPECT_EQ(probe.AudioIndexes(), QList<int>{c.index});
        EXPECT_EQ(probe.AudioExtensions(), QStringList{QString::fromUtf8(c.extension)});
        // Every line here must parse without setting parseError.
        EXPECT_TRUE(probe.parseError().isEmpty());
    }
}

TEST_F(ProbeParserTest, AudioLinesThatDoNotFitAreSkipped) {
    // No comma after the codec, and no stream number before the colon.
    parseFFmpeg({QStringLiteral("Stream #0:1(eng): Audio: aac"),
                 QStringLiteral("Stream #0(und): Audio: aac, 44100 Hz"),
                 QStringLiteral("Stream #0:2(eng): Audio: mp3, 44100 Hz, stereo")});
    // The two malformed lines are skipped without stopping the parse, so the well-formed stream 2
    // is still read.
    EXPECT_EQ(probe.AudioStreams(), QStringList{QStringLiteral("ENG, MP3, 44100 HZ, STEREO")});
    EXPECT_EQ(probe.AudioIndexes(), QList<int>{2});
}

// When several video streams are listed, the last one wins: streams 0 and 2 give 2. A file with no
// video gives -1.
TEST_F(ProbeParserTest, VideoIndexIsTheLastVideoStreamListed) {
    parseFFmpeg({QStringLiteral("Stream #0:0(und): Video: h264 (High), yuv420p, 1920x1080"),
                 QStringLiteral("Stream #0:1: Audio: aac (LC), 44100 Hz, stereo, fltp"),
                 QStringLiteral("Stream #0:2[0x1e0]: Video: mpeg2video (Main), yuv420p")});
    EXPECT_EQ(probe.FFmpegVideoID(), 2);
    parseFFmpeg({QStringLiteral("Stream #0:0: Audio: mp3, 44100 Hz, stereo, fltp, 128 kb/s")});
    EXPECT_EQ(probe.FFmpegVideoID(), -1);
}

// Only whole seconds are kept, as "HH:MM:SS", so 01:02:03.45 becomes "01:02:03". "N/A" becomes
// empty text.
TEST_F(ProbeParserTest, DurationKeepsWholeSecondsOrBecomesEmptyForNA) {
    const std::pair<const char*, const char*> cases[] = {
        {"Duration: 01:02:03.45, start: 0.000000, bitrate: 363 kb/s", "01:02:03"},
        {"Duration: 00:00:07.00, bitrate: 128 kb/s", "00:00:07"},
        {"Duration: N/A, bitrate: N/A", ""},
        {"Duration: N/A, start: 0.000000, bitrate: N/A", ""},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        parseFFmpeg({QStringLiteral("Input #0, matroska,webm, from 'in.mkv':"),
                     QStringLiteral("  ") + QString::fromUtf8(line)});
        EXPECT_EQ(probe.DurationStr(), QString::fromUtf8(expected));
    }
    // When no Duration line appears at all, DurationStr stays "00:00:00.00", which differs from
    // the empty text given for "N/A".
    parseFFmpeg({QStringLiteral("in.mkv: Invalid data found when processing input")});
    EXPECT_EQ(probe.DurationStr(), QStringLiteral("00:00:00.00"));
}

// A stream number that is not a number stops the parse and sets parseError. Stream 1 is kept and
// stream 3 after it is never read, and all three lists stay the same length.
TEST_F(ProbeParserTest, BadStreamNumberEndsTheParseButKeepsWhatCameBefore) {
    parseFFmpeg({QStringLiteral("Stream #0:1(eng): Audio: aac (LC), 48000 Hz, stereo"),
                 QStringLiteral("Stream #0:x(fre): Audio: aac (LC), 48000 Hz, stereo"),
                 QStringLiteral("Stream #0:3(ger): Audio: aac (LC), 48000 Hz, stereo")});
    EXPECT_EQ(probe.AudioIndexes(), QList<int>{1});
    EXPECT_EQ(probe.AudioStreams().size(), 1);
    EXPECT_EQ(probe.AudioExtensions().size(), 1);
    EXPECT_FALSE(probe.parseError().isEmpty());
}

// Matching ignores case ("MPEG" gives .mp3) and surrounding spaces (" flac "). Related codecs
// share an extension: eac3 gives .ac3 and aac_latm gives .m4a. Codecs without a mapping, such as
// opus, dts and wmav2, give empty text.
TEST_F(ProbeParserTest, AudioCodecExtensionTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"vorbis", ".ogg"},    {"mp3 (mp3float)", ".mp3"},
        {"MPEG", ".mp3"},      {"aac (lc)", ".m4a"},
        {"truehd", ".thd"},    {"eac3", ".ac3"},
        {"pcm_s24le", ".wav"}, {"mp2", ".mp2"},
        {"amr_nb", ".amr"},    {" flac ", ".flac"},
        {"opus", ""},          {"dts (dts-hd ma)", ""},
        {"aac_latm", ".m4a"},  {"wmav2", ""},
    };
    for (const auto& [codec, extension] : cases)
        EXPECT_EQ(TFileInfoExtractor::AudioCodecExtension(QString::fromUtf8(codec)),
                  QString::fromUtf8(extension))
            << codec;
}

// A subtitle id is listed only when a name follows it, either from an ID_SID_n_NAME line or from a
// "[lavf] stream n" line. The language alone (7) or a bare id (9, 10) lists nothing. With no
// language line, the label starts with "UND".
TEST_F(ProbeParserTest, MPlayerSubtitleTracksNeedAName) {
    parseMPlayer({
        QStringLiteral("ID_VIDEO_ID=0"),
        QStringLiteral("ID_AUDIO_ID=1"),
        QStringLiteral("ID_AID_1_LANG=eng"),
        QStringLiteral("ID_AUDIO_ID=2"),
        QStringLiteral("ID_SUBTITLE_ID=3"),
        QStringLiteral("ID_SID_3_LANG=ger"),
        QStringLiteral("ID_SID_3_NAME=Forced"),
        QStringLiteral("ID_SUBTITLE_ID=4"),
        QStringLiteral("ID_SID_4_LANG=fre"),
        QStringLiteral("[lavf] stream 4: subtitle (subrip), -sid 4, -slang fre"),
        QStringLiteral("ID_SUBTITLE_ID=5"),
        QStringLiteral("ID_SID_5_LANG=ita"),
        QStringLiteral("[lavf] stream 5 subtitle"),
        // No language tag: MPlayer prints no language line.
        QStringLiteral("ID_SUBTITLE_ID=6"),
        QStringLiteral("[lavf] stream 6: subtitle (ass), -sid 6"),
        QStringLiteral("ID_SUBTITLE_ID=8"),
        QStringLiteral("ID_SID_8_NAME=Signs"),
        // Not listed: a language line with no name, an id with no name line.
        QStringLiteral("ID_SUBTITLE_ID=7"),
        QStringLiteral("ID_SID_7_LANG=spa"),
        QStringLiteral("ID_VIDEO_ID=1"),
        QStringLiteral("ID_SUBTITLE_ID=9"),
        QStringLiteral("ID_AUDIO_ID=3"),
        QStringLiteral("ID_SUBTITLE_ID=10"),
    });
    EXPECT_EQ(probe.SubtitleTracks(),
              (QStringList{QStringLiteral("GER, FORCED"), QStringLiteral("FRE, SUBTITLE (SUBRIP)"),
                           QStringLiteral("ITA, SUBTITLE 3"), QStringLiteral("UND, SUBTITLE (ASS)"),
                           QStringLiteral("UND, SIGNS")}));
    EXPECT_EQ(probe.SubtitleTrackIndexes(), (QList<int>{3, 4, 5, 6, 8}));
    // Every audio id is collected in order. MEncoderVideoID takes the last video id, 1.
    EXPECT_EQ(probe.AudioMencoderIndexes(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(probe.MEncoderVideoID(), 1);
}

// "one" stops the parse and sets parseError: id 0 is kept and id 2 is never read.
TEST_F(ProbeParserTest, MPlayerIdThatIsNoNumberEndsTheParse) {
    parseMPlayer({QStringLiteral("ID_AUDIO_ID=0"), QStringLiteral("ID_AUDIO_ID=one"),
                  QStringLiteral("ID_AUDIO_ID=2")});
    EXPECT_EQ(probe.AudioMencoderIndexes(), QList<int>{0});
    EXPECT_FALSE(probe.parseError().isEmpty());
}

// Both command lines quote the path whole, and the space and "$1" are kept unchanged inside the
// quotes. The MPlayer line begins with a space.
TEST(ProbeCommandLines, ToolsGetExactlyTheirLines) {
    const QString file = QStringLiteral("/media/my clip $1.mkv");
    EXPECT_EQ(TFileInfoExtractor::FFmpegCommandLine(file),
              QStringLiteral("-y -i \"/media/my clip $1.mkv\""));
    EXPECT_EQ(TFileInfoExtractor::MPlayerCommandLine(file),
              QStringLiteral(" -identify -frames 0 -vo null -ao null \"/media/my clip $1.mkv\""));
}

// A video stream marked "(attached pic)" does not count as video, so a cover alone gives
// FFmpegVideoID -1. InputFormat is the text between "Input #0, " and ", from".
TEST_F(ProbeParserTest, CoverArtIsNoVideoTrack) {
    // FFmpeg 5.1 on an MP3 with a front cover, and on an MP4 with video and a cover.
    parseFFmpeg(
        {QStringLiteral("Input #0, mp3, from '/media/song.mp3':"),
         QStringLiteral("  Stream #0:0: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s"),
         QStringLiteral("  Stream #0:1: Video: mjpeg (Baseline), yuvj444p(pc, bt470bg/unknown/"
                        "unknown), 64x64 [SAR 1:1 DAR 1:1], 90k tbr, 90k tbn (attached pic)")});
    EXPECT_EQ(probe.FFmpegVideoID(), -1);
    EXPECT_EQ(probe.AudioIndexes(), QList<int>{0});
    EXPECT_EQ(probe.InputFormat(), QStringLiteral("mp3"));
    const QStringList withVideo{
        QStringLiteral("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/media/in.mp4':"),
        QStringLiteral("  Stream #0:0[0x1](und): Video: h264 (High 4:4:4 Predictive) (avc1 / "
                       "0x31637661), yuv444p(progressive), 64x48 [SAR 1:1 DAR 4:3], 18 kb/s, 25 "
                       "fps, 25 tbr, 12800 tbn (default)"),
        QStringLiteral("  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, "
                       "mono, fltp, 70 kb/s (default)"),
        QStringLiteral("  Stream #0:2[0x0]: Video: png, rgb24(pc), 64x64 [SAR 1:1 DAR 1:1], 90k "
                       "tbr, 90k tbn (attached pic)")};
    // With a real video at stream 0 and a cover at stream 2, the video id and the pixel format
    // both come from stream 0.
    parseFFmpeg(withVideo);
    EXPECT_EQ(probe.FFmpegVideoID(), 0);
    EXPECT_EQ(probe.VideoPixelFormat(), QStringLiteral("yuv444p"));
    EXPECT_EQ(probe.InputFormat(), QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2"));
    // MPlayer lists the cover as a video too; its ids go with FFmpeg's video streams in order.
    probe.ParseMPlayerOutput({QStringLiteral("ID_VIDEO_ID=0"), QStringLiteral("ID_AUDIO_ID=0"),
                              QStringLiteral("ID_VIDEO_ID=1")});
    // MPlayer's video ids are paired in order with FFmpeg's video streams, including the cover. Id
    // 0 goes with stream 0, so MEncoderVideoID is 0.
    EXPECT_EQ(probe.MEncoderVideoID(), 0);
    // This keeps only the audio line and the cover line. MPlayer's video id 0 then pairs with the
    // cover, so both ids come out as -1.
    parseFFmpeg({withVideo.at(1 + 1), withVideo.at(3)});
    probe.ParseMPlayerOutput({QStringLiteral("ID_AUDIO_ID=0"), QStringLiteral("ID_VIDEO_ID=0")});
    EXPECT_EQ(probe.FFmpegVideoID(), -1);
    EXPECT_EQ(probe.MEncoderVideoID(), -1);
}

// The pixel format is the first comma-separated field after the codec and its parentheses, cut at
// any "(" (as with "yuvj422p(pc"). "none" without a following field, or text starting with a dash,
// gives empty text, while the stream still counts as video 0.
TEST_F(ProbeParserTest, PixelFormatIsThePartAfterTheCodec) {
    const std::pair<const char*, const char*> cases[] = {
        {"Stream #0:0: Video: rawvideo, bgr24, 64x48, 2048 kb/s, SAR 1:1 DAR 4:3, 25 fps", "bgr24"},
        {"Stream #0:0[0x1]: Video: mjpeg (Baseline) (jpeg / 0x6765706A), yuvj422p(pc, "
         "bt470bg/unknown/unknown, progressive), 64x48 [SAR 1:1 DAR 4:3], 25 fps",
         "yuvj422p"},
        {"Stream #0:0: Video: mpeg4 (Advanced Simple Profile) (XVID / 0x44495658), yuv420p, "
         "160x120 [SAR 1:1 DAR 4:3], 25 fps, 25 tbr, 25 tbn",
         "yuv420p"},
        {"Stream #0:0: Video: cinepak (cvid / 0x64697663), rgb24, 160x120, 25 fps", "rgb24"},
        // No pixel format FFmpeg could name, or text that is not a format name.
        {"Stream #0:0: Video: none", ""},
        {"Stream #0:0: Video: h264, -pix_fmt x, 64x48", ""},
    };
    for (const auto& [line, format] : cases) {
        SCOPED_TRACE(line);
        parseFFmpeg({QString::fromUtf8(line)});
        EXPECT_EQ(probe.FFmpegVideoID(), 0);
        EXPECT_EQ(probe.VideoPixelFormat(), QString::fromUtf8(format));
    }
}
