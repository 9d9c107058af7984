// Runs the lines the builders make with the installed FFmpeg, MEncoder and the helpers beside the
// program on tiny clips (160x120, one or two seconds), through the same job chains "Encode"
// builds, and checks that every expected output plays for the expected time, with the codecs,
// frame, rates, channels and level the row chose. One test per row, so ctest spreads them and a
// failing row hides none of the others. Slow on purpose: select it with `ctest -R EncodeMatrix`,
// leave it out with `ctest -E EncodeMatrix`.
#include "BatchBuilderFixture.h"
#include "EncodeMatrixRows.h"
#include "cmdline/DownloadConvertCommand.h"
#include "platform/ConsoleProcess.h"
#include "platform/MediaInfoLibrary.h"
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

using test::TEffects;
using test::TMatrixCase;

// Holds what probeOutput reads: ffprobe's format duration and the first video and first audio
// stream, left at 0 or empty when the output lacks them, so an absent stream compares equal to a
// row's "". `ok` comes only from a full decode, and `error` joins both tools' output for the
// failure message.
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

// Fixture for both parameterized tests: the clips live in one static temporary folder per suite,
// while the probe cache and the fixture's settings, program, sources and builder belong to the
// fixture object, which gtest creates anew for each test.
class EncodeMatrixTest : public test::TBatchFixture {
protected:
    // gtest runs this before the first test of each suite using the fixture, so each INSTANTIATE
    // prefix gets its own clips; each clip sits in a folder named like its key because probed()
    // looks for key/key.mkv, or key/key.mp3 for "song".
    static void SetUpTestSuite() {
        FClips = new QTemporaryDir;
        // The frame sizes of the encoders that need even dimensions come from MediaInfo.
        TMediaInfoLibrary::instance().load(test::outDir());
        for (const char* folder : {"src", "long", "gray", "styled", "embedded", "song", "odd"})
            QDir().mkpath(FClips->filePath(QLatin1String(folder)));
        const auto clip = [](const QString& name) { return FClips->filePath(name); };
        // Makes a clip from two lavfi inputs: the picture source with %1 set to the seconds, e.g.
        // "testsrc=size=160x120:rate=25:duration=3" for long, and a 440 Hz sine of the same
        // length; the audio is made stereo, the given codecs apply, and -shortest ends at the
        // shorter input.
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
        // The clip behind the 161x121 and 160x120 expectations of OddSizedSourceRows.
        video(QStringLiteral("testsrc=size=161x121:rate=25:duration=%1"),
              QStringLiteral("odd/odd.mkv"), 1, mpeg4);
        video(gray, QStringLiteral("gray/gray.mkv"), 1, mpeg4);
        video(gray, QStringLiteral("styled/styled.mkv"), 1, mpeg4);
        // One cue from 0 to 1 second, so frame 12 (0.48 s at 25 frames a second) falls inside it.
        test::writeTextFile(clip(QStringLiteral("gray/gray.srt")),
                            QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\nHello\n\n"));
        test::writeTextFile(clip(QStringLiteral("styled/styled.ass")), assText());
        // Needs gray.mkv and gray.srt to exist already: both are copied into one Matroska file
        // with the text as a subtitle stream tagged English, from which the embedded row expects
        // at least 10 bright pixels.
        test::makeMedia(clip(QStringLiteral("embedded/embedded.mkv")),
                        {QStringLiteral("-i"), clip(QStringLiteral("gray/gray.mkv")),
                         QStringLiteral("-i"), clip(QStringLiteral("gray/gray.srt")),
                         QStringLiteral("-map"), QStringLiteral("0"), QStringLiteral("-map"),
                         QStringLiteral("1"), QStringLiteral("-c"), QStringLiteral("copy"),
                         QStringLiteral("-metadata:s:s:0"), QStringLiteral("language=eng")});
        // Audio only: the rows using "song" pick a video codec yet expect no video stream.
        QStringList song{QStringLiteral("-f"),   QStringLiteral("lavfi"),
                         QStringLiteral("-i"),   QStringLiteral("sine=frequency=440:duration=1"),
                         QStringLiteral("-ac"),  QStringLiteral("2"),
                         QStringLiteral("-c:a"), QStringLiteral("libmp3lame")};
        test::makeMedia(clip(QStringLiteral("song/song.mp3")), song);
    }

    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir removes the folder with its clips; the null leaves no
        // dangling pointer between suites.
        delete FClips;
        FClips = nullptr;
    }

