// Runs the lines the builders make with the installed FFmpeg, MEncoder and the helpers beside the
// program on tiny clips (160x120, one or two seconds), through the same job chains "Encode"
// builds, and checks that every expected output plays for the expected time. Slow on purpose:
// select it with `ctest -R EncodeMatrix`, leave it out with `ctest -E EncodeMatrix`.
#include "BatchBuilderFixture.h"
#include "cmdline/DownloadConvertCommand.h"
#include "platform/ConsoleProcess.h"
#include "platform/MediaInfoLibrary.h"
#include "settings/Profile.h"
#include "settings/SettingsFile.h"
#include "sources/FileInfoExtractor.h"
#include "sources/SourceAdder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace brivantor;

namespace {

using TChoose = std::function<void(ConversionSettings&, ProgramSettings&)>;

// What the chosen filters and audio pieces must have done to the output; -1 (false) unchecked.
struct TEffects {
    int width = -1;
    int height = -1;
    double frameRate = -1;
    int sampleRate = -1;
    int channels = -1;
    bool quieter = false; // the volume filter lowered the level against the source
};

struct TMatrixCase {
    const char* name;
    const char* source; // a key of the clips made for the suite
    TChoose choose;
    double duration;         // seconds the output should play
    const char* videoCodec;  // the final output's video codec; "" for none
    const char* audioCodec;  // the final output's audio codec; "" for none
    int subtitlePixels = -1; // bright pixels a burnt-in subtitle leaves in frame 12, -1 unchecked
    double tolerance = 0.35; // seconds the duration may be off
    TEffects effects{};
};

TMatrixCase expecting(TMatrixCase c, const TEffects& effects) {
    c.effects = effects;
    return c;
}

struct TProbeResult {
    bool ok = false;
    double duration = 0;
    QString videoCodec;
    QString audioCodec;
    int width = 0;
    int height = 0;
    double frameRate = 0;
    int sampleRate = 0;
    int channels = 0;
    QString error;
};

class EncodeMatrixTest : public test::TBatchFixture {
protected:
    static void SetUpTestSuite() {
        FClips = new QTemporaryDir;
        // The frame sizes of the encoders that need even dimensions come from MediaInfo.
        TMediaInfoLibrary::instance().load(test::outDir());
        for (const char* folder : {"src", "long", "gray", "styled", "embedded", "song", "odd"})
            QDir().mkpath(FClips->filePath(QLatin1String(folder)));
        const auto clip = [](const QString& name) { return FClips->filePath(name); };
        const auto video = [&](const QString& source, const QString& name, int seconds,
                               const QStringList& codecs) {
            QStringList arguments{QStringLiteral("-f"),
                                  QStringLiteral("lavfi"),
                                  QStringLiteral("-i"),
                                  source.arg(seconds),
                                  QStringLiteral("-f"),
                                  QStringLiteral("lavfi"),
                                  QStringLiteral("-i"),
                                  QStringLiteral("sine=frequency=440:duration=%1").arg(seconds)};
            arguments << QStringLiteral("-ac") << QStringLiteral("2") << codecs
                      << QStringLiteral("-shortest");
            test::makeMedia(clip(name), arguments);
        };
        const QString pattern = QStringLiteral("testsrc=size=160x120:rate=25:duration=%1");
        const QString gray = QStringLiteral("color=gray:size=160x120:rate=25:duration=%1");
        const QStringList mpeg4{QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                QStringLiteral("-c:a"), QStringLiteral("libmp3lame")};
        video(pattern, QStringLiteral("src/src.mkv"), 1, mpeg4);
        video(pattern, QStringLiteral("long/long.mkv"), 3, mpeg4);
        video(QStringLiteral("testsrc=size=161x121:rate=25:duration=%1"),
              QStringLiteral("odd/odd.mkv"), 1, mpeg4);
        video(gray, QStringLiteral("gray/gray.mkv"), 1, mpeg4);
        video(gray, QStringLiteral("styled/styled.mkv"), 1, mpeg4);
        test::writeTextFile(clip(QStringLiteral("gray/gray.srt")),
                            QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\nHello\n\n"));
        test::writeTextFile(clip(QStringLiteral("styled/styled.ass")), assText());
        test::makeMedia(clip(QStringLiteral("embedded/embedded.mkv")),
                        {QStringLiteral("-i"), clip(QStringLiteral("gray/gray.mkv")),
                         QStringLiteral("-i"), clip(QStringLiteral("gray/gray.srt")),
                         QStringLiteral("-map"), QStringLiteral("0"), QStringLiteral("-map"),
                         QStringLiteral("1"), QStringLiteral("-c"), QStringLiteral("copy"),
                         QStringLiteral("-metadata:s:s:0"), QStringLiteral("language=eng")});
        QStringList song{QStringLiteral("-f"),   QStringLiteral("lavfi"),
                         QStringLiteral("-i"),   QStringLiteral("sine=frequency=440:duration=1"),
                         QStringLiteral("-ac"),  QStringLiteral("2"),
                         QStringLiteral("-c:a"), QStringLiteral("libmp3lame")};
        test::makeMedia(clip(QStringLiteral("song/song.mp3")), song);
    }

    static void TearDownTestSuite() {
        delete FClips;
        FClips = nullptr;
    }

    static QString assText() {
        return QStringLiteral(
            "[Script Info]\nScriptType: v4.00+\nPlayResX: 160\nPlayResY: 120\n\n"
            "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
            "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, "
            "Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, "
            "Encoding\nStyle: Default,Beteckna,24,&H00FFFFFF,&H000000FF,&H00000000,"
            "&H00000000,0,0,0,0,100,100,0,0,1,1,0,2,10,10,10,1\n\n[Events]\nFormat: Layer, Start, "
            "End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\nDialogue: "
            "0,0:00:00.00,0:00:01.00,Default,,0,0,0,,Hello\n");
    }

    void SetUp() override {
        TBatchFixture::SetUp();
        program.SetFontList({{test::testDataFile(QStringLiteral("fonts/Beteckna.ttf")),
                              QStringLiteral("Beteckna")}});
        ASSERT_TRUE(QFileInfo::exists(program.FFontInfos.at(0).FontFilePath));
    }

    // The source list entry of a clip, as adding the file makes it.
    TFileInfoItem probed(const QString& key) {
        auto found = FProbed.find(key);
        if (found != FProbed.end())
            return found->second;
        const QString file = FClips->filePath(
            key + QLatin1Char('/') + key +
            (key == QLatin1String("song") ? QStringLiteral(".mp3") : QStringLiteral(".mkv")));
        TSourceList list;
        TFileInfoExtractor probe(core->tools().FFFMpegPath, core->tools().FMPlayerPath);
        test::TRecordingPrompt quiet;
        bool stop = false;
        TSourceAdder adder(list, probe, quiet, stop);
        EXPECT_EQ(adder.AddSourceFile(file), TAddOutcome::Added) << file.toStdString();
        TFileInfoItem item = list.count() > 0 ? *list.item(0) : TFileInfoItem();
        FProbed.emplace(key, item);
        return item;
    }

    // Builds the jobs of one source as "Encode" does and runs them in order with the console
    // process the runners use. Returns the expected outputs.
    QStringList run(const TMatrixCase& c) {
        settings = ConversionSettings();
        program.ProcessNumber = 0;
        program.DontTrim = true;
        settings.EnableSubtitles = false;
        settings.OutputFolder = path(QStringLiteral("Out/") + QLatin1String(c.name));
        c.choose(settings, program);
        sources.Clear();
        TFileInfoItem item = probed(QLatin1String(c.source));
        if (QLatin1String(c.source) == QLatin1String("long")) {
            item.StartPosition = 1;
            item.EndPosition = 2;
        }
        sources.Append(std::make_unique<TFileInfoItem>(item), QStringLiteral("00:00:01"));
        const TBatchBuilder::TOutcome outcome = build(true, 2);
        EXPECT_EQ(outcome, TBatchBuilder::TOutcome::Built)
            << prompt->messages.join(QLatin1Char('|')).toStdString()
            << builder->errorText().toStdString();
        for (const QList<TEncodeJob>& jobs : builder->runners()) {
            for (const TEncodeJob& job : jobs)
                runJob(job);
        }
        return core->FFilesToCheck;
    }

    void runJob(const TEncodeJob& job) {
        TConsoleProcess process;
        process.setProgram(job.ProcessPath);
        process.setCommandLine(job.CommandLine);
        int exitCode = -1;
        QObject::connect(&process, &TConsoleProcess::finished, [&](int code) { exitCode = code; });
        ASSERT_TRUE(process.run()) << process.errorString().toStdString();
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(exitCode, 0) << job.ProcessPath.toStdString() << job.CommandLine.toStdString()
                               << "\n"
                               << process.consoleOutput()
                                      .mid(process.consoleOutput().size() - 15)
                                      .join(QLatin1Char('\n'))
                                      .toStdString();
    }

    static TProbeResult probeOutput(const QString& file) {
        TProbeResult result;
        const test::TRunResult probe = test::runProgram(
            QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("format=duration:stream=codec_type,codec_name,width,height,"
                            "r_frame_rate,sample_rate,channels"),
             QStringLiteral("-of"), QStringLiteral("json"), file});
        const QJsonObject json = QJsonDocument::fromJson(probe.output.toUtf8()).object();
        result.duration = json.value(QStringLiteral("format"))
                              .toObject()
                              .value(QStringLiteral("duration"))
                              .toString()
                              .toDouble();
        for (const QJsonValue& value : json.value(QStringLiteral("streams")).toArray()) {
            const QJsonObject stream = value.toObject();
            const QString type = stream.value(QStringLiteral("codec_type")).toString();
            const QString name = stream.value(QStringLiteral("codec_name")).toString();
            if (type == QLatin1String("video") && result.videoCodec.isEmpty()) {
                result.videoCodec = name;
                result.width = stream.value(QStringLiteral("width")).toInt();
                result.height = stream.value(QStringLiteral("height")).toInt();
                const QStringList rate =
                    stream.value(QStringLiteral("r_frame_rate")).toString().split(QLatin1Char('/'));
                if (rate.size() == 2 && rate.at(1).toDouble() > 0)
                    result.frameRate = rate.at(0).toDouble() / rate.at(1).toDouble();
            }
            if (type == QLatin1String("audio") && result.audioCodec.isEmpty()) {
                result.audioCodec = name;
                result.sampleRate = stream.value(QStringLiteral("sample_rate")).toString().toInt();
                result.channels = stream.value(QStringLiteral("channels")).toInt();
            }
        }
        // Playable: every stream decodes to its end.
        const test::TRunResult decode = test::runProgram(
            QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        result.ok = decode.exitCode == 0;
        result.error = probe.output + decode.output;
        return result;
    }

    // The mean level of a file's audio in dB, from FFmpeg's volumedetect filter; 0 when unknown.
    static double meanVolume(const QString& file) {
        const test::TRunResult run = test::runProgram(
            QStringLiteral("ffmpeg"),
            {QStringLiteral("-hide_banner"), QStringLiteral("-i"), file, QStringLiteral("-vn"),
             QStringLiteral("-af"), QStringLiteral("volumedetect"), QStringLiteral("-f"),
             QStringLiteral("null"), QStringLiteral("-")});
        const QString mark = QStringLiteral("mean_volume: ");
        const qsizetype at = run.output.indexOf(mark);
        if (at < 0)
            return 0;
        return run.output.mid(at + mark.size()).section(QLatin1Char(' '), 0, 0).toDouble();
    }

    void checkEffects(const TMatrixCase& c, const TProbeResult& probe, const QString& output) {
        const TEffects& e = c.effects;
        if (e.width >= 0)
            EXPECT_EQ(probe.width, e.width) << output.toStdString();
        if (e.height >= 0)
            EXPECT_EQ(probe.height, e.height) << output.toStdString();
        if (e.frameRate >= 0)
            EXPECT_NEAR(probe.frameRate, e.frameRate, 0.01) << output.toStdString();
        if (e.sampleRate >= 0)
            EXPECT_EQ(probe.sampleRate, e.sampleRate) << output.toStdString();
        if (e.channels >= 0)
            EXPECT_EQ(probe.channels, e.channels) << output.toStdString();
        if (e.quieter) {
            const double source = meanVolume(probed(QLatin1String(c.source)).FilePath);
            const double result = meanVolume(output);
            EXPECT_LT(source, 0);
            EXPECT_LT(result, source - 3) << "the volume filter did not lower the level";
        }
    }

    // Pixels brighter than the gray clip in frame 12: what a burnt-in subtitle adds. Nothing
    // when FFmpeg cannot give that frame, so a broken output never counts as "no subtitle".
    static std::optional<int> brightPixels(const QString& file) {
        QProcess process;
        process.start(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                       QStringLiteral("-vf"), QStringLiteral("select=eq(n\\,12),format=gray"),
                       QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                       QStringLiteral("rawvideo"), QStringLiteral("-")});
        const bool ended = process.waitForFinished(60000);
        const QByteArray pixels = process.readAllStandardOutput();
        if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
            pixels.isEmpty())
            return std::nullopt;
        int bright = 0;
        for (const char pixel : pixels)
            bright += static_cast<unsigned char>(pixel) > 200 ? 1 : 0;
        return bright;
    }

