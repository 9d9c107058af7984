#include "CmdlineTestSupport.h"
#include "cmdline/MencoderCommandLineCreator.h"
#include "settings/ConversionLists.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

class MencoderBuilderTest : public test::TBuilderFixture {
protected:
    void SetUp() override {
        TBuilderFixture::SetUp();
        // The reference settings: Xvid 640x480 at 1024 kbit/s in AVI, Mp3 128 kbit/s 44100 Hz
        // stereo, subtitles from a file rendered with a font.
        settings.EncoderIndex = enMEncoder;
        settings.VideoCodecIndex = vcXvid;
        settings.VideoBitrate = QStringLiteral("1024");
        settings.VideoSizeListChange(14);
        settings.VideoFPSIndex = 0;
        settings.VideoAspectIndex = 0;
        settings.ContainerIndex = ctAVI;
        settings.AudioCodecIndex = acMp3;
        settings.AudioBitrate = QStringLiteral("128");
        settings.AudioSampleRateIndex = 5;
        settings.AudioChannelsIndex = 1;
        settings.EnableSubtitles = true;
        program.KeepSSAStyles = true;
        program.SubtitleAutoScale = 3;
        program.SubtitlePosition = 100;
        program.SubtitleDefaultScale = QStringLiteral("15");
        program.SubtitleCodePageIndex = 0;
        program.SetFontList({{path(QStringLiteral("Fonts/arial.ttf")), QStringLiteral("Arial")}});
        program.SubtitleFontIndex = 0;
        item.SubtitleFiles = {touch(QStringLiteral("Videos/clip.srt"))};
        item.SubtitleIndex = 0;
        item.SelectedSubtitleType = TSubtitleType::subfile;
    }

    TMencoderCommandLine build() {
        TMencoderCommandLineCreator creator(context(), item, 0);
        const TMencoderCommandLine lines = creator.CommandLines();
        FError = creator.errorText();
        FOutput = creator.OutputFile();
        return lines;
    }
    QString single() {
        const QString line = build().SinglePassCMD;
        EXPECT_EQ(FError, QString());
        return line;
    }

    QString FOutput;
    QString FError;
};

TEST_F(MencoderBuilderTest, ReferenceLineOnePass) {
    const TMencoderCommandLine lines = build();
    EXPECT_EQ(
        lines.SinglePassCMD,
        withRoot(
            R"(  -mc 0   -aid 1  -vid 0  -vf-add scale=640:480 -ovc xvid -xvidencopts bitrate=1024:threads=4 -of avi  -subfont-autoscale 3 -subfont-blur 2 -subfont-outline 2 -subfont "{R}/Fonts/arial.ttf" -subcp UTF-8 -subpos 100 -subfont-text-scale 15 -sub "{R}/Videos/clip.srt" -srate 44100 -oac  mp3lame -lameopts cbr:br=128: -channels 2  -delay 0  -o "{R}/Out/Videos/clip.avi" "{R}/Videos/clip.avi")"));
    EXPECT_TRUE(lines.FirstPassCMD.isEmpty());
    EXPECT_EQ(FOutput, path(QStringLiteral("Out/Videos/clip.avi")));
}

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

struct TRowCase {
    int row;
    const char* fragment;
};