    // Subtitle script for the styled clip, with a play resolution matching the 160x120 clips and a
    // default style naming the font family SetUp registers.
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
        // Registers the font file from the test data under its family name, the one the styled
        // script uses; the assertion stops the test here, before any encode, when that file is
        // missing.
        program.SetFontList({{test::testDataFile(QStringLiteral("fonts/Beteckna.ttf")),
                              QStringLiteral("Beteckna")}});
        ASSERT_TRUE(QFileInfo::exists(program.FFontInfos.at(0).FontFilePath));
    }

    // The source list entry of a clip, as adding the file makes it.
    TFileInfoItem probed(const QString& key) {
        // Each source is added once per test object; checkEffects calls this again for the
        // source's path and gets the cached entry instead of a second probe.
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
        // Adds the file as the source list does; on failure the EXPECT records it, and a default
        // item is cached and returned, so the test goes on and fails in the build or the checks.
        EXPECT_EQ(adder.AddSourceFile(file), TAddOutcome::Added) << file.toStdString();
        TFileInfoItem item = list.count() > 0 ? *list.item(0) : TFileInfoItem();
        FProbed.emplace(key, item);
        return item;
    }

    // Builds the jobs of one source as "Encode" does and runs them in order with the console
    // process the runners use. Returns the expected outputs.
    QStringList run(const TMatrixCase& c) {
        // Resets the settings and the program fields the rows rely on before the row's setter
        // runs, so setters state only what they change and can undo a default, as
        // trimmedAndCropped does with DontTrim.
        settings = ConversionSettings();
        program.ProcessNumber = 0;
        program.DontTrim = true;
        settings.EnableSubtitles = false;
        // Each row writes into a folder named by its unsanitized name.
        settings.OutputFolder = path(QStringLiteral("Out/") + QLatin1String(c.name));
        c.choose(settings, program);
        sources.Clear();
        // A copy, so the trim range set below stays out of the cached entry.
        TFileInfoItem item = probed(QLatin1String(c.source));
        // The range is always set for "long", but only rows that clear DontTrim use it; the others
        // encode all three seconds.
        if (QLatin1String(c.source) == QLatin1String("long")) {
            item.StartPosition = 1;
            item.EndPosition = 2;
        }
        sources.Append(std::make_unique<TFileInfoItem>(item), QStringLiteral("00:00:01"));
        const TBatchBuilder::TOutcome outcome = build(true, 2);
        // EXPECT rather than ASSERT, so a failed build still reports the prompt messages and the
        // builder's error and then runs whatever jobs exist.
        EXPECT_EQ(outcome, TBatchBuilder::TOutcome::Built)
            << prompt->messages.join(QLatin1Char('|')).toStdString()
            << builder->errorText().toStdString();
        // Each runner's jobs run in order, one runner after another, so a later job in a chain
        // finds the files an earlier one wrote.
        for (const QList<TEncodeJob>& jobs : builder->runners()) {
            for (const TEncodeJob& job : jobs)
                runJob(job);
        }
        // The files the builder lists as outputs to check; check() requires exactly one.
        return core->FFilesToCheck;
    }

    void runJob(const TEncodeJob& job) {
        TConsoleProcess process;
        process.setProgram(job.ProcessPath);
        process.setCommandLine(job.CommandLine);
        // Stays -1 unless the finished signal arrives, so a process that never reports an exit
        // fails the exit-code check.
        int exitCode = -1;
        QObject::connect(&process, &TConsoleProcess::finished, [&](int code) { exitCode = code; });
        // ASSERT here returns only from runJob; the caller goes on with the next job.
        ASSERT_TRUE(process.run()) << process.errorString().toStdString();
        ASSERT_TRUE(process.waitForFinished(120000));
        // On a nonzero exit, prints the program, its command line and the tail of its console
        // output.
        EXPECT_EQ(exitCode, 0) << job.ProcessPath.toStdString() << job.CommandLine.toStdString()
                               << "\n"
                               << process.consoleOutput()
                                      .mid(process.consoleOutput().size() - 15)
                                      .join(QLatin1Char('\n'))
                                      .toStdString();
    }

    // Reads the output with ffprobe as JSON, then decodes every stream to the null muxer, so `ok`
    // means the file plays to its end, not only that its header parses.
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
            // Only the first video and first audio stream are kept, since a row names one codec of
            // each.
            if (type == QLatin1String("video") && result.videoCodec.isEmpty()) {
                result.videoCodec = name;
                result.width = stream.value(QStringLiteral("width")).toInt();
                result.height = stream.value(QStringLiteral("height")).toInt();
                const QStringList rate =
                    stream.value(QStringLiteral("r_frame_rate")).toString().split(QLatin1Char('/'));
                // r_frame_rate is a fraction: "25/1" gives 25 and "30000/1001" about 29.97; a
                // missing or zero denominator leaves 0.
                if (rate.size() == 2 && rate.at(1).toDouble() > 0)
                    result.frameRate = rate.at(0).toDouble() / rate.at(1).toDouble();
            }
            if (type == QLatin1String("audio") && result.audioCodec.isEmpty()) {
                result.audioCodec = name;
                // In ffprobe's JSON sample_rate is a string while channels is a number.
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
        // volumedetect prints a line such as "mean_volume: -20.5 dB"; the text after the mark up
        // to the next space, -20.5, is the level.
        const QString mark = QStringLiteral("mean_volume: ");
        const qsizetype at = run.output.indexOf(mark);
        if (at < 0)
            return 0;
        return run.output.mid(at + mark.size()).section(QLatin1Char(' '), 0, 0).toDouble();
    }

    void checkEffects(const TMatrixCase& c, const TProbeResult& probe, const QString& output) {
        const TEffects& e = c.effects;
        // Each field is checked only when the row set it; the -1 defaults are skipped.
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
        // The source must measure below 0 dB, so a missing reading (0) fails, and the output more
        // than 3 dB lower: a source at -20 needs a result under -23.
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
        // Selects frame index 12 (the backslash keeps the comma inside eq() from splitting the
        // filter), converts it to one byte per pixel of gray and writes the raw bytes to standard
        // output: 19200 bytes for a 160x120 frame, 76800 for 320x240.
        process.start(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                       QStringLiteral("-vf"), QStringLiteral("select=eq(n\\,12),format=gray"),
                       QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                       QStringLiteral("rawvideo"), QStringLiteral("-")});
        const bool ended = process.waitForFinished(60000);
        const QByteArray pixels = process.readAllStandardOutput();
        // A timeout, crash, nonzero exit or empty output all give nullopt, which check() fails by
        // assertion.
        if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
            pixels.isEmpty())
            return std::nullopt;
        int bright = 0;
        // The cast keeps bytes from 128 to 255 from turning negative before the comparison with
        // 200.
        for (const char pixel : pixels)
            bright += static_cast<unsigned char>(pixel) > 200 ? 1 : 0;
        return bright;
    }

    void check(const TMatrixCase& c) {
        const QStringList outputs = run(c);
        ASSERT_EQ(outputs.size(), 1);
        const QString& output = outputs.first();
        ASSERT_TRUE(QFileInfo(output).size() > 0) << output.toStdString();
        const TProbeResult probe = probeOutput(output);
        EXPECT_TRUE(probe.ok) << probe.error.toStdString();
        // The duration must fall within the row's tolerance: 1 ± 0.35 s by default, 3 ± 0.6 s for
        // MEncoder's MPEG rows.
        EXPECT_NEAR(probe.duration, c.duration, c.tolerance) << output.toStdString();
        EXPECT_EQ(probe.videoCodec, QLatin1String(c.videoCodec)) << output.toStdString();
        EXPECT_EQ(probe.audioCodec, QLatin1String(c.audioCodec)) << output.toStdString();
        checkEffects(c, probe, output);
        if (c.subtitlePixels >= 0) {
            const std::optional<int> bright = brightPixels(output);
            ASSERT_TRUE(bright.has_value()) << "no frame 12 in " << output.toStdString();
            // 0 demands no bright pixel at all; any other value is a minimum.
            if (c.subtitlePixels == 0)
                EXPECT_EQ(*bright, 0);
            else
                EXPECT_GE(*bright, c.subtitlePixels);
        }
        // Each temporary the builder lists, other than folders (ending in '/') and .txt files,
        // must exist after the jobs ran, so the list names files the jobs really wrote.
        for (const QString& temporary : core->FTempFilesToDelete) {
            if (!temporary.endsWith(QLatin1Char('/')) && !temporary.endsWith(QLatin1String(".txt")))
                EXPECT_TRUE(QFileInfo::exists(temporary)) << temporary.toStdString();
        }
    }

    // Created in SetUpTestSuite, deleted in TearDownTestSuite, and shared by every test of the
    // suite.
    static QTemporaryDir* FClips;
    // Belongs to the fixture object, so the cache lasts for one test only.
    std::map<QString, TFileInfoItem> FProbed;
};