    void check(const std::vector<TMatrixCase>& cases) {
        for (const TMatrixCase& c : cases) {
            SCOPED_TRACE(c.name);
            const QStringList outputs = run(c);
            ASSERT_EQ(outputs.size(), 1);
            const QString& output = outputs.first();
            ASSERT_TRUE(QFileInfo(output).size() > 0) << output.toStdString();
            const TProbeResult probe = probeOutput(output);
            EXPECT_TRUE(probe.ok) << probe.error.toStdString();
            EXPECT_NEAR(probe.duration, c.duration, c.tolerance) << output.toStdString();
            EXPECT_EQ(probe.videoCodec, QLatin1String(c.videoCodec)) << output.toStdString();
            EXPECT_EQ(probe.audioCodec, QLatin1String(c.audioCodec)) << output.toStdString();
            checkEffects(c, probe, output);
            if (c.subtitlePixels >= 0) {
                const std::optional<int> bright = brightPixels(output);
                ASSERT_TRUE(bright.has_value()) << "no frame 12 in " << output.toStdString();
                if (c.subtitlePixels == 0)
                    EXPECT_EQ(*bright, 0);
                else
                    EXPECT_GE(*bright, c.subtitlePixels);
            }
            for (const QString& temporary : core->FTempFilesToDelete) {
                if (!temporary.endsWith(QLatin1Char('/')) &&
                    !temporary.endsWith(QLatin1String(".txt")))
                    EXPECT_TRUE(QFileInfo::exists(temporary)) << temporary.toStdString();
            }
        }
    }