TEST_F(MencoderBuilderTest, EveryVideoCodecRowGivesItsParts) {
    settings.EnableSubtitles = false;
    settings.AudioCodecIndex = acNone;
    settings.VideoSizeIndex = 0;
    const std::vector<TRowCase> cases{
        {vcMpeg1,
         " -vid 0   -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=1024:threads=4: -of avi "},
        {vcMpeg2, " -vid 0   -ovc lavc -lavcopts  "
                  "vcodec=mpeg2video:vbitrate=1024:threads=4:vstrict=0: -of avi "},
        {vcXvid, " -vid 0   -ovc xvid -xvidencopts bitrate=1024:threads=4 -of avi "},
        {vcMpeg4, " -vid 0   -ovc lavc -lavcopts  vcodec=mpeg4:vbitrate=1024:threads=4: -of avi "},
        {vcH264, " -vid 0   -ovc x264 -x264encopts bitrate=1024:threads=4: -of avi "},
        {vcFLV, " -vid 0   -ovc lavc -lavcopts  vcodec=flv:vbitrate=1024: -of avi "},
        {vcWMV, " -vid 0   -ovc lavc -lavcopts  vcodec=wmv2:vbitrate=1024: -of avi "},
        {vcVP8, " -vid 0   -ffourcc VP80 -ovc lavc -lavcopts  "
                "vcodec=libvpx:vbitrate=1024:threads=4: -of avi "},
        {vcHuffyuv, " -vid 0   -ovc lavc -lavcopts  vcodec=ffvhuff:threads=4: -of avi "},
        {vcProRes, "  -mc 0   -aid 1  -of avi  -nosub  -nosound  -o"},
        {vcDirectCopy, "  -mc 0   -aid 1  -vid 0  -ovc copy  -of avi  -nosub  -nosound  -o"},
        {vcNone, "  -mc 0   -aid 1  -of avi  -nosub  -nosound  -o"},
        {vcX265, "  -mc 0   -aid 1  -of avi  -nosub  -nosound  -o"}};
    for (const TRowCase& c : cases) {
        settings.VideoCodecIndex = c.row;
        const QString line = single();
        EXPECT_TRUE(line.contains(QLatin1String(c.fragment)))
            << TConversionLists::VideoCodecs().at(c.row).toStdString() << ": "
            << line.toStdString();
    }
    // Aspect and custom text go into the second part; Xvid then gets one too.
    settings.VideoAspectIndex = 1;
    settings.CustomMEncoderVideoOn = true;
    settings.CustomMEncoderVideo = QStringLiteral("mbd=2");
    settings.VideoCodecIndex = vcXvid;
    EXPECT_TRUE(
        single().contains(QStringLiteral("bitrate=1024:threads=4:aspect=4/3:mbd=2 -of avi ")));
    settings.VideoCodecIndex = vcMpeg2;
    EXPECT_TRUE(single().contains(QStringLiteral("threads=4:aspect=4/3:vstrict=0:mbd=2 -of avi ")));
    settings.VideoCodecIndex = vcH264; // no aspect for H264
    EXPECT_TRUE(single().contains(QStringLiteral("bitrate=1024:threads=4:mbd=2 -of avi ")));
    settings.VideoCodecIndex = vcDirectCopy;
    EXPECT_TRUE(single().contains(QStringLiteral(" -vid 0  -ovc copy mbd=2 -of avi ")));
}

TEST_F(MencoderBuilderTest, EveryAudioCodecRowGivesItsFragment) {
    settings.EnableSubtitles = false;
    settings.AudioChannelsIndex = 3;
    settings.AudioSampleRateIndex = 7;
    settings.CustomMEncoderAudioOn = true;
    settings.CustomMEncoderAudio = QStringLiteral("vol=2");
    item.AudioDelay = 0.33L;
    const std::vector<TRowCase> cases{
        {acDirectCopy, " -nosub  -oac  copy vol=2 -delay 0.33  -o"},
        {acMp3, " -nosub   -oac  mp3lame -lameopts cbr:br=128:vol=2  -delay 0.33  -o"},
        {acAAC, " -nosub   -oac faac -faacopts br=128:vol=2  -delay 0.33  -o"},
        {acOggVorbis, " -nosub   -oac  pcm  -delay 0.33  -o"},
        {acWAV, " -nosub   -oac  pcm  -delay 0.33  -o"},
        {acAC3, " -nosub   -oac  lavc -lavcopts acodec=ac3:abitrate=128:vol=2  -delay 0.33  -o"},
        {acMp2, " -nosub   -oac  twolame -twolameopts br=128:vol=2  -delay 0.33  -o"},
        {acWmav2,
         " -nosub   -oac  lavc -lavcopts acodec=wmav2:abitrate=128:vol=2  -delay 0.33  -o"},
        {acSpeex, " -nosub    -o"},
        {acOpus, " -nosub  -o"},
        {acNone, " -nosub  -nosound  -o"},
        {acFlac, " -nosub   -oac  lavc -lavcopts acodec=flac:vol=2  -delay 0.33  -o"}};
    for (const TRowCase& c : cases) {
        settings.AudioCodecIndex = c.row;
        const QString line = single();
        EXPECT_TRUE(line.contains(QLatin1String(c.fragment)))
            << TConversionLists::AudioCodecs().at(c.row).toStdString() << ": "
            << line.toStdString();
    }
}