QTemporaryDir* EncodeMatrixTest::FClips = nullptr;

class EncodeMatrixRow : public EncodeMatrixTest,
                        public ::testing::WithParamInterface<TMatrixCase> {};

// One test per row, named like FFmpegCodecs/EncodeMatrixRow.EncodesAndPlays/ff_mpeg1_mp2_mpeg.
TEST_P(EncodeMatrixRow, EncodesAndPlays) {
    check(GetParam());
}

// Adapts gtest's TestParamInfo to test::rowName; the call is qualified because this function has
// the same name.
std::string rowName(const ::testing::TestParamInfo<TMatrixCase>& info) {
    return test::rowName(info.param);
}

INSTANTIATE_TEST_SUITE_P(FFmpegCodecs, EncodeMatrixRow,
                         ::testing::ValuesIn(test::FFmpegCodecRows()), rowName);
INSTANTIATE_TEST_SUITE_P(FFmpegPassesAndFilters, EncodeMatrixRow,
                         ::testing::ValuesIn(test::FFmpegPassAndFilterRows()), rowName);
INSTANTIATE_TEST_SUITE_P(MencoderCodecs, EncodeMatrixRow,
                         ::testing::ValuesIn(test::MencoderCodecRows()), rowName);
INSTANTIATE_TEST_SUITE_P(MencoderChains, EncodeMatrixRow,
                         ::testing::ValuesIn(test::MencoderChainRows()), rowName);