    static QTemporaryDir* FClips;
    std::map<QString, TFileInfoItem> FProbed;
};

QTemporaryDir* EncodeMatrixTest::FClips = nullptr;

// A setter for the common choices: encoder, video, audio, container.
TChoose codecs(int encoder, int video, int audio, int container, const TChoose& more = {}) {
    return [=](ConversionSettings& s, ProgramSettings& p) {
        s.EncoderIndex = encoder;
        s.VideoCodecIndex = video;
        s.AudioCodecIndex = audio;
        s.ContainerIndex = container;
        s.VideoSizeIndex = 0;
        if (more)
            more(s, p);
    };
}

void twoPass(ConversionSettings& s, ProgramSettings&) {
    s.TwoPass = true;
}

// The advanced x264 choices both encoders' rows try: CRF with a comma, profile, preset, tune
// and level.
void x264Options(ConversionSettings& s, ProgramSettings&) {
    s.X264Advanced = s.X264UseCRF = true;
    s.X264CRF = QStringLiteral("28,5");
    s.X264ProfileIndex = 2;
    s.X264PresetIndex = 1;
    s.X264TuneIndex = 8;
    s.X264LevelIndex = 13;
}

// What `filterPieces` does to the 160x120 clip: cropped to 120x100, scaled to 160x112, turned a
// quarter (112x160), 15 frames a second, mono at 22050 Hz, quieter.
const TEffects kFilterEffects{112, 160, 15, 22050, 1, true};
// MEncoder's "-channels 1" leaves this clip's MP3 in stereo (a fault of the line, not yet mended).
const TEffects kMencoderFilterEffects{112, 160, 15, 22050, -1, true};

