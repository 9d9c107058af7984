/*
 * Runs the built command-line converter once per codec case, each in its own temporary home, and
 * checks the encoded file with ffprobe. Each case writes a Settings.ini whose [Options] rows pick
 * the video encoder, audio encoder and container, and appends the case's extra keys and sections.
 * It then converts a one-second 64x64 clip. The test expects exactly one output file, and its
 * extension, codecs, pixel format and duration must match the case. probe turns ffprobe's JSON
 * into a TProbed for that comparison.
 */
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor::test;

namespace {

// One `brivantor-cli convert` of a one-second clip with saved settings: the Settings.ini text that
// continues [Options] (more keys, then sections), and what ffprobe must find in the output.
struct TCodecCase {
    const char* name;
    int videoRow;
    int audioRow;
    int containerRow;
    // Appended verbatim after ASR=6. Keys written before any header, such as TenBit=1, therefore
    // still land in [Options], while a header such as [vp9] starts that encoder's own section.
    const char* extraSections;
    const char* extension;
    const char* videoCodec;
    const char* audioCodec;
    // Compared exactly, so the 10-bit cases expect yuv420p10le and the others expect yuv420p.
    const char* pixelFormat;
};

// Lets gtest name a failing parameter by its case name instead of dumping the struct's raw bytes.
void PrintTo(const TCodecCase& c, std::ostream* stream) {
    *stream << c.name;
}

struct TProbed {
    QString videoCodec;
    QString audioCodec;
    QString pixelFormat;
    // Starts at -1, but probe always overwrites it. A missing format duration parses as 0, which
    // still fails the 1.0 ± 0.2 check.
    double duration = -1;
};

TProbed probe(const QString& file) {
    const TRunResult run =
        runProgram(QStringLiteral("ffprobe"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                    QStringLiteral("stream=codec_type,codec_name,pix_fmt:format=duration"),
                    QStringLiteral("-of"), QStringLiteral("json"), file});
    // Output that is not a JSON object yields an empty object. Every field then stays empty, so
    // the codec checks fail instead of the test crashing.
    const QJsonObject json = QJsonDocument::fromJson(run.output.toUtf8()).object();
    TProbed result;
    for (const QJsonValue& value : json.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString name = stream.value(QStringLiteral("codec_name")).toString();
        if (stream.value(QStringLiteral("codec_type")).toString() == QLatin1String("video")) {
            result.videoCodec = name;
            result.pixelFormat = stream.value(QStringLiteral("pix_fmt")).toString();
        } else {
            // Any stream that is not video counts as audio, and a later one overwrites an earlier
            // one. A file with two non-video streams therefore reports the last of them.
            result.audioCodec = name;
        }
    }
    result.duration = json.value(QStringLiteral("format"))
                          .toObject()
                          .value(QStringLiteral("duration"))
                          .toString()
                          .toDouble();
    return result;
}

class ModernCodecsCli : public ::testing::TestWithParam<TCodecCase> {};

// Rows: video 13 "VP9", 14 "AV1", 12 "x265"; audio 2 "AAC", 9 "Opus"; containers 2 "MP4",
// 4 "MKV", 7 "WEBM". The frame stays at the source's 64x64 (SVT-AV1's smallest), Opus gets its
// 48000 Hz (row 6), AV1 encodes at its fastest preset.
TEST_P(ModernCodecsCli, ConvertsAndTheOutputDecodesAsChosen) {
    const TCodecCase& c = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment environment = isolatedHome(home.path());
    QDir().mkpath(home.filePath(QStringLiteral("data/Brivantor")));
    QDir().mkpath(home.filePath(QStringLiteral("Out")));
    writeTextFile(
        home.filePath(QStringLiteral("data/Brivantor/Settings.ini")),
        QStringLiteral("[Options]\nEncoder=1\nVEncoder=%1\nAEncoder=%2\nContainer=%3\n"
                       "Sub=0\nOut=%4\nProcessNumber=1\nUnfinished=1\nplaysound=0\n"
                       "VSize=0\nVAR=0\nVBitrateStr=200\nABitrateStr=64\nASR=6\n%5")
            .arg(c.videoRow)
            .arg(c.audioRow)
            .arg(c.containerRow)
            .arg(home.filePath(QStringLiteral("Out")), QString::fromLatin1(c.extraSections)));
    const QString source =
        makeClip(home.filePath(QStringLiteral("clip.mp4")), 1, QStringLiteral("64x64"));
    const TRunResult run =
        runProgram(builtProgram(QStringLiteral("brivantor-cli")),
                   {QStringLiteral("convert"), source}, home.path(), 120000, environment);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    QStringList outputs;
    // Subdirectories are searched too, so exactly one file must exist anywhere under Out, not just
    // at its top level.
    QDirIterator found(home.filePath(QStringLiteral("Out")), QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        outputs << found.next();
    ASSERT_EQ(outputs.size(), 1) << run.output.toStdString();
    EXPECT_TRUE(outputs.first().endsWith(QLatin1String(c.extension)))
        << outputs.first().toStdString();
    const TProbed probed = probe(outputs.first());
    EXPECT_EQ(probed.videoCodec, QLatin1String(c.videoCodec));
    EXPECT_EQ(probed.audioCodec, QLatin1String(c.audioCodec));
    EXPECT_EQ(probed.pixelFormat, QLatin1String(c.pixelFormat));
    // Allows 0.2 s either side of the one-second source.
    EXPECT_NEAR(probed.duration, 1.0, 0.2);
}

// The final lambda turns each case's name into its test name. The mp4 and mkv cases check that
// VP9, AV1 and Opus are accepted outside WebM, and every TenBit case expects a 10-bit pixel
// format.
INSTANTIATE_TEST_SUITE_P(
    Rows, ModernCodecsCli,
    ::testing::Values(
        TCodecCase{"vp9_quality_opus_webm", 13, 9, 7, "[vp9]\nQuality=1\nCRF=40\n", ".webm", "vp9",
                   "opus", "yuv420p"},
        TCodecCase{"vp9_quality_opus_mp4", 13, 9, 2, "[vp9]\nQuality=1\nCRF=40\n", ".mp4", "vp9",
                   "opus", "yuv420p"},
        TCodecCase{"vp9_bitrate_opus_mkv", 13, 9, 4, "", ".mkv", "vp9", "opus", "yuv420p"},
        TCodecCase{"av1_quality_aac_mp4", 14, 2, 2, "[av1]\nQuality=1\nCRF=45\nPreset=12\n", ".mp4",
                   "av1", "aac", "yuv420p"},
        TCodecCase{"x265_10bit_aac_mp4", 12, 2, 2, "TenBit=1\n", ".mp4", "hevc", "aac",
                   "yuv420p10le"},
        TCodecCase{"vp9_10bit_opus_webm", 13, 9, 7, "TenBit=1\n[vp9]\nQuality=1\n", ".webm", "vp9",
                   "opus", "yuv420p10le"},
        TCodecCase{"av1_10bit_aac_mkv", 14, 2, 4, "TenBit=1\n[av1]\nPreset=12\n", ".mkv", "av1",
                   "aac", "yuv420p10le"},
        TCodecCase{"av1_bitrate_opus_webm", 14, 9, 7, "[av1]\nPreset=12\n", ".webm", "av1", "opus",
                   "yuv420p"}),
    [](const ::testing::TestParamInfo<TCodecCase>& info) { return std::string(info.param.name); });

} // namespace