TEST_F(MencoderBuilderTest, AudioPieces) {
    settings.EnableSubtitles = false;
    const QStringList rates = TConversionLists::AudioSampleRates();
    for (int rate = 0; rate < 7; ++rate) {
        settings.AudioSampleRateIndex = rate;
        EXPECT_TRUE(single().contains(QStringLiteral(" -nosub  -srate ") + rates.at(rate) +
                                      QStringLiteral(" -oac  mp3lame")));
    }
    const std::vector<TRowCase> channels{{0, "br=128: -channels 1  -delay 0  -o"},
                                         {1, "br=128: -channels 2  -delay 0  -o"},
                                         {2, "br=128: -channels 6  -delay 0  -o"},
                                         {3, "br=128:  -delay 0  -o"},
                                         {-1, "br=128: -delay 0  -o"}};
    for (const TRowCase& c : channels) {
        settings.AudioChannelsIndex = c.row;
        EXPECT_TRUE(single().contains(QLatin1String(c.fragment))) << c.row;
    }
    settings.EnableVolume = true;
    settings.VolumeMEncoder = -20;
    EXPECT_TRUE(single().contains(QStringLiteral(" -delay 0  -af-add volume=-20:0 -o ")));
    settings.AudioCodecIndex = acWAV;
    EXPECT_TRUE(
        single().contains(QStringLiteral(" -oac  pcm  -delay 0  -af-add volume=-20:0 -o ")));
}

TEST_F(MencoderBuilderTest, EveryContainerRowGivesItsFragmentAndExtension) {
    struct TContainerCase {
        int row;
        const char* fragment;
        const char* extension;
        const char* copyExtension;
    };
    const std::vector<TContainerCase> cases{
        {ctAVI, " -of avi ", ".avi", ".avi"},
        {ctMPEG, " -of mpeg ", ".mpeg", ".mpeg"},
        {ctMP4, " -of avi ", ".avi", ".avi"},
        {ctMOV, " -of lavf -lavfopts format=mov  ", ".mov", ".mov"},
        {ctMKV, " -of lavf -lavfopts format=matroska  ", ".mkv", ".mkv"},
        {ctFLV, " -of lavf -lavfopts format=flv  ", ".flv", ".flv"},
        {ctWMV, "", ".wmv", ".wmv"},
        {ctWEBM, " -of avi ", ".webm", ".webm"},
        {ct3GP, " -of lavf -lavfopts format=3gp  ", ".3gp", ".avi"}};
    settings.VideoCodecIndex = vcMpeg4;
    for (const TContainerCase& c : cases) {
        settings.ContainerIndex = c.row;
        settings.VideoCodecIndex = vcMpeg4;
        const QString line = single();
        EXPECT_TRUE(line.contains(QStringLiteral("threads=4:") + QLatin1String(c.fragment) +
                                  QStringLiteral(" -subfont-autoscale")))
            << c.row << ": " << line.toStdString();
        EXPECT_TRUE(FOutput.endsWith(QStringLiteral("/clip") + QLatin1String(c.extension)))
            << c.row;
        settings.VideoCodecIndex = vcDirectCopy;
        single();
        EXPECT_TRUE(FOutput.endsWith(QStringLiteral("/clip") + QLatin1String(c.copyExtension)))
            << c.row;
    }
}