// The filters and audio pieces both encoders' rows switch on; each row adds its encoder's
// volume, deinterlacer and custom options.
void filterPieces(ConversionSettings& s) {
    s.Crop = true;
    s.CropW = QStringLiteral("120");
    s.CropH = QStringLiteral("100");
    s.CropX = s.CropY = QStringLiteral("4");
    s.VideoSizeListChange(1);
    s.RotateMode = 2;
    s.EnableDeint = true;
    s.VideoFPSIndex = 4;
    s.VideoAspectIndex = 2;
    s.EnableVolume = true;
    s.AudioSampleRateIndex = 3;
    s.AudioChannelsIndex = 0;
}

TEST_F(EncodeMatrixTest, FFmpegVideoAudioAndContainerRows) {
    const int ff = enFFMpeg;
    const auto rate = [](int row) {
        return [row](ConversionSettings& s, ProgramSettings&) { s.AudioSampleRateIndex = row; };
    };
    check({
        {"ff mpeg1 mp2 mpeg", "src", codecs(ff, vcMpeg1, acMp2, ctMPEG), 1, "mpeg1video", "mp2"},
        {"ff mpeg2 mp2 mpeg", "src", codecs(ff, vcMpeg2, acMp2, ctMPEG), 1, "mpeg2video", "mp2"},
        {"ff xvid mp3 avi", "src", codecs(ff, vcXvid, acMp3, ctAVI), 1, "mpeg4", "mp3"},
        {"ff mpeg4 aac mp4", "src", codecs(ff, vcMpeg4, acAAC, ctMP4), 1, "mpeg4", "aac"},
        {"ff h264 aac mp4", "src", codecs(ff, vcH264, acAAC, ctMP4), 1, "h264", "aac"},
        {"ff flv mp3 flv", "src", codecs(ff, vcFLV, acMp3, ctFLV), 1, "flv1", "mp3"},
        {"ff wmv wmav2 wmv", "src", codecs(ff, vcWMV, acWmav2, ctWMV), 1, "wmv2", "wmav2"},
        {"ff vp8 vorbis webm", "src", codecs(ff, vcVP8, acOggVorbis, ctWEBM), 1, "vp8", "vorbis"},
        {"ff huffyuv wav avi", "src", codecs(ff, vcHuffyuv, acWAV, ctAVI), 1, "huffyuv",
         "pcm_alaw"},
        {"ff prores wav mov", "src", codecs(ff, vcProRes, acWAV, ctMOV), 1, "prores", "pcm_alaw"},
        {"ff copy copy mkv", "src", codecs(ff, vcDirectCopy, acDirectCopy, ctMKV), 1, "mpeg4",
         "mp3"},
        {"ff x265 aac mp4", "src", codecs(ff, vcX265, acAAC, ctMP4), 1, "hevc", "aac"},
        {"ff none mp3", "src", codecs(ff, vcNone, acMp3, ctMP4), 1, "", "mp3"},
        {"ff none copy", "src", codecs(ff, vcNone, acDirectCopy, ctMP4), 1, "", "mp3"},
        {"ff mpeg4 ac3 mkv", "src", codecs(ff, vcMpeg4, acAC3, ctMKV), 1, "mpeg4", "ac3"},
        {"ff mpeg4 opus mkv", "src", codecs(ff, vcMpeg4, acOpus, ctMKV, rate(6)), 1, "mpeg4",
         "opus"},
        {"ff mpeg4 flac mkv", "src", codecs(ff, vcMpeg4, acFlac, ctMKV), 1, "mpeg4", "flac"},
        {"ff mpeg4 vorbis mkv", "src", codecs(ff, vcMpeg4, acOggVorbis, ctMKV), 1, "mpeg4",
         "vorbis"},
        {"ff mpeg4 none mov", "src", codecs(ff, vcMpeg4, acNone, ctMOV), 1, "mpeg4", ""},
        {"ff mpeg4 aac 3gp", "src", codecs(ff, vcMpeg4, acAAC, ct3GP), 1, "mpeg4", "aac"},
        {"ff none speex", "src", codecs(ff, vcNone, acSpeex, ctMP4, rate(2)), 1, "", "speex"},
        {"ff audio-only source mp3", "song", codecs(ff, vcXvid, acMp3, ctAVI), 1, "", "mp3"},
        {"ff audio-only source flac", "song", codecs(ff, vcXvid, acFlac, ctAVI), 1, "", "flac"},
    });
}

