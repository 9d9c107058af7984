// Every profile shipped beside the program, chosen by a new user and encoded with "Encode": the
// same checks and corrections (every question answered No), the real tools on a one-second clip
// of odd size, and the output decoded with the frame size, frame rate, sample rate and channels
// the profile shows. One test per profile.
#include "ConvertRunTestSupport.h"
#include "TestSupport.h"
#include "platform/MediaInfoLibrary.h"
#include "run/BatchBuilder.h"
#include "run/ConvertStart.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "settings/Profiles.h"
#include "settings/ProgramSettings.h"
#include "sources/FileInfoExtractor.h"
#include "sources/SourceAdder.h"
#include "sources/SourceList.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// The streams of a file as FFmpeg decodes them, and whether every stream decodes to its end.
struct TDecoded {
    QStringList videoCodecs;
    QStringList audioCodecs;
    int width = 0;
    int height = 0;
    // Frames per second, worked out from FFmpeg's numerator/denominator form.
    double frameRate = 0;
    int sampleRate = 0;
    int channels = 0;
    // Set only when FFmpeg decodes the whole file with no error printed.
    bool decodes = false;
    QString error;
};

// Probes the streams with ffprobe as JSON, then decodes the whole file to the null muxer. If there
// are several streams of a kind, the size and rate fields keep the last one's values.
TDecoded decode(const QString& file) {
    TDecoded result;
    const TRunResult probe = runProgram(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
         QStringLiteral("stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate,"
                        "channels"),
         QStringLiteral("-of"), QStringLiteral("json"), file});
    const QJsonObject json = QJsonDocument::fromJson(probe.output.toUtf8()).object();
    for (const QJsonValue& value : json.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QStringLiteral("codec_type")).toString();
        const QString name = stream.value(QStringLiteral("codec_name")).toString();
        if (type == QLatin1String("video")) {
            result.videoCodecs << name;
            result.width = stream.value(QStringLiteral("width")).toInt();
            result.height = stream.value(QStringLiteral("height")).toInt();
            // A rate such as "25/1" splits into 25 and 1, giving 25.0. A zero or missing
            // denominator leaves frameRate at 0 rather than dividing by zero.
            const QStringList rate =
                stream.value(QStringLiteral("r_frame_rate")).toString().split(QLatin1Char('/'));
            if (rate.size() == 2 && rate.at(1).toDouble() > 0)
                result.frameRate = rate.at(0).toDouble() / rate.at(1).toDouble();
        } else if (type == QLatin1String("audio")) {
            result.audioCodecs << name;
            // ffprobe writes sample_rate as a JSON string, so it is read as text and then
            // converted; channels is a number.
            result.sampleRate = stream.value(QStringLiteral("sample_rate")).toString().toInt();
            result.channels = stream.value(QStringLiteral("channels")).toInt();
        }
    }
    const TRunResult run =
        runProgram(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                    QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    // With "-v error" FFmpeg prints only errors, so any output at all counts as a failed decode,
    // even with a zero exit code.
    result.decodes = run.exitCode == 0 && run.output.trimmed().isEmpty();
    result.error = probe.output + run.output;
    return result;
}

// The profiles shipped beside the program, by name, as the sources of the build list them.
std::vector<std::string> shippedProfiles() {
    std::vector<std::string> names;
    // The folder is fixed at build time. Files are sorted by name so the test list has a stable
    // order.
    const QDir folder(QStringLiteral(BRIVANTOR_PROFILE_SOURCES));
    for (const QFileInfo& file :
         folder.entryInfoList({QStringLiteral("*.pdo")}, QDir::Files, QDir::Name))
        names.push_back(file.completeBaseName().toStdString());
    return names;
}

class BuiltInProfilesEncode : public ::testing::TestWithParam<std::string> {};