TEST_F(MencoderBuilderTest, SizeFrameRateAspectRotationAndCrop) {
    settings.VideoCodecIndex = vcMpeg4;
    const QStringList sizes = TConversionLists::VideoSizes();
    for (int row = 1; row < sizes.size(); ++row) {
        settings.VideoSizeListChange(row);
        const QString size = sizes.at(row).trimmed().replace(QLatin1Char('x'), QLatin1Char(':'));
        EXPECT_TRUE(single().contains(QStringLiteral(" -vid 0  -vf-add scale=") + size +
                                      QStringLiteral(" -ovc lavc")))
            << sizes.at(row).toStdString();
    }
    settings.VideoSizeListChange(14);
    settings.ForceAspect = true;
    EXPECT_TRUE(single().contains(QStringLiteral(" -vf-add scale=640:-2 -ovc")));
    settings.ForceAspect = false;
    settings.Crop = true;
    settings.CropW = QStringLiteral("100");
    settings.CropH = QStringLiteral("80");
    settings.CropX = QStringLiteral("2");
    settings.CropY = QStringLiteral("4");
    EXPECT_TRUE(
        single().contains(QStringLiteral(" -vf-add crop=100:80:2:4 -vf-add scale=640:480 -ovc")));
    settings.VideoSizeIndex = 0;
    EXPECT_TRUE(single().contains(QStringLiteral(" -vf-add crop=100:80:2:4  -ovc")));
    settings.Crop = false;

    const QStringList rates = TConversionLists::VideoFPS();
    for (int row = 1; row < rates.size(); ++row) {
        settings.VideoFPSIndex = row;
        EXPECT_TRUE(single().contains(QStringLiteral(" -vid 0   -ofps ") + rates.at(row) +
                                      QStringLiteral(" -ovc lavc")));
    }
    settings.VideoFPSIndex = 0;
    const std::vector<TRowCase> aspects{
        {1, "threads=4:aspect=4/3: -of"},      {2, "threads=4:aspect=16/9: -of"},
        {3, "threads=4:aspect=1.85/1: -of"},   {4, "threads=4:aspect=2.35/1: -of"},
        {5, "threads=4:aspect=1.3333/1: -of"}, {6, "threads=4:aspect=1.7777/1: -of"}};
    for (const TRowCase& c : aspects) {
        settings.VideoAspectIndex = c.row;
        EXPECT_TRUE(single().contains(QLatin1String(c.fragment))) << c.row;
    }
    settings.VideoAspectIndex = 0;
    for (int mode = 1; mode <= 8; ++mode) {
        settings.RotateMode = mode;
        EXPECT_TRUE(single().contains(QStringLiteral(" -vid 0   -vf-add rotate=") +
                                      QString::number(mode - 1) + QStringLiteral(" -ovc")));
    }
}

TEST_F(MencoderBuilderTest, EveryDeinterlaceRowGivesItsFilter) {
    settings.VideoSizeIndex = 0;
    settings.EnableDeint = true;
    const std::vector<TRowCase> cases{{0, "yadif=0,"}, {1, "yadif=1:1,"}, {2, "yadif=3:1,"},
                                      {3, "pp=lb,"},   {4, "pp=li,"},     {5, "pp=md,"},
                                      {6, "pp=ci,"},   {7, "kerndeint,"}, {8, "pp=fd,"}};
    for (const TRowCase& c : cases) {
        settings.DeintMethodIndex = c.row;
        EXPECT_TRUE(single().contains(QStringLiteral(" -vid 0   -vf-add ") +
                                      QLatin1String(c.fragment) + QStringLiteral(" -ovc xvid")))
            << c.row;
    }
    settings.DeintMethodIndex = -1;
    EXPECT_TRUE(single().contains(QStringLiteral(" -vid 0   -ovc xvid")));
}

TEST_F(MencoderBuilderTest, EveryCodePageRowGivesItsName) {
    const char* names[] = {"UTF-8",      "UTF-8",       "ISO-8859-1",  "ISO-8859-15", "ISO-8859-2",
                           "ISO-8859-3", "ISO-8859-4",  "ISO-8859-5",  "ISO-8859-6",  "ISO-8859-7",
                           "ISO-8859-9", "ISO-8859-13", "ISO-8859-14", "ISO-8859-8",  "KOI8-R",
                           "KOI8-RU",    "CP936",       "BIG5",        "SHIFT-JIS",   "CP949",
                           "CP874",      "CP1251",      "CP1250",      "CP1256",      "UTF-8"};
    for (int row = -1; row <= 25; ++row) {
        program.SubtitleCodePageIndex = row;
        const char* expected = row >= 0 && row < 25 ? names[row] : "UTF-8";
        EXPECT_TRUE(single().contains(QStringLiteral(" -subcp ") + QLatin1String(expected) +
                                      QStringLiteral(" -subpos ")))
            << row;
    }
}

