/*
 * Checks that the MEncoder command-line creator turns one source item, the conversion settings and
 * the program options into the expected MEncoder lines. SetUp fills in a reference configuration.
 * Each test changes a few fields, then calls build() or single(). Both make a fresh creator from
 * the fixture's context and item and keep its error text and output path in FError and FOutput.
 * Most checks split a line into arguments with test::argv, so spacing matters only where a test
 * searches the raw string with contains.
 */
#include "CmdlineTestSupport.h"
#include "TestSupport.h"
#include "cmdline/MencoderCommandLineCreator.h"
#include "settings/ConversionLists.h"

#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

using namespace brivantor;
using brivantor::test::operator+;

namespace {

// The fixture's settings, program and item are set here and changed by each test before it builds.
// Nothing carries over between builds except those fields, so a test can change one field, build,
// change another and build again.
class MencoderBuilderTest : public test::TBuilderFixture {
protected:
    void SetUp() override {
        TBuilderFixture::SetUp();
        // The reference settings: Xvid 640x480 at 1024 kbit/s in AVI, Mp3 128 kbit/s 44100 Hz
        // stereo, subtitles from a file rendered with a font.
        settings.EncoderIndex = enMEncoder;
        settings.VideoCodecIndex = vcXvid;
        settings.VideoBitrate = QStringLiteral("1024");
        // Row 14 of the size list is the one the reference line writes as scale=640:480. Tests
        // that want no scale filter set VideoSizeIndex to 0 instead of calling
        // VideoSizeListChange.
        settings.VideoSizeListChange(14);
        settings.VideoFPSIndex = 0;
        settings.VideoAspectIndex = 0;
        settings.ContainerIndex = ctAVI;
        settings.AudioCodecIndex = acMp3;
        settings.AudioBitrate = QStringLiteral("128");
        // Sample-rate row 5 shows up as -srate 44100 and channel row 1 as -channels 2 in the
        // reference line.
        settings.AudioSampleRateIndex = 5;
        settings.AudioChannelsIndex = 1;
        settings.EnableSubtitles = true;
        program.KeepSSAStyles = true;
        // These three values reach the line as -subfont-autoscale 3, -subpos 100 and
        // -subfont-text-scale 15, and code page row 0 gives -subcp UTF-8.
        program.SubtitleAutoScale = 3;
        program.SubtitlePosition = 100;
        program.SubtitleDefaultScale = QStringLiteral("15");
        program.SubtitleCodePageIndex = 0;
        // A one-entry font list with index 0 selecting it. An empty list or an index past its end
        // makes the creator refuse the line, as SubtitleFileWithoutAFontFails shows.
        program.SetFontList({{path(QStringLiteral("Fonts/arial.ttf")), QStringLiteral("Arial")}});
        program.SubtitleFontIndex = 0;
        // touch creates the file on disk. A subtitle path that does not exist gives -nosub instead
        // of -sub, as the gone.srt case in SubtitleForms shows.
        item.SubtitleFiles = {touch(QStringLiteral("Videos/clip.srt"))};
        item.SubtitleIndex = 0;
        item.SelectedSubtitleType = TSubtitleType::subfile;
    }

    // A new creator is built on every call, so it reads the fields as they are at that moment.
    // FError and FOutput are overwritten each time, so a check sees only the latest build.
    TMencoderCommandLine build() {
        TMencoderCommandLineCreator creator(context(), item, 0);
        const TMencoderCommandLine lines = creator.CommandLines();
        FError = creator.errorText();
        FOutput = creator.OutputFile();
        return lines;
    }
    // Adds a non-fatal failure when the creator reported any error. Tests that expect an error
    // call build() instead.
    QString single() {
        const QString line = build().SinglePassCMD;
        EXPECT_EQ(FError, QString());
        return line;
    }