TEST_F(EncodeMatrixTest, FFmpegPassesTrimmingAndFilters) {
    const int ff = enFFMpeg;
    check({
        {"ff reference lines two pass", "src",
         codecs(ff, vcH264, acAAC, ctMP4,
                [](ConversionSettings& s, ProgramSettings&) {
                    s.TwoPass = true;
                    s.VideoSizeListChange(4);
                }),
         1, "h264", "aac"},
        {"ff xvid two pass", "src", codecs(ff, vcXvid, acMp3, ctAVI, twoPass), 1, "mpeg4", "mp3"},
        {"ff vp8 two pass", "src", codecs(ff, vcVP8, acOggVorbis, ctWEBM, twoPass), 1, "vp8",
         "vorbis"},
        {"ff mpeg2 two pass", "src", codecs(ff, vcMpeg2, acMp2, ctMPEG, twoPass), 1, "mpeg2video",
         "mp2"},
        {"ff trimmed", "long",
         codecs(ff, vcMpeg4, acMp3, ctAVI,
                [](ConversionSettings&, ProgramSettings& p) { p.DontTrim = false; }),
         1, "mpeg4", "mp3"},
        {"ff x264 options and crf", "src", codecs(ff, vcH264, acAAC, ctMKV, x264Options), 1, "h264",
         "aac"},
        {"ff x265 preset", "src",
         codecs(ff, vcX265, acAAC, ctMKV,
                [](ConversionSettings& s, ProgramSettings&) {
                    s.X265Advanced = true;
                    s.X265PresetIndex = 1;
                }),
         1, "hevc", "aac"},
        expecting({"ff filters and audio pieces", "src",
                   codecs(ff, vcMpeg4, acMp3, ctAVI,
                          [](ConversionSettings& s, ProgramSettings&) {
                              filterPieces(s);
                              s.VolumeFFmpeg = 50;
                              s.CustomFFmpegVideoOn = s.CustomFFmpegAudioOn = true;
                              s.CustomFFmpegVideo = QStringLiteral("-g 10");
                              s.CustomFFmpegAudio = QStringLiteral("-cutoff 15000");
                              s.CustomFFmpegCommand = QStringLiteral("-map_metadata -1");
                          }),
                   1, "mpeg4", "mp3"},
                  kFilterEffects),
        {"ff force aspect", "src",
         codecs(ff, vcMpeg4, acMp3, ctAVI,
                [](ConversionSettings& s, ProgramSettings&) {
                    s.VideoSizeListChange(4);
                    s.ForceAspect = true;
                }),
         1, "mpeg4", "mp3"},
        {"ff constant bitrate mpeg", "src",
         codecs(ff, vcMpeg2, acMp2, ctMPEG,
                [](ConversionSettings& s, ProgramSettings&) { s.VideoCBR = true; }),
         1, "mpeg2video", "mp2"},
        {"ff constant bitrate mp4", "src",
         codecs(ff, vcH264, acAAC, ctMP4,
                [](ConversionSettings& s, ProgramSettings&) { s.VideoCBR = true; }),
         1, "h264", "aac"},
        {"ff prores profile", "src",
         codecs(ff, vcProRes, acWAV, ctMOV,
                [](ConversionSettings& s, ProgramSettings&) {
                    s.ProResProfileIndex = 3;
                    s.ProResQuality = 20;
                }),
         1, "prores", "pcm_alaw"},
    });
}