TEST_F(MencoderBuilderTest, SubtitleForms) {
    // A subtitle delay, written the same in every locale.
    QLocale::setDefault(QLocale(QLocale::German));
    item.SubtitleDelay = 1.5L;
    EXPECT_TRUE(single().contains(withRoot(R"(-sub "{R}/Videos/clip.srt" -subdelay 1.5 -srate)")));
    QLocale::setDefault(QLocale::c());
    // Styled subtitles keep their styles: no font options, no delay.
    item.SubtitleFiles = {touch(QStringLiteral("Videos/clip.ASS"))};
    EXPECT_TRUE(single().contains(withRoot(
        R"( -of avi  -ass -sub "{R}/Videos/clip.ASS" -ass-styles "{R}/Videos/clip.ASS" -srate)")));
    program.KeepSSAStyles = false;
    EXPECT_TRUE(single().contains(QStringLiteral(" -subfont-autoscale 3 ")));
    // A subtitle file that has gone.
    item.SubtitleFiles = {path(QStringLiteral("Videos/gone.srt"))};
    EXPECT_TRUE(single().contains(QStringLiteral(" -of avi  -nosub  -srate")));
    // Embedded tracks.
    item.SelectedSubtitleType = TSubtitleType::embedded;
    item.SubtitleTracks = {QStringLiteral("ENG")};
    item.SubtitleTrackIndexes = {3};
    item.SubtitleTrackIndex = 0;
    EXPECT_TRUE(single().contains(QStringLiteral(" -of avi  -sid 3 -srate")));
    item.SubtitleTrackIndex = -1;
    EXPECT_TRUE(single().contains(QStringLiteral(" -of avi  -nosub  -srate")));
    // Subtitles off.
    settings.EnableSubtitles = false;
    item.SubtitleTrackIndex = 0;
    EXPECT_TRUE(single().contains(QStringLiteral(" -of avi  -nosub  -srate")));
}

TEST_F(MencoderBuilderTest, SubtitleFileWithoutAFontFails) {
    program.SetFontList({});
    build();
    EXPECT_TRUE(FError.contains(QStringLiteral("font list is empty"))) << FError.toStdString();
    program.SetFontList({{path(QStringLiteral("Fonts/a.ttf")), QStringLiteral("A")}});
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
        item.FilePath = touch(QLatin1String(name));
        settings.NoAudioIdForMpeg = true;
        EXPECT_TRUE(single().startsWith(QStringLiteral("  -mc 0    -vid 0"))) << name;
        settings.NoAudioIdForMpeg = false;
        EXPECT_TRUE(single().startsWith(QStringLiteral("  -mc 0   -aid 1  -vid 0"))) << name;
    }
    item.FilePath = touch(QStringLiteral("Videos/clip.mkv"));
    settings.NoAudioIdForMpeg = true;
    item.AudioMencoderIDs = {0};
    EXPECT_TRUE(single().startsWith(QStringLiteral("  -mc 0   -aid 0  -vid 0")));
    item.AudioIndex = -1;
    EXPECT_TRUE(single().startsWith(QStringLiteral("  -mc 0    -vid 0")));
    item.MEncoderVideoID = -1;
    EXPECT_TRUE(single().startsWith(QStringLiteral("  -mc 0    -vf-add scale=640:480")));
}

TEST_F(MencoderBuilderTest, TrimmingStartsEveryLine) {
    program.DontTrim = false;
    item.StartPosition = 10;
    item.EndPosition = 70;
    settings.TwoPass = true;
    const TMencoderCommandLine lines = build();
    EXPECT_TRUE(lines.FirstPassCMD.startsWith(QStringLiteral(" -ss 10 -endpos 60 -mc 0   -vid 0")));
    EXPECT_TRUE(lines.SeconPassCMD.startsWith(QStringLiteral(" -ss 10 -endpos 60 -mc 0   -aid 1")));
    item.EndPosition = 10;
    EXPECT_TRUE(build().FirstPassCMD.startsWith(QStringLiteral("  -mc 0   -vid 0")));
}