INSTANTIATE_TEST_SUITE_P(OddSizedSource, EncodeMatrixRow,
                         ::testing::ValuesIn(test::OddSizedSourceRows()), rowName);
INSTANTIATE_TEST_SUITE_P(MencoderPassesFiltersAndSubtitles, EncodeMatrixRow,
                         ::testing::ValuesIn(test::MencoderPassFilterAndSubtitleRows()), rowName);
INSTANTIATE_TEST_SUITE_P(ProfileDefaults, EncodeMatrixRow,
                         ::testing::ValuesIn(test::ProfileDefaultRows()), rowName);

// The conversion of downloaded files writes its own line; FFmpeg must take it as it stands.
struct TDownloadCase {
    const char* name;
    test::TChoose choose;
    const char* videoCodec;
    const char* audioCodec;
};

// Labels a failing case by its name, as PrintTo does for TMatrixCase.
void PrintTo(const TDownloadCase& c, std::ostream* stream) {
    *stream << c.name;
}

class EncodeMatrixDownload : public EncodeMatrixTest,
                             public ::testing::WithParamInterface<TDownloadCase> {};

TEST_P(EncodeMatrixDownload, ConversionLinePlays) {
    const TDownloadCase& c = GetParam();
    settings = ConversionSettings();
    // Settings are reset here but program is not, so program fields stay as the fixture's SetUp
    // left them.
    settings.OutputFolder = path(QStringLiteral("Out/") + QLatin1String(c.name));
    settings.ContainerIndex = ctMP4;
    settings.AudioCodecIndex = acMp3;
    c.choose(settings, program);
    // The src clip is copied to Downloaded/Clip.mkv under the case's output folder, and the
    // conversion line is made for that path.
    const QString downloaded = settings.OutputFolder + QStringLiteral("/Downloaded/Clip.mkv");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(downloaded).path()));
    ASSERT_TRUE(QFile::copy(FClips->filePath(QStringLiteral("src/src.mkv")), downloaded));
    QString error;
    const QString line =
        TDownloadConvertCommand::CreateDownloadConvertCMD(settings, downloaded, &error);
    // An empty line means the command could not be made; `error` then says why.
    ASSERT_FALSE(line.isEmpty()) << error.toStdString();
    TEncodeJob job;
    // The line runs as FFmpeg's own arguments with no builder involved, and OutputFile names the
    // file it writes.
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

INSTANTIATE_TEST_SUITE_P(
    DownloadConversion, EncodeMatrixDownload,
    ::testing::Values(TDownloadCase{"defaults",
                                    [](ConversionSettings& s, ProgramSettings&) {
                                        s.VideoCodecIndex = vcH264;
                                    },
                                    "h264", "mp3"},
                      TDownloadCase{"crf with a comma",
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
                                    "h264", "mp3"}),
    [](const ::testing::TestParamInfo<TDownloadCase>& info) {
        // Builds a throwaway row holding only the name so test::rowName applies the same mapping:
        // "crf with a comma" becomes "crf_with_a_comma".
        return test::rowName({info.param.name, "", {}, 0, "", ""});
    });

} // namespace