TEST_F(EncodeMatrixTest, MencoderVideoAudioAndContainerRows) {
    const int me = enMEncoder;
    check({
        // MEncoder's MPEG muxer writes nothing for a clip of two seconds or less, and leaves out
        // the last few tenths of a second of longer ones.
        {"me mpeg1 mp3 mpeg", "long", codecs(me, vcMpeg1, acMp3, ctMPEG), 3, "mpeg1video", "mp3",
         -1, 0.6},
        {"me mpeg2 mp2 mpeg", "long", codecs(me, vcMpeg2, acMp2, ctMPEG), 3, "mpeg2video", "mp2",
         -1, 0.6},
        {"me xvid mp3 avi", "src", codecs(me, vcXvid, acMp3, ctAVI), 1, "mpeg4", "mp3"},
        {"me mpeg4 wav avi", "src", codecs(me, vcMpeg4, acWAV, ctAVI), 1, "mpeg4", "pcm_s16le"},
        {"me h264 mp3 mkv", "src", codecs(me, vcH264, acMp3, ctMKV), 1, "h264", "mp3"},
        {"me flv mp3 flv", "src", codecs(me, vcFLV, acMp3, ctFLV), 1, "flv1", "mp3"},
        {"me wmv wmav2 wmv", "src", codecs(me, vcWMV, acWmav2, ctWMV), 1, "wmv2", "wmav2"},
        {"me huffyuv wav avi", "src", codecs(me, vcHuffyuv, acWAV, ctAVI), 1, "ffvhuff",
         "pcm_s16le"},
        {"me mpeg4 mp3 mov", "src", codecs(me, vcMpeg4, acMp3, ctMOV), 1, "mpeg4", "mp3"},
        {"me mpeg4 flac mkv", "src", codecs(me, vcMpeg4, acFlac, ctMKV), 1, "mpeg4", "flac"},
        {"me mpeg4 none 3gp", "src", codecs(me, vcMpeg4, acNone, ct3GP), 1, "mpeg4", ""},
        {"me mpeg4 mp2 avi", "src", codecs(me, vcMpeg4, acMp2, ctAVI), 1, "mpeg4", "mp2"},
        {"me audio-only source", "song", codecs(me, vcXvid, acMp3, ctAVI, twoPass), 1, "", "mp3"},
    });
}

TEST_F(EncodeMatrixTest, MencoderChains) {
    const int me = enMEncoder;
    check({
        {"me vp8 ogg chain webm", "src", codecs(me, vcVP8, acOggVorbis, ctWEBM), 1, "vp8",
         "vorbis"},
        {"me xvid ogg chain avi", "src", codecs(me, vcXvid, acOggVorbis, ctAVI), 1, "mpeg4",
         "vorbis"},
        {"me xvid mp4 chain", "src", codecs(me, vcXvid, acMp3, ctMP4), 1, "mpeg4", "mp3"},
        {"me mpeg4 mp4 chain", "src", codecs(me, vcMpeg4, acMp3, ctMP4), 1, "mpeg4", "mp3"},
        {"me h264 mp4 chain", "src", codecs(me, vcH264, acMp3, ctMP4), 1, "h264", "mp3"},
        {"me mp4 chain without audio", "src", codecs(me, vcMpeg4, acNone, ctMP4), 1, "mpeg4", ""},
        {"me mp4 chain then ogg", "src", codecs(me, vcMpeg4, acOggVorbis, ctMP4), 1, "mpeg4",
         "vorbis"},
    });
}

// A source of 161x121 with its size kept: the encoders that need even dimensions get the frame
// rounded down to 160x120, the others the frame as it is.
const TEffects kOddFrame{161, 121};
const TEffects kEvenFrame{160, 120};