TEST_F(MencoderBuilderTest, X264Options) {
    settings.VideoCodecIndex = vcH264;
    settings.VideoSizeIndex = 0;
    settings.EnableSubtitles = false;
    settings.X264Advanced = true;
    settings.X264UseCRF = true;
    settings.X264CRF = QStringLiteral("20");
    settings.X264ProfileIndex = 2;
    settings.X264PresetIndex = 7;
    EXPECT_TRUE(single().contains(QStringLiteral(
        " -ovc x264 -x264encopts crf=20:threads=4:profile=main:preset=slow -of avi ")));
    settings.X264TuneIndex = 8;
    settings.X264LevelIndex = 13;
    settings.CustomMEncoderVideoOn = true;
    settings.CustomMEncoderVideo = QStringLiteral("bframes=0");
    EXPECT_TRUE(single().contains(QStringLiteral(
        "crf=20:threads=4:bframes=0:profile=main:preset=slow:tune=zerolatency:level=41 -of avi ")));
    settings.X264Advanced = false;
    EXPECT_TRUE(
        single().contains(QStringLiteral("x264encopts bitrate=1024:threads=4:bframes=0 -of")));
    settings.TwoPass = true;
    const TMencoderCommandLine lines = build();
    EXPECT_TRUE(lines.FirstPassCMD.contains(
        QStringLiteral("bitrate=1024:threads=4:pass=1:turbo:bframes=0 -of")));
    EXPECT_TRUE(
        lines.SeconPassCMD.contains(QStringLiteral("bitrate=1024:threads=4:pass=2:bframes=0 -of")));
    // Matroska takes the stream headers out of band.
    settings.ContainerIndex = ctMKV;
    EXPECT_TRUE(build().SeconPassCMD.contains(
        QStringLiteral("threads=4:pass=2:bframes=0:global_header -of lavf")));
    settings.CustomMEncoderVideoOn = false;
    EXPECT_TRUE(
        build().SeconPassCMD.contains(QStringLiteral("threads=4:pass=2:global_header -of lavf")));
}

TEST_F(MencoderBuilderTest, PassOptionsAndTheFirstPass) {
    settings.TwoPass = true;
    settings.VideoCodecIndex = vcMpeg4;
    const TMencoderCommandLine lines = build();
    EXPECT_TRUE(lines.FirstPassCMD.contains(
        QStringLiteral("vbitrate=1024:threads=4:vpass=1:turbo: -of avi  -passlogfile")));
    EXPECT_TRUE(
        lines.FirstPassCMD.endsWith(withRoot(R"( -nosound -o /dev/null "{R}/Videos/clip.avi")")));
    EXPECT_FALSE(lines.FirstPassCMD.contains(QStringLiteral("-aid")));
    EXPECT_FALSE(lines.FirstPassCMD.contains(QStringLiteral("-sub")));
    EXPECT_FALSE(lines.FirstPassCMD.contains(QStringLiteral("-oac")));
    EXPECT_TRUE(
        lines.SeconPassCMD.contains(QStringLiteral("vbitrate=1024:threads=4:vpass=2: -of avi ")));
    for (const QString& line : {lines.FirstPassCMD, lines.SeconPassCMD})
        EXPECT_FALSE(line.contains(QStringLiteral("-priority")));
}

TEST_F(MencoderBuilderTest, WholeCommandArgumentsCloseEveryLine) {
    settings.CustomMEncoderCommand = QStringLiteral(" -noskip ");
    EXPECT_TRUE(single().endsWith(withRoot(R"( "{R}/Videos/clip.avi" -noskip)")));
    settings.TwoPass = true;
    const TMencoderCommandLine lines = build();
    EXPECT_TRUE(
        lines.FirstPassCMD.endsWith(withRoot(R"(/dev/null "{R}/Videos/clip.avi" -noskip)")));
    EXPECT_TRUE(lines.SeconPassCMD.endsWith(withRoot(R"( "{R}/Videos/clip.avi" -noskip)")));
}

TEST_F(MencoderBuilderTest, Mp4CreatesTheOutputFolder) {
    settings.ContainerIndex = ctMP4;
    program.NoFolderStructure = true;
    settings.OutputFolder = path(QStringLiteral("New/Deep"));
    single();
    EXPECT_EQ(FOutput, path(QStringLiteral("New/Deep/clip.avi")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("New/Deep"))).isDir());
}

TEST_F(MencoderBuilderTest, PathsALineCannotCarryAreRefused) {
    item.SubtitleFiles = {touch(QStringLiteral("Videos/a\"b.srt"))};
    const TMencoderCommandLine lines = build();
    EXPECT_TRUE(lines.SinglePassCMD.isEmpty());
    EXPECT_TRUE(FError.contains(QStringLiteral("a\"b.srt"))) << FError.toStdString();
}

} // namespace
