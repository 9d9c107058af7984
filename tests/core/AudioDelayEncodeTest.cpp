// A source's audio delay moves the sound against the picture in what both encoders write, in the
// direction MPlayer plays it: a positive delay makes the sound come earlier. Measured on a clip
// with a white flash and a beep at the same moment.
#include "BatchBuilderFixture.h"
#include "platform/ConsoleProcess.h"
#include "sources/FileInfoExtractor.h"
#include "sources/SourceAdder.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>

using namespace brivantor;

namespace {

// The flash and the beep both start at 2 s and last 0.2 s.
QString makeFlashAndBeep(const QString& path) {
    // Both inputs last 5 s. drawbox fills the frame white only between 2 and 2.2 s, and the volume
    // filter sets the sine to 0 everywhere except in that same window, so picture and sound start
    // the event together.
    return test::makeMedia(
        path, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
               QStringLiteral("color=black:size=160x120:rate=25:duration=5,drawbox=enable='"
                              "between(t,2,2.2)':color=white:t=fill"),
               QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
               QStringLiteral("sine=frequency=1000:duration=5,volume=enable='not(between(t,2,2."
                              "2))':volume=0"),
               QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:v"),
               QStringLiteral("mpeg4"), QStringLiteral("-g"), QStringLiteral("25"),
               QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), QStringLiteral("-shortest")});
}

// Decodes the file through the given filters into the null muxer and returns what ffmpeg wrote to
// stderr. The result of waitForFinished is not checked, so a run past 60 s returns whatever was
// written until then.
QString ffmpegReport(const QString& file, const QStringList& filters) {
    QProcess process;
    process.start(
        QStringLiteral("ffmpeg"),
        QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-i"), file} + filters +
            QStringList{QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardError());
}

// Time of the first frame whose mean brightness shows the flash.
std::optional<double> flashTime(const QString& file) {
    const QString report = ffmpegReport(
        file, {QStringLiteral("-an"), QStringLiteral("-vf"),
               QStringLiteral("signalstats,metadata=print:key=lavfi.signalstats.YAVG")});
    // QRegularExpression's "." does not cross a newline, so the YAVG value must sit on the line
    // right after its pts_time line; this pairs each frame's time with its brightness.
    static const QRegularExpression frame(
        QStringLiteral("pts_time:([0-9.]+)\\s*\\n.*YAVG=([0-9.]+)"));
    for (auto match = frame.globalMatch(report); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // A frame whose mean brightness is above 60 counts as the flash; the scan stops at the
        // first such frame.
        if (found.captured(2).toDouble() > 60)
            return found.captured(1).toDouble();
    }
    return std::nullopt;
}

// Time the first silence ends: the beep.
std::optional<double> beepTime(const QString& file) {
    const QString report = ffmpegReport(file, {QStringLiteral("-vn"), QStringLiteral("-af"),
                                               QStringLiteral("silencedetect=n=-30dB:d=0.05")});
    // Only the first match is taken; the clip is silent until the beep, so the first end of
    // silence marks its start. The filter counts sound below -30 dB lasting at least 0.05 s as
    // silence.
    static const QRegularExpression end(QStringLiteral("silence_end: ([0-9.]+)"));
    const QRegularExpressionMatch found = end.match(report);
    if (!found.hasMatch())
        return std::nullopt;
    return found.captured(1).toDouble();
}

class AudioDelayEncodeTest : public test::TBatchFixture {
protected:
    void SetUp() override {
        TBatchFixture::SetUp();
        QDir().mkpath(path(QStringLiteral("clip")));
        clip = makeFlashAndBeep(path(QStringLiteral("clip/flash.mkv")));
        // The real clip is probed and added through TSourceAdder, and the probed item is copied
        // into `probed`, so that every encode below starts from the same item.
        TFileInfoExtractor probe(core->tools().FFFMpegPath, core->tools().FMPlayerPath);
        test::TRecordingPrompt quiet;
        bool stop = false;
        TSourceList list;
        TSourceAdder adder(list, probe, quiet, stop);
        ASSERT_EQ(adder.AddSourceFile(clip), TAddOutcome::Added);
        probed = *list.item(0);
    }

    // The sound's lead over the picture in the output of one encode.
    std::optional<double> soundLead(int encoder, double delay) {
        // Settings are reset on each call because build() corrects them in place, and one
        // encoder's corrections must not reach the next run.
        settings = ConversionSettings();
        settings.EncoderIndex = encoder;
        settings.VideoCodecIndex = vcXvid;
        settings.AudioCodecIndex = acMp3;
        // FFmpeg writes MKV and MEncoder writes AVI.
        settings.ContainerIndex = encoder == enFFMpeg ? ctMKV : ctAVI;
        settings.VideoSizeIndex = 0;
        settings.EnableSubtitles = false;
        // The folder is named from the encoder index and the delay, so each of the six encodes
        // writes its own output.
        settings.OutputFolder = path(QStringLiteral("Out/%1_%2").arg(encoder).arg(delay));
        program.ProcessNumber = 0;
        sources.Clear();
        auto item = std::make_unique<TFileInfoItem>(probed);
        item->AudioDelay = delay;
        sources.Append(std::move(item), QStringLiteral("00:00:05"));
        // Cleared so that after the build its only entry is this encode's output, which is then
        // measured.
        core->FFilesToCheck.clear();
        EXPECT_EQ(build(true, 1), TBatchBuilder::TOutcome::Built);
        // Jobs run one at a time, runner by runner and in list order, so any later step of a chain
        // finds the files of the steps before it.
        for (const QList<TEncodeJob>& jobs : builder->runners())
            for (const TEncodeJob& job : jobs)
                runJob(job);
        if (core->FFilesToCheck.size() != 1)
            return std::nullopt;
        const std::optional<double> flash = flashTime(core->FFilesToCheck.first());
        const std::optional<double> beep = beepTime(core->FFilesToCheck.first());
        if (!flash || !beep)
            return std::nullopt;
        // Positive when the sound comes before the picture. Example: a flash at 2.04 s and a beep
        // at 1.54 s give 0.5.
        return *flash - *beep;
    }

    // A failed ASSERT inside this void helper leaves only the helper; soundLead then sees no
    // single output file, returns nullopt, and the test's own ASSERT fails.
    static void runJob(const TEncodeJob& job) {
        TConsoleProcess process;
        process.setProgram(job.ProcessPath);
        process.setCommandLine(job.CommandLine);
        ASSERT_TRUE(process.run()) << process.errorString().toStdString();
        ASSERT_TRUE(process.waitForFinished(120000));
    }

    QString clip;
    TFileInfoItem probed;
};

} // namespace

// The lead at delay 0 is measured first and subtracted from each later lead, so an encoder's own
// offset cancels. With a delay of 0.5, the lead must come out at base + 0.5, within the tolerance.
TEST_F(AudioDelayEncodeTest, BothEncodersMoveTheSoundByTheDelay) {
    // One frame is 0.04 s; the encoders round the shift to whole frames or audio packets.
    constexpr double Tolerance = 0.1;
    for (const int encoder : {enFFMpeg, enMEncoder}) {
        SCOPED_TRACE(encoder == enFFMpeg ? "FFmpeg" : "MEncoder");
        const std::optional<double> base = soundLead(encoder, 0);
        ASSERT_TRUE(base.has_value());
        for (const double delay : {0.5, -0.5}) {
            SCOPED_TRACE(delay);
            const std::optional<double> lead = soundLead(encoder, delay);
            ASSERT_TRUE(lead.has_value());
            EXPECT_NEAR(*lead - *base, delay, Tolerance);
        }
    }
}