TEST_P(BuiltInProfilesEncode, ConvertsAnOddSizedClipAsTheProfileShows) {
    ASSERT_TRUE(TMediaInfoLibrary::instance().load(outDir()));
    TMonitorBench bench(true);
    QDir().mkpath(bench.path(QStringLiteral("Clips")));
    // The clip is 161x121, an odd size in both directions, at 25 fps for one second, with stereo
    // audio. "-shortest" ends it at the shorter of the two streams.
    const QString clip = makeMedia(
        bench.path(QStringLiteral("Clips/odd clip.mkv")),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc=size=161x121:rate=25:duration=1"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=frequency=440:duration=1"), QStringLiteral("-ac"),
         QStringLiteral("2"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
         QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-shortest")});
    const TProfiles profiles(outDir(), bench.path(QStringLiteral("data")));
    const QString name = QString::fromStdString(GetParam());
    const std::optional<TProfile> profile = profiles.ReadProfile(name);
    ASSERT_TRUE(profile) << "not beside the program: " << GetParam();
    ConversionSettings settings;
    profile->ApplyTo(settings);
    // Each profile writes into its own folder.
    settings.OutputFolder = bench.path(QStringLiteral("Out/") + name);
    ProgramSettings program;
    program.PlaySound = false;

    TSourceList sources;
    TFileInfoExtractor probe(bench.FCore->tools().FFFMpegPath, bench.FCore->tools().FMPlayerPath);
    TRecordingPrompt quiet;
    bool stop = false;
    TSourceAdder adder(sources, probe, quiet, stop);
    ASSERT_EQ(adder.AddSourceFile(clip), TAddOutcome::Added);

    // The prompt answers No to every question, so only the automatic corrections apply.
    TRecordingPrompt saysNo(false);
    TBatchBuilder builder(*bench.FCore, sources, settings, program, saysNo);
    // The count of ended runs is taken before starting, so the wait below sees this run end and
    // not an earlier one.
    const int runsBefore = bench.FRunsEnded;
    ASSERT_EQ(TConvertStart::Run(*bench.FMonitor, builder, settings, program, peNothing),
              TConvertStart::TResult::Started)
        << saysNo.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(saysNo.messages.isEmpty()) << saysNo.messages.join(QLatin1Char('|')).toStdString();
    // Waits at most 180000 ms, three minutes, for the run to end.
    ASSERT_TRUE(waitUntil([&] { return bench.FRunsEnded > runsBefore; }, 180000));

    EXPECT_TRUE(bench.FReport.Completed);
    EXPECT_TRUE(bench.FReport.FailedOutputs.isEmpty())
        << bench.FReport.FailedOutputs.join(QLatin1Char('|')).toStdString();
    // Exactly one output is expected for the one source.
    ASSERT_EQ(bench.FCore->FFilesToCheck.size(), 1);
    const QString output = bench.FCore->FFilesToCheck.first();
    const TDecoded decoded = decode(output);
    EXPECT_TRUE(decoded.decodes) << output.toStdString() << "\n" << decoded.error.toStdString();
    // A profile with no video or no audio codec must produce no stream of that kind.
    const bool video = settings.VideoCodecIndex != vcNone;
    const bool audio = settings.AudioCodecIndex != acNone;
    ASSERT_EQ(decoded.videoCodecs.size(), video ? 1 : 0);
    ASSERT_EQ(decoded.audioCodecs.size(), audio ? 1 : 0);

    // What the profile shows, read as the user reads it.
    const QStringList size = profile->VideoSize.split(QLatin1Char('x'));
    // A size such as "640x480" gives width 640 and height 480. A value without exactly one 'x' is
    // not checked.
    if (video && size.size() == 2) {
        EXPECT_EQ(decoded.width, size.at(0).trimmed().toInt()) << profile->VideoSize.toStdString();
        EXPECT_EQ(decoded.height, size.at(1).trimmed().toInt()) << profile->VideoSize.toStdString();
    }
    bool fixedRate = false;
    // A frame rate that is not a number is not a fixed rate, so it is not checked.
    const double frameRate = profile->FPS.toDouble(&fixedRate);
    if (video && fixedRate)
        EXPECT_NEAR(decoded.frameRate, frameRate, 0.01) << profile->FPS.toStdString();
    bool fixedSampleRate = false;
    // The profile stores a list index. Only a label that is a number is compared with the decoded
    // sample rate.
    const int sampleRate =
        TConversionLists::label(TConversionLists::AudioSampleRates(), profile->ASR)
            .toInt(&fixedSampleRate);
    if (audio && fixedSampleRate)
        EXPECT_EQ(decoded.sampleRate, sampleRate);
    const QString channels =
        TConversionLists::label(TConversionLists::AudioChannels(), profile->AChan);
    // Only channel labels of "1" or "2" are compared. Any other label is left unchecked.
    if (audio && (channels == QLatin1String("1") || channels == QLatin1String("2")))
        EXPECT_EQ(decoded.channels, channels.toInt());
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_'.
// For example, "HD 720p" becomes "HD_720p".
INSTANTIATE_TEST_SUITE_P(Shipped, BuiltInProfilesEncode, ::testing::ValuesIn(shippedProfiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

} // namespace