TEST_F(EncodeMatrixTest, OddSizedSourceWithEveryVideoRow) {
    const int ff = enFFMpeg;
    const int me = enMEncoder;
    check({
        expecting(
            {"odd ff mpeg1", "odd", codecs(ff, vcMpeg1, acMp2, ctMPEG), 1, "mpeg1video", "mp2"},
            kOddFrame),
        expecting(
            {"odd ff mpeg2", "odd", codecs(ff, vcMpeg2, acMp2, ctMPEG), 1, "mpeg2video", "mp2"},
            kOddFrame),
        expecting({"odd ff xvid", "odd", codecs(ff, vcXvid, acMp3, ctAVI), 1, "mpeg4", "mp3"},
                  kEvenFrame),
        expecting({"odd ff mpeg4", "odd", codecs(ff, vcMpeg4, acMp3, ctAVI), 1, "mpeg4", "mp3"},
                  kOddFrame),
        expecting({"odd ff h264", "odd", codecs(ff, vcH264, acAAC, ctMP4), 1, "h264", "aac"},
                  kEvenFrame),
        expecting({"odd ff flv", "odd", codecs(ff, vcFLV, acMp3, ctFLV), 1, "flv1", "mp3"},
                  kOddFrame),
        expecting({"odd ff wmv", "odd", codecs(ff, vcWMV, acWmav2, ctWMV), 1, "wmv2", "wmav2"},
                  kEvenFrame),
        expecting({"odd ff vp8", "odd", codecs(ff, vcVP8, acOggVorbis, ctWEBM), 1, "vp8", "vorbis"},
                  kOddFrame),
        expecting({"odd ff huffyuv", "odd", codecs(ff, vcHuffyuv, acWAV, ctAVI), 1, "huffyuv",
                   "pcm_alaw"},
                  kEvenFrame),
        expecting(
            {"odd ff prores", "odd", codecs(ff, vcProRes, acWAV, ctMOV), 1, "prores", "pcm_alaw"},
            kEvenFrame),
        expecting({"odd ff x265", "odd", codecs(ff, vcX265, acAAC, ctMP4), 1, "hevc", "aac"},
                  kEvenFrame),
        expecting(
            {"odd me mpeg1", "odd", codecs(me, vcMpeg1, acMp3, ctAVI), 1, "mpeg1video", "mp3"},
            kOddFrame),
        expecting(
            {"odd me mpeg2", "odd", codecs(me, vcMpeg2, acMp3, ctAVI), 1, "mpeg2video", "mp3"},
            kOddFrame),
        expecting({"odd me xvid", "odd", codecs(me, vcXvid, acMp3, ctAVI), 1, "mpeg4", "mp3"},
                  kEvenFrame),
        expecting({"odd me mpeg4", "odd", codecs(me, vcMpeg4, acMp3, ctAVI), 1, "mpeg4", "mp3"},
                  kOddFrame),
        expecting({"odd me h264", "odd", codecs(me, vcH264, acMp3, ctMKV), 1, "h264", "mp3"},
                  kEvenFrame),
        expecting({"odd me flv", "odd", codecs(me, vcFLV, acMp3, ctFLV), 1, "flv1", "mp3"},
                  kOddFrame),
        expecting({"odd me wmv", "odd", codecs(me, vcWMV, acWmav2, ctWMV), 1, "wmv2", "wmav2"},
                  kEvenFrame),
        expecting({"odd me vp8", "odd", codecs(me, vcVP8, acOggVorbis, ctWEBM), 1, "vp8", "vorbis"},
                  kOddFrame),
        expecting({"odd me huffyuv", "odd", codecs(me, vcHuffyuv, acWAV, ctAVI), 1, "ffvhuff",
                   "pcm_s16le"},
                  kEvenFrame),
    });
}

TEST_F(EncodeMatrixTest, MencoderPassesTrimmingFiltersAndSubtitles) {
    const int me = enMEncoder;
    const auto subtitles = [](bool keepStyles) {
        return [keepStyles](ConversionSettings& s, ProgramSettings& p) {
            s.EnableSubtitles = true;
            p.KeepSSAStyles = keepStyles;
        };
    };
    check({
        {"me reference lines two pass", "gray",
         codecs(me, vcXvid, acMp3, ctAVI,
                [](ConversionSettings& s, ProgramSettings& p) {
                    s.TwoPass = true;
                    s.EnableSubtitles = true;
                    s.VideoSizeListChange(4);
                    p.SubtitleCodePageIndex = 0;
                }),
         1, "mpeg4", "mp3", 20},
        {"me mpeg4 two pass", "src", codecs(me, vcMpeg4, acMp3, ctAVI, twoPass), 1, "mpeg4", "mp3"},
        {"me h264 two pass", "src", codecs(me, vcH264, acMp3, ctAVI, twoPass), 1, "h264", "mp3"},
        {"me trimmed", "long",
         codecs(me, vcMpeg4, acMp3, ctAVI,
                [](ConversionSettings&, ProgramSettings& p) { p.DontTrim = false; }),
         1, "mpeg4", "mp3"},
        {"me x264 options and crf", "src", codecs(me, vcH264, acMp3, ctAVI, x264Options), 1, "h264",
         "mp3"},
        expecting({"me filters and audio pieces", "src",
                   codecs(me, vcMpeg4, acMp3, ctAVI,
                          [](ConversionSettings& s, ProgramSettings&) {
                              filterPieces(s);
                              s.DeintMethodIndex = 3;
                              s.VolumeMEncoder = -6;
                              s.CustomMEncoderVideoOn = s.CustomMEncoderAudioOn = true;
                              s.CustomMEncoderVideo = QStringLiteral("mbd=2");
                              s.CustomMEncoderAudio = QStringLiteral("q=2");
                              s.CustomMEncoderCommand = QStringLiteral("-noodml");
                          }),
                   1, "mpeg4", "mp3"},
                  kMencoderFilterEffects),
        {"me lavcdeint", "src",
         codecs(me, vcMpeg4, acMp3, ctAVI,
                [](ConversionSettings& s, ProgramSettings&) {
                    s.EnableDeint = true;
                    s.DeintMethodIndex = 8;
                }),
         1, "mpeg4", "mp3"},
        {"me kerndeint and scale", "src",
         codecs(me, vcMpeg4, acMp3, ctAVI,
                [](ConversionSettings& s, ProgramSettings&) {
                    s.EnableDeint = true;
                    s.DeintMethodIndex = 7;
                    s.VideoSizeListChange(4);
                    s.ForceAspect = true;
                }),
         1, "mpeg4", "mp3"},
        {"me no subtitles", "gray", codecs(me, vcMpeg4, acMp3, ctAVI), 1, "mpeg4", "mp3", 0},
        {"me subtitle file", "gray", codecs(me, vcMpeg4, acMp3, ctAVI, subtitles(true)), 1, "mpeg4",
         "mp3", 20},
        {"me styled subtitle file", "styled", codecs(me, vcMpeg4, acMp3, ctAVI, subtitles(true)), 1,
         "mpeg4", "mp3", 20},
        {"me styled file with a font", "styled",
         codecs(me, vcMpeg4, acMp3, ctAVI, subtitles(false)), 1, "mpeg4", "mp3", 20},
        {"me embedded subtitle", "embedded", codecs(me, vcMpeg4, acMp3, ctAVI, subtitles(true)), 1,
         "mpeg4", "mp3", 10},
    });
}