    QString FOutput;
    QString FError;
};

// In the one-pass line the subtitle options come before the audio options. The output lands under
// Out/ with the source's Videos/ folder kept.
TEST_F(MencoderBuilderTest, ReferenceLineOnePass) {
    const TMencoderCommandLine lines = build();
    EXPECT_EQ(
        lines.SinglePassCMD,
        withRoot(
            R"(  -mc 0   -aid 1  -vid 0  -vf-add scale=640:480 -ovc xvid -xvidencopts bitrate=1024:threads=4 -of avi  -subfont-autoscale 3 -subfont-blur 2 -subfont-outline 2 -subfont "{R}/Fonts/arial.ttf" -subcp UTF-8 -subpos 100 -subfont-text-scale 15 -sub "{R}/Videos/clip.srt" -srate 44100 -oac  mp3lame -lameopts cbr:br=128: -channels 2  -delay 0  -o "{R}/Out/Videos/clip.avi" "{R}/Videos/clip.avi")"));
    EXPECT_TRUE(lines.FirstPassCMD.isEmpty());
    EXPECT_EQ(FOutput, path(QStringLiteral("Out/Videos/clip.avi")));
}

// With TwoPass the single-pass line stays empty. The first pass drops -aid, audio and subtitles,
// writes to /dev/null and adds pass=1:turbo. The second pass puts audio before subtitles, the
// reverse of the one-pass order. Both passes share the pass log under Data/, named after the clip.
TEST_F(MencoderBuilderTest, ReferenceLinesTwoPasses) {
    settings.TwoPass = true;
    const TMencoderCommandLine lines = build();
    EXPECT_TRUE(lines.SinglePassCMD.isEmpty());
    EXPECT_EQ(
        lines.FirstPassCMD,
        withRoot(
            R"(  -mc 0   -vid 0  -vf-add scale=640:480 -ovc xvid -xvidencopts bitrate=1024:threads=4:pass=1:turbo -of avi  -passlogfile "{R}/Data/clip.log" -nosound -o /dev/null "{R}/Videos/clip.avi")"));
    EXPECT_EQ(
        lines.SeconPassCMD,
        withRoot(
            R"(  -mc 0   -aid 1  -vid 0  -vf-add scale=640:480 -ovc xvid -xvidencopts bitrate=1024:threads=4:pass=2 -of avi  -srate 44100 -oac  mp3lame -lameopts cbr:br=128: -channels 2  -delay 0  -subfont-autoscale 3 -subfont-blur 2 -subfont-outline 2 -subfont "{R}/Fonts/arial.ttf" -subcp UTF-8 -subpos 100 -subfont-text-scale 15 -sub "{R}/Videos/clip.srt" -passlogfile "{R}/Data/clip.log" -o "{R}/Out/Videos/clip.avi" "{R}/Videos/clip.avi")"));
}

// A row index into one of the conversion lists, paired with the slice of arguments that row should
// produce.
struct TRowCase {
    int row;
    test::TArgv arguments;
};

// The first `count` arguments of `line`.
test::TArgv opening(const QString& line, std::size_t count) {
    test::TArgv arguments = test::argv(line);
    arguments.resize(std::min(count, arguments.size()));
    return arguments;
}

// Subtitles, audio and scaling are off here so that only the video part changes between rows. That
// is also why the tail expects -nosub and -nosound.
TEST_F(MencoderBuilderTest, EveryVideoCodecRowGivesItsParts) {
    settings.EnableSubtitles = false;
    settings.AudioCodecIndex = acNone;
    settings.VideoSizeIndex = 0;
    const test::TArgv lavc{"-ovc", "lavc", "-lavcopts"};
    // The lavc and x264 options end with a colon and Xvid's do not. FLV and WMV get no threads
    // entry, Huffyuv gets no bitrate, and VP8 puts -ffourcc VP80 before -ovc.
    const std::vector<TRowCase> cases{
        {vcMpeg1, lavc + test::TArgv{"vcodec=mpeg1video:vbitrate=1024:threads=4:"}},
        {vcMpeg2, lavc + test::TArgv{"vcodec=mpeg2video:vbitrate=1024:threads=4:vstrict=0:"}},
        {vcXvid, {"-ovc", "xvid", "-xvidencopts", "bitrate=1024:threads=4"}},
        {vcMpeg4, lavc + test::TArgv{"vcodec=mpeg4:vbitrate=1024:threads=4:"}},
        {vcH264, {"-ovc", "x264", "-x264encopts", "bitrate=1024:threads=4:"}},
        {vcFLV, lavc + test::TArgv{"vcodec=flv:vbitrate=1024:"}},
        {vcWMV, lavc + test::TArgv{"vcodec=wmv2:vbitrate=1024:"}},
        {vcVP8, test::TArgv{"-ffourcc", "VP80"} + lavc +
                    test::TArgv{"vcodec=libvpx:vbitrate=1024:threads=4:"}},
        {vcHuffyuv, lavc + test::TArgv{"vcodec=ffvhuff:threads=4:"}}};
    const test::TArgv tail{"-of",
                           "avi",
                           "-nosub",
                           "-nosound",
                           "-o",
                           pathArg("Out/Videos/clip.avi"),
                           pathArg("Videos/clip.avi")};
    // The streamed codec name labels a failing row in the test output.
    for (const TRowCase& c : cases) {
        settings.VideoCodecIndex = c.row;
        EXPECT_EQ(test::argv(single()),
                  (test::TArgv{"-mc", "0", "-aid", "1", "-vid", "0"} + c.arguments + tail))
            << TConversionLists::VideoCodecs().at(c.row).toStdString();
    }
    // The rows the batch start never gives MEncoder still make a line without video options.
    for (const int row : {vcProRes, vcNone, vcX265, vcVP9, vcAV1}) {
        // These rows lose -vid 0 as well as every video option, leaving -aid 1 right before the
        // tail.
        settings.VideoCodecIndex = row;
        EXPECT_EQ(test::argv(single()), (test::TArgv{"-mc", "0", "-aid", "1"} + tail)) << row;
    }
    // Direct copy writes -ovc copy with no option list.
    settings.VideoCodecIndex = vcDirectCopy;
    EXPECT_EQ(test::argv(single()),
              (test::TArgv{"-mc", "0", "-aid", "1", "-vid", "0", "-ovc", "copy"} + tail));
    // Aspect and custom text go into the second part; Xvid then gets one too.
    settings.VideoAspectIndex = 1;
    // The custom video text is joined after the aspect with a colon. For the Xvid row this gives
    // bitrate=1024:threads=4:aspect=4/3:mbd=2.
    settings.CustomMEncoderVideoOn = true;
    settings.CustomMEncoderVideo = QStringLiteral("mbd=2");
    settings.VideoCodecIndex = vcXvid;
    EXPECT_TRUE(test::hasArgs(single(),
                              {"-xvidencopts", "bitrate=1024:threads=4:aspect=4/3:mbd=2", "-of"}));
    // For MPEG-2 the aspect goes before vstrict=0 and the custom text after it.
    settings.VideoCodecIndex = vcMpeg2;
    EXPECT_EQ(test::argAfter(single(), "-lavcopts"),
              "vcodec=mpeg2video:vbitrate=1024:threads=4:aspect=4/3:vstrict=0:mbd=2");
    settings.VideoCodecIndex = vcH264; // no aspect for H264
    EXPECT_EQ(test::argAfter(single(), "-x264encopts"), "bitrate=1024:threads=4:mbd=2");
    settings.VideoCodecIndex = vcDirectCopy;
    // With direct copy there is no option list to join, so the custom text becomes its own
    // argument after copy.
    EXPECT_TRUE(test::hasArgs(single(), {"-vid", "0", "-ovc", "copy", "mbd=2", "-of", "avi"}));
}

TEST_F(MencoderBuilderTest, EveryAudioCodecRowGivesItsArguments) {
    settings.EnableSubtitles = false;
    // Channel row 3 and sample-rate row 7 produce neither -channels nor -srate, which is why every
    // expected slice starts at -oac.
    settings.AudioChannelsIndex = 3;
    settings.AudioSampleRateIndex = 7;
    settings.CustomMEncoderAudioOn = true;
    settings.CustomMEncoderAudio = QStringLiteral("vol=2");
    // Written as -delay 0.33 for every row that encodes audio. The acNone row writes only -nosound
    // and no delay.
    item.AudioDelay = 0.33L;
    const test::TArgv delay{"-delay", "0.33"};
    // The custom audio text is joined into the lame, faac, twolame and lavc option lists. The copy
    // row gets it as a separate argument, and the pcm rows drop it. Speex and Opus add nothing
    // between -nosub and -o. FLAC gets no abitrate.
    const std::vector<TRowCase> cases{
        {acDirectCopy, test::TArgv{"-oac", "copy", "vol=2"} + delay},
        {acMp3, test::TArgv{"-oac", "mp3lame", "-lameopts", "cbr:br=128:vol=2"} + delay},
        {acAAC, test::TArgv{"-oac", "faac", "-faacopts", "br=128:vol=2"} + delay},
        {acOggVorbis, test::TArgv{"-oac", "pcm"} + delay},
        {acWAV, test::TArgv{"-oac", "pcm"} + delay},
        {acAC3, test::TArgv{"-oac", "lavc", "-lavcopts", "acodec=ac3:abitrate=128:vol=2"} + delay},
        {acMp2, test::TArgv{"-oac", "twolame", "-twolameopts", "br=128:vol=2"} + delay},
        {acWmav2,
         test::TArgv{"-oac", "lavc", "-lavcopts", "acodec=wmav2:abitrate=128:vol=2"} + delay},
        {acSpeex, {}},
        {acOpus, {}},
        {acNone, {"-nosound"}},
        {acFlac, test::TArgv{"-oac", "lavc", "-lavcopts", "acodec=flac:vol=2"} + delay}};
    for (const TRowCase& c : cases) {
        settings.AudioCodecIndex = c.row;
        EXPECT_EQ(test::argsFrom(single(), "-nosub"),
                  (test::TArgv{"-nosub"} + c.arguments +
                   test::TArgv{"-o", pathArg("Out/Videos/clip.avi"), pathArg("Videos/clip.avi")}))
            << TConversionLists::AudioCodecs().at(c.row).toStdString();
    }
}

TEST_F(MencoderBuilderTest, AudioPieces) {
    settings.EnableSubtitles = false;
    const QStringList rates = TConversionLists::AudioSampleRates();
    // Rows 0 to 6 of the sample-rate list are each written as -srate followed by the list text
    // itself.
    for (int rate = 0; rate < 7; ++rate) {
        settings.AudioSampleRateIndex = rate;
        EXPECT_TRUE(test::hasArgs(
            single(), {"-nosub", "-srate", rates.at(rate).toStdString(), "-oac", "mp3lame"}));
    }
    // LAME writes joint stereo whatever it is given unless told to write mono.
    const std::vector<TRowCase> channels{{0, {"cbr:br=128:mode=3:", "-channels", "1"}},
                                         {1, {"cbr:br=128:", "-channels", "2"}},
                                         {2, {"cbr:br=128:", "-channels", "6"}},
                                         {3, {"cbr:br=128:"}},
                                         {-1, {"cbr:br=128:"}}};
    // Row 0 adds mode=3 to the lame options together with -channels 1. Rows 1 and 2 give -channels
    // 2 and 6. Row 3 and the out-of-range -1 give no -channels at all.
    for (const TRowCase& c : channels) {
        settings.AudioChannelsIndex = c.row;
        EXPECT_EQ(
            test::argsFrom(single(), "-lameopts"),
            (test::TArgv{"-lameopts"} + c.arguments +
             test::TArgv{"-delay", "0", "-o", FOutput.toStdString(), pathArg("Videos/clip.avi")}))
            << c.row;
    }
    settings.EnableVolume = true;
    settings.VolumeMEncoder = -20;
    EXPECT_TRUE(test::hasArgs(single(), {"-delay", "0", "-af-add", "volume=-20:0", "-o"}));
    settings.AudioCodecIndex = acWAV;
    EXPECT_TRUE(
        test::hasArgs(single(), {"-oac", "pcm", "-delay", "0", "-af-add", "volume=-20:0", "-o"}));
}

// extension is what the output file gets when encoding, and copyExtension what it gets with direct
// video copy. Only 3GP differs: it falls back to .avi when copying.
TEST_F(MencoderBuilderTest, EveryContainerRowGivesItsArgumentsAndExtension) {
    struct TContainerCase {
        int row;
        test::TArgv arguments;
        const char* extension;
        const char* copyExtension;
    };
    // MP4 and WEBM both write -of avi, yet only MP4 also takes the .avi extension. WMV writes no
    // -of arguments.
    const std::vector<TContainerCase> cases{
        {ctAVI, {"-of", "avi"}, ".avi", ".avi"},
        {ctMPEG, {"-of", "mpeg"}, ".mpeg", ".mpeg"},
        {ctMP4, {"-of", "avi"}, ".avi", ".avi"},
        {ctMOV, {"-of", "lavf", "-lavfopts", "format=mov"}, ".mov", ".mov"},
        {ctMKV, {"-of", "lavf", "-lavfopts", "format=matroska"}, ".mkv", ".mkv"},
        {ctFLV, {"-of", "lavf", "-lavfopts", "format=flv"}, ".flv", ".flv"},
        {ctWMV, {}, ".wmv", ".wmv"},
        {ctWEBM, {"-of", "avi"}, ".webm", ".webm"},
        {ct3GP, {"-of", "lavf", "-lavfopts", "format=3gp"}, ".3gp", ".avi"}};
    for (const TContainerCase& c : cases) {
        settings.ContainerIndex = c.row;
        // Reset on every pass through the loop because the copy check below leaves VideoCodecIndex
        // at vcDirectCopy.
        settings.VideoCodecIndex = vcMpeg4;
        const QString line = single();
        EXPECT_TRUE(test::hasArgs(line, test::TArgv{"vcodec=mpeg4:vbitrate=1024:threads=4:"} +
                                            c.arguments + test::TArgv{"-subfont-autoscale"}))
            << c.row;
        EXPECT_TRUE(FOutput.endsWith(QStringLiteral("/clip") + QLatin1String(c.extension)))
            << c.row;
        settings.VideoCodecIndex = vcDirectCopy;
        // Called only to refresh FOutput for the copy case.
        single();
        EXPECT_TRUE(FOutput.endsWith(QStringLiteral("/clip") + QLatin1String(c.copyExtension)))
            << c.row;
    }
    // The fragment as it is written, with its two closing blanks.
    settings.ContainerIndex = ctMKV;
    settings.VideoCodecIndex = vcMpeg4;
    EXPECT_TRUE(single().contains(QStringLiteral(" -of lavf -lavfopts format=matroska  ")));
}

TEST_F(MencoderBuilderTest, SizeFrameRateAspectRotationAndCrop) {
    settings.VideoCodecIndex = vcMpeg4;
    const QStringList sizes = TConversionLists::VideoSizes();
    // Row 0 means no scaling, so the loop starts at 1. The list text is trimmed and its x turned
    // into a colon, so a row reading 640x480 becomes scale=640:480.
    for (int row = 1; row < sizes.size(); ++row) {
        settings.VideoSizeListChange(row);
        const QString size = sizes.at(row).trimmed().replace(QLatin1Char('x'), QLatin1Char(':'));
        EXPECT_TRUE(test::hasArgs(
            single(), {"-vid", "0", "-vf-add", "scale=" + size.toStdString(), "-ovc", "lavc"}))
            << sizes.at(row).toStdString();
    }
    settings.VideoSizeListChange(14);
    // ForceAspect keeps the width and writes -2 as the height.
    settings.ForceAspect = true;
    EXPECT_TRUE(test::hasArgs(single(), {"-vf-add", "scale=640:-2", "-ovc"}));
    settings.ForceAspect = false;
    // The crop filter is added before the scale filter, each with its own -vf-add.
    settings.Crop = true;
    settings.CropW = QStringLiteral("100");
    settings.CropH = QStringLiteral("80");
    settings.CropX = QStringLiteral("2");
    settings.CropY = QStringLiteral("4");
    EXPECT_TRUE(test::hasArgs(single(),
                              {"-vf-add", "crop=100:80:2:4", "-vf-add", "scale=640:480", "-ovc"}));
    // Without a size the crop is followed by the blank that stands for the size, as written.
    settings.VideoSizeIndex = 0;
    EXPECT_TRUE(single().contains(QStringLiteral(" -vf-add crop=100:80:2:4  -ovc")));
    settings.Crop = false;

    const QStringList rates = TConversionLists::VideoFPS();
    for (int row = 1; row < rates.size(); ++row) {
        settings.VideoFPSIndex = row;
        EXPECT_TRUE(test::hasArgs(
            single(), {"-vid", "0", "-ofps", rates.at(row).toStdString(), "-ovc", "lavc"}));
    }
    settings.VideoFPSIndex = 0;
    // Aspect rows 1 to 6 go into the lavc options after threads, each followed by a colon.
    const std::vector<std::pair<int, const char*>> aspects{
        {1, "4/3"}, {2, "16/9"}, {3, "1.85/1"}, {4, "2.35/1"}, {5, "1.3333/1"}, {6, "1.7777/1"}};
    for (const auto& [row, aspect] : aspects) {
        settings.VideoAspectIndex = row;
        EXPECT_EQ(test::argAfter(single(), "-lavcopts"),
                  std::string("vcodec=mpeg4:vbitrate=1024:threads=4:aspect=") + aspect + ':')
            << row;
    }
    settings.VideoAspectIndex = 0;
    // Rotate mode m is written as rotate=m-1, so modes 1 to 8 give rotate=0 to rotate=7.
    for (int mode = 1; mode <= 8; ++mode) {
        settings.RotateMode = mode;
        EXPECT_TRUE(test::hasArgs(
            single(), {"-vid", "0", "-vf-add", "rotate=" + std::to_string(mode - 1), "-ovc"}));
    }
}

TEST_F(MencoderBuilderTest, EveryDeinterlaceRowGivesItsFilter) {
    // Scaling is off so that the deinterlace filter is followed directly by -ovc. Each filter
    // string keeps a trailing comma.
    settings.VideoSizeIndex = 0;
    settings.EnableDeint = true;
    const std::vector<std::pair<int, const char*>> cases{
        {0, "yadif=0,"}, {1, "yadif=1:1,"}, {2, "yadif=3:1,"}, {3, "pp=lb,"}, {4, "pp=li,"},
        {5, "pp=md,"},   {6, "pp=ci,"},     {7, "kerndeint,"}, {8, "pp=fd,"}};
    for (const auto& [row, filter] : cases) {
        settings.DeintMethodIndex = row;
        EXPECT_TRUE(test::hasArgs(single(), {"-vid", "0", "-vf-add", filter, "-ovc", "xvid"}))
            << row;
    }
    // Index -1 adds no filter even though EnableDeint stays on.
    settings.DeintMethodIndex = -1;
    EXPECT_TRUE(test::hasArgs(single(), {"-vid", "0", "-ovc", "xvid"}));
}

TEST_F(MencoderBuilderTest, EveryCodePageRowGivesItsName) {
    // There are 25 names. Rows 0, 1 and 24 all give UTF-8.
    const char* names[] = {"UTF-8",      "UTF-8",       "ISO-8859-1",  "ISO-8859-15", "ISO-8859-2",
                           "ISO-8859-3", "ISO-8859-4",  "ISO-8859-5",  "ISO-8859-6",  "ISO-8859-7",
                           "ISO-8859-9", "ISO-8859-13", "ISO-8859-14", "ISO-8859-8",  "KOI8-R",
                           "KOI8-RU",    "CP936",       "BIG5",        "SHIFT-JIS",   "CP949",
                           "CP874",      "CP1251",      "CP1250",      "CP1256",      "UTF-8"};
    // Running from -1 to 25 covers one row past each end, and both fall back to UTF-8.
    for (int row = -1; row <= 25; ++row) {
        program.SubtitleCodePageIndex = row;
        const char* expected = row >= 0 && row < 25 ? names[row] : "UTF-8";
        EXPECT_TRUE(test::hasArgs(single(), {"-subcp", expected, "-subpos"})) << row;
    }
}

TEST_F(MencoderBuilderTest, SubtitleForms) {
    const std::string srt = pathArg("Videos/clip.srt");
    // A subtitle delay, written the same in every locale.
    {
        // German writes 1.5 as 1,5, so getting "1.5" shows the delay is formatted without the
        // locale. The guard exists only inside the braces.
        const test::TDefaultLocale german{QLocale(QLocale::German)};
        item.SubtitleDelay = 1.5L;
        EXPECT_TRUE(test::hasArgs(single(), {"-sub", srt, "-subdelay", "1.5", "-srate"}));
    }
    // Styled subtitles keep their styles: no font options, no delay.
    item.SubtitleFiles = {touch(QStringLiteral("Videos/clip.ASS"))};
    const std::string ass = pathArg("Videos/clip.ASS");
    EXPECT_TRUE(
        test::hasArgs(single(), {"-of", "avi", "-ass", "-sub", ass, "-ass-styles", ass, "-srate"}));
    // Without KeepSSAStyles the same .ASS file gets the font options again.
    program.KeepSSAStyles = false;
    EXPECT_TRUE(test::hasArgs(single(), {"-subfont-autoscale", "3"}));
    // A subtitle file that has gone.
    item.SubtitleFiles = {path(QStringLiteral("Videos/gone.srt"))};
    EXPECT_TRUE(test::hasArgs(single(), {"-of", "avi", "-nosub", "-srate"}));
    // Embedded tracks.
    item.SelectedSubtitleType = TSubtitleType::embedded;
    item.SubtitleTracks = {QStringLiteral("ENG")};
    item.SubtitleTrackIndexes = {3};
    // Track index 0 is looked up in SubtitleTrackIndexes, so -sid gets 3, not 0. Index -1 gives
    // -nosub.
    item.SubtitleTrackIndex = 0;
    EXPECT_TRUE(test::hasArgs(single(), {"-of", "avi", "-sid", "3", "-srate"}));
    item.SubtitleTrackIndex = -1;
    EXPECT_TRUE(test::hasArgs(single(), {"-of", "avi", "-nosub", "-srate"}));
    // Subtitles off.
    settings.EnableSubtitles = false;
    // With subtitles disabled, a valid embedded track still gives -nosub.
    item.SubtitleTrackIndex = 0;
    EXPECT_TRUE(test::hasArgs(single(), {"-of", "avi", "-nosub", "-srate"}));
}

TEST_F(MencoderBuilderTest, SubtitleFileWithoutAFontFails) {
    program.SetFontList({});
    build();
    EXPECT_TRUE(FError.contains(QStringLiteral("font list is empty"))) << FError.toStdString();
    program.SetFontList({{path(QStringLiteral("Fonts/a.ttf")), QStringLiteral("A")}});
    // Index 3 is past the one-entry list. The line comes out empty and the error names the missing
    // selection.
    program.SubtitleFontIndex = 3;
    const TMencoderCommandLine lines = build();
    EXPECT_TRUE(lines.SinglePassCMD.isEmpty());
    EXPECT_TRUE(FError.contains(QStringLiteral("no font is selected"))) << FError.toStdString();
    // Styled subtitles and embedded tracks need no font.
    program.KeepSSAStyles = true;
    item.SubtitleFiles = {touch(QStringLiteral("Videos/clip.ssa"))};
    EXPECT_FALSE(single().isEmpty());
}

TEST_F(MencoderBuilderTest, AudioIdAndMpegSources) {
    settings.EnableSubtitles = false;
    for (const char* name :
         {"Videos/clip.VOB", "Videos/clip.dat", "Videos/clip.mpg", "Videos/clip.mpeg"}) {
        // These four extensions are the ones NoAudioIdForMpeg drops -aid for, and turning the
        // option off brings -aid 1 back. opening compares only the first arguments of the line.
        item.FilePath = touch(QLatin1String(name));
        settings.NoAudioIdForMpeg = true;
        EXPECT_EQ(opening(single(), 4), (test::TArgv{"-mc", "0", "-vid", "0"})) << name;
        settings.NoAudioIdForMpeg = false;
        EXPECT_EQ(opening(single(), 6), (test::TArgv{"-mc", "0", "-aid", "1", "-vid", "0"}))
            << name;
    }
    item.FilePath = touch(QStringLiteral("Videos/clip.mkv"));
    // For the .mkv source NoAudioIdForMpeg has no effect, and the -aid value comes from
    // AudioMencoderIDs.
    settings.NoAudioIdForMpeg = true;
    item.AudioMencoderIDs = {0};
    EXPECT_EQ(opening(single(), 6), (test::TArgv{"-mc", "0", "-aid", "0", "-vid", "0"}));
    // AudioIndex -1 removes -aid, and MEncoderVideoID -1 then removes -vid, so the scale filter
    // follows -mc 0 directly.
    item.AudioIndex = -1;
    EXPECT_EQ(opening(single(), 4), (test::TArgv{"-mc", "0", "-vid", "0"}));
    item.MEncoderVideoID = -1;
    EXPECT_EQ(opening(single(), 4), (test::TArgv{"-mc", "0", "-vf-add", "scale=640:480"}));
}

TEST_F(MencoderBuilderTest, TrimmingStartsEveryLine) {
    program.DontTrim = false;
    item.StartPosition = 10;
    item.EndPosition = 70;
    settings.TwoPass = true;
    const TMencoderCommandLine lines = build();
    // Trimming opens each pass. -endpos carries the length, not the end: 70 - 10 = 60.
    EXPECT_EQ(opening(lines.FirstPassCMD, 8),
              (test::TArgv{"-ss", "10", "-endpos", "60", "-mc", "0", "-vid", "0"}));
    EXPECT_EQ(opening(lines.SeconPassCMD, 8),
              (test::TArgv{"-ss", "10", "-endpos", "60", "-mc", "0", "-aid", "1"}));
    // An end equal to the start gives no trimming arguments.
    item.EndPosition = 10;
    EXPECT_EQ(opening(build().FirstPassCMD, 4), (test::TArgv{"-mc", "0", "-vid", "0"}));
}

TEST_F(MencoderBuilderTest, X264Options) {
    settings.VideoCodecIndex = vcH264;
    settings.VideoSizeIndex = 0;
    settings.EnableSubtitles = false;
    // With X264Advanced and CRF on, crf=20 replaces the bitrate. Profile row 2 becomes main and
    // preset row 7 becomes slow.
    settings.X264Advanced = true;
    settings.X264UseCRF = true;
    settings.X264CRF = QStringLiteral("20");
    settings.X264ProfileIndex = 2;
    settings.X264PresetIndex = 7;
    EXPECT_TRUE(
        test::hasArgs(single(), {"-ovc", "x264", "-x264encopts",
                                 "crf=20:threads=4:profile=main:preset=slow", "-of", "avi"}));
    settings.X264TuneIndex = 8;
    settings.X264LevelIndex = 13;
    settings.CustomMEncoderVideoOn = true;
    settings.CustomMEncoderVideo = QStringLiteral("bframes=0");
    // The custom text sits after threads and before profile. Tune row 8 gives zerolatency and
    // level row 13 gives 41.
    EXPECT_EQ(test::argAfter(single(), "-x264encopts"),
              "crf=20:threads=4:bframes=0:profile=main:preset=slow:tune=zerolatency:level=41");
    settings.X264Advanced = false;
    // Turning the advanced options off brings the bitrate back and drops profile, preset, tune and
    // level, but the custom text stays.
    EXPECT_EQ(test::argAfter(single(), "-x264encopts"), "bitrate=1024:threads=4:bframes=0");
    settings.TwoPass = true;
    const TMencoderCommandLine lines = build();
    EXPECT_EQ(test::argAfter(lines.FirstPassCMD, "-x264encopts"),
              "bitrate=1024:threads=4:pass=1:turbo:bframes=0");
    EXPECT_EQ(test::argAfter(lines.SeconPassCMD, "-x264encopts"),
              "bitrate=1024:threads=4:pass=2:bframes=0");
    // Matroska takes the stream headers out of band.
    settings.ContainerIndex = ctMKV;
    EXPECT_TRUE(
        test::hasArgs(build().SeconPassCMD,
                      {"bitrate=1024:threads=4:pass=2:bframes=0:global_header", "-of", "lavf"}));
    settings.CustomMEncoderVideoOn = false;
    EXPECT_EQ(test::argAfter(build().SeconPassCMD, "-x264encopts"),
              "bitrate=1024:threads=4:pass=2:global_header");
}

TEST_F(MencoderBuilderTest, PassOptionsAndTheFirstPass) {
    settings.TwoPass = true;
    settings.VideoCodecIndex = vcMpeg4;
    const TMencoderCommandLine lines = build();
    // lavc's pass options read vpass=1:turbo: with a trailing colon, unlike x264's pass=1:turbo.
    EXPECT_TRUE(test::hasArgs(lines.FirstPassCMD,
                              {"vcodec=mpeg4:vbitrate=1024:threads=4:vpass=1:turbo:", "-of", "avi",
                               "-passlogfile", pathArg("Data/clip.log")}));
    EXPECT_EQ(test::argsFrom(lines.FirstPassCMD, "-nosound"),
              (test::TArgv{"-nosound", "-o", "/dev/null", pathArg("Videos/clip.avi")}));
    // No audio and no subtitle option in the first pass.
    for (const std::string& argument : test::argv(lines.FirstPassCMD)) {
        EXPECT_TRUE(argument != "-aid" && argument != "-oac" && argument != "-nosub" &&
                    argument.rfind("-sub", 0) != 0)
            << argument;
    }
    EXPECT_EQ(test::argAfter(lines.SeconPassCMD, "-lavcopts"),
              "vcodec=mpeg4:vbitrate=1024:threads=4:vpass=2:");
    for (const QString& line : {lines.FirstPassCMD, lines.SeconPassCMD})
        EXPECT_EQ(test::argCount(line, "-priority"), 0);
}

TEST_F(MencoderBuilderTest, WholeCommandArgumentsCloseEveryLine) {
    // The blanks around the custom command are dropped, and the command ends each line after the
    // source path, in both passes.
    settings.CustomMEncoderCommand = QStringLiteral(" -noskip ");
    const std::string source = pathArg("Videos/clip.avi");
    EXPECT_EQ(test::argsFrom(single(), "-o"),
              (test::TArgv{"-o", pathArg("Out/Videos/clip.avi"), source, "-noskip"}));
    settings.TwoPass = true;
    const TMencoderCommandLine lines = build();
    EXPECT_EQ(test::argsFrom(lines.FirstPassCMD, "-o"),
              (test::TArgv{"-o", "/dev/null", source, "-noskip"}));
    EXPECT_EQ(test::argsFrom(lines.SeconPassCMD, "-o"),
              (test::TArgv{"-o", pathArg("Out/Videos/clip.avi"), source, "-noskip"}));
}

// With NoFolderStructure the output goes straight into OutputFolder. The MP4 row takes .avi, and
// building the line creates the folder.
TEST_F(MencoderBuilderTest, Mp4CreatesTheOutputFolder) {
    settings.ContainerIndex = ctMP4;
    program.NoFolderStructure = true;
    settings.OutputFolder = path(QStringLiteral("New/Deep"));
    single();
    EXPECT_EQ(FOutput, path(QStringLiteral("New/Deep/clip.avi")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("New/Deep"))).isDir());
}

TEST_F(MencoderBuilderTest, PathsALineCannotCarryAreRefused) {
    // A double quote in the subtitle path makes the creator refuse the whole line, and the error
    // names the file.
    item.SubtitleFiles = {touch(QStringLiteral("Videos/a\"b.srt"))};
    const TMencoderCommandLine lines = build();
    EXPECT_TRUE(lines.SinglePassCMD.isEmpty());
    EXPECT_TRUE(FError.contains(QStringLiteral("a\"b.srt"))) << FError.toStdString();
}

} // namespace
