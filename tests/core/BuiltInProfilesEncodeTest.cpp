// Every profile shipped beside the program, chosen by a new user and encoded with "Encode": the
// same checks and corrections (every question answered No), the real tools on a one-second clip
// of odd size, and the output decoded.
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
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// The codec names of the streams of a file, and whether every stream decodes to its end.
struct TDecoded {
    QStringList videoCodecs;
    QStringList audioCodecs;
    bool decodes = false;
    QString error;
};

TDecoded decode(const QString& file) {
    TDecoded result;
    const TRunResult probe =
        runProgram(QStringLiteral("ffprobe"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                    QStringLiteral("stream=codec_type,codec_name"), QStringLiteral("-of"),
                    QStringLiteral("csv=p=0"), file});
    for (const QString& line : probe.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 2)
            continue;
        if (fields.at(1) == QLatin1String("video"))
            result.videoCodecs << fields.at(0);
        else if (fields.at(1) == QLatin1String("audio"))
            result.audioCodecs << fields.at(0);
    }
    const TRunResult run =
        runProgram(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                    QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    result.decodes = run.exitCode == 0 && run.output.trimmed().isEmpty();
    result.error = probe.output + run.output;
    return result;
}

TEST(BuiltInProfilesEncode, EveryProfileConvertsAnOddSizedClip) {
    ASSERT_TRUE(TMediaInfoLibrary::instance().load(outDir()));
    TMonitorBench bench(true);
    QDir().mkpath(bench.path(QStringLiteral("Clips")));
    const QString clip = makeMedia(
        bench.path(QStringLiteral("Clips/odd clip.mkv")),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc=size=161x121:rate=25:duration=1"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=frequency=440:duration=1"), QStringLiteral("-ac"),
         QStringLiteral("2"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
         QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-shortest")});
    const TProfiles profiles(outDir(), bench.path(QStringLiteral("data")));
    const std::optional<QStringList> names = profiles.ListProfiles();
    ASSERT_TRUE(names);
    ASSERT_GE(names->size(), 10);

    for (const QString& name : *names) {
        SCOPED_TRACE(name.toStdString());
        const std::optional<TProfile> profile = profiles.ReadProfile(name);
        ASSERT_TRUE(profile);
        ConversionSettings settings;
        profile->ApplyTo(settings);
        settings.OutputFolder = bench.path(QStringLiteral("Out/") + name);
        ProgramSettings program;
        program.PlaySound = false;

        TSourceList sources;
        TFileInfoExtractor probe(bench.FCore->tools().FFFMpegPath,
                                 bench.FCore->tools().FMPlayerPath);
        TRecordingPrompt quiet;
        bool stop = false;
        TSourceAdder adder(sources, probe, quiet, stop);
        ASSERT_EQ(adder.AddSourceFile(clip), TAddOutcome::Added);

        TRecordingPrompt saysNo(false);
        TBatchBuilder builder(*bench.FCore, sources, settings, program, saysNo);
        const int runsBefore = bench.FRunsEnded;
        ASSERT_EQ(TConvertStart::Run(*bench.FMonitor, builder, settings, program, peNothing),
                  TConvertStart::TResult::Started)
            << saysNo.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(saysNo.messages.isEmpty())
            << saysNo.messages.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(waitUntil([&] { return bench.FRunsEnded > runsBefore; }, 180000));

        EXPECT_TRUE(bench.FReport.Completed);
        EXPECT_TRUE(bench.FReport.FailedOutputs.isEmpty())
            << bench.FReport.FailedOutputs.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(bench.FCore->FFilesToCheck.size(), 1);
        const QString output = bench.FCore->FFilesToCheck.first();
        const TDecoded decoded = decode(output);
        EXPECT_TRUE(decoded.decodes) << output.toStdString() << "\n" << decoded.error.toStdString();
        EXPECT_EQ(decoded.videoCodecs.size(), settings.VideoCodecIndex == vcNone ? 0 : 1);
        EXPECT_EQ(decoded.audioCodecs.size(), settings.AudioCodecIndex == acNone ? 0 : 1);
    }
}

} // namespace