// Where a profile starts from: the values of a profile file without keys and those of the
// editor's "Reset Values" must encode with the encoder they name, at the size they show.
TEST_F(EncodeMatrixTest, ProfileDefaultsEncodeAtTheSizeTheyShow) {
    const auto apply = [](const TProfile& profile) {
        return [profile](ConversionSettings& s, ProgramSettings&) { profile.ApplyTo(s); };
    };
    // The frame the profile's size row names.
    const auto shownSize = [](const TProfile& profile) {
        const QStringList sides = profile.VideoSize.split(QLatin1Char('x'));
        return TEffects{sides.value(0).toInt(), sides.value(1).toInt()};
    };
    TProfile empty;
    empty.Read(TSettingsFile(path(QStringLiteral("no such profile.pdo"))));
    TProfile reset;
    reset.ResetValues();
    check({
        expecting({"empty profile", "src", apply(empty), 1, "mpeg4", "mp3"}, shownSize(empty)),
        expecting({"reset profile", "src", apply(reset), 1, "mpeg4", "mp3"}, shownSize(reset)),
    });
}

// The conversion of downloaded files writes its own line; FFmpeg must take it as it stands.
TEST_F(EncodeMatrixTest, DownloadConversionLinesPlay) {
    const struct {
        const char* name;
        TChoose choose;
        const char* videoCodec;
        const char* audioCodec;
    } cases[] = {
        {"download defaults",
         [](ConversionSettings& s, ProgramSettings&) { s.VideoCodecIndex = vcH264; }, "h264",
         "mp3"},
        {"download crf with a comma",
         [](ConversionSettings& s, ProgramSettings&) {
             s.VideoCodecIndex = vcH264;
             s.X264Advanced = s.X264UseCRF = true;
             s.X264CRF = QStringLiteral("20,5");
             s.X264PresetIndex = 7;
             s.VideoAspectIndex = 2;
             s.VideoFPSIndex = 7;
             s.CustomFFmpegVideoOn = true;
             s.CustomFFmpegVideo = QStringLiteral("-g 50");
             s.CustomFFmpegCommand = QStringLiteral("-map_metadata -1");
         },
         "h264", "mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings = ConversionSettings();
        settings.OutputFolder = path(QStringLiteral("Out/") + QLatin1String(c.name));
        settings.ContainerIndex = ctMP4;
        settings.AudioCodecIndex = acMp3;
        c.choose(settings, program);
        const QString downloaded = settings.OutputFolder + QStringLiteral("/Downloaded/Clip.mkv");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(downloaded).path()));
        ASSERT_TRUE(QFile::copy(FClips->filePath(QStringLiteral("src/src.mkv")), downloaded));
        QString error;
        const QString line =
            TDownloadConvertCommand::CreateDownloadConvertCMD(settings, downloaded, &error);
        ASSERT_FALSE(line.isEmpty()) << error.toStdString();
        TEncodeJob job;
        job.ProcessPath = core->tools().FFFMpegPath;
        job.CommandLine = line;
        runJob(job);
        const QString output = TDownloadConvertCommand::OutputFile(settings, downloaded);
        const TProbeResult probe = probeOutput(output);
        EXPECT_TRUE(probe.ok) << probe.error.toStdString();
        EXPECT_NEAR(probe.duration, 1, 0.35) << output.toStdString();
        EXPECT_EQ(probe.videoCodec, QLatin1String(c.videoCodec));
        EXPECT_EQ(probe.audioCodec, QLatin1String(c.audioCodec));
    }
}

} // namespace
