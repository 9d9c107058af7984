// brivantor-mp4mux, fed the kinds of files the MP4 muxing steps give it, checked with FFprobe.

#include "HelperMedia.h"
#include "TestSupport.h"
#include "run/ProgressParsers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace brivantor::test;

namespace {

const QString MuxerName = QStringLiteral("brivantor-mp4mux");

// Arguments that make FFmpeg read a synthetic lavfi source; callers append encoder options, and
// two of these lists can be joined to give one video and one audio input.
QStringList lavfi(const QString& source) {
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source};
}

// Each test gets its own temporary folder holding every input and output, so
// hiddenEntries(FFolder.path()) can look for temporary files the muxer left behind.
class Mp4MuxTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return FFolder.filePath(name); }

    // ADTS AAC, as an audio extraction may leave it.
    QString makeAdtsAudio(const QString& name, double seconds) const {
        // The name carries the chain's _.m4a ending, but -f adts writes a raw ADTS stream, so the
        // content does not match what the extension suggests.
        return makeMedia(path(name), lavfi(QStringLiteral("sine=duration=%1").arg(seconds)) +
                                         QStringList{QStringLiteral("-c:a"), QStringLiteral("aac"),
                                                     QStringLiteral("-f"), QStringLiteral("adts")});
    }
    // A raw H.264 stream with B-frames, so decoding and presentation order differ.
    QString makeRawH264(const QString& name, int rate, double seconds) const {
        // b-adapt=0 and keyint=15 fix the B-frame and group layout; for example, rate 30 for 2
        // seconds gives 60 frames.
        return makeMedia(
            path(name),
            lavfi(
                QStringLiteral("testsrc2=size=128x96:rate=%1:duration=%2").arg(rate).arg(seconds)) +
                QStringList{QStringLiteral("-c:v"), QStringLiteral("libx264"),
                            QStringLiteral("-x264-params"),
                            QStringLiteral("bframes=3:b-adapt=0:keyint=15"), QStringLiteral("-f"),
                            QStringLiteral("h264")});
    }

    // builtProgram locates the muxer among the built programs; the tests check the result's exit
    // code and its output for reasons and progress lines.
    static TRunResult mux(const QStringList& arguments) {
        return runProgram(builtProgram(MuxerName), arguments);
    }

    QTemporaryDir FFolder;
};

// Returns the first stream of the given type, or nullptr when there is none; the pointer refers
// into `streams` and is valid only while that vector lives.
const TProbedStream* findStream(const std::vector<TProbedStream>& streams, const QString& type) {
    for (const TProbedStream& stream : streams) {
        if (stream.type == type)
            return &stream;
    }
    return nullptr;
}

// One raw elementary-stream encoding for the parameterised muxing test; all fields are Latin-1
// literals.
struct TRawVideoCase {
    const char* label;
    const char* codec;     // FFmpeg encoder
    const char* options;   // encoder options, blank-separated
    const char* format;    // raw output format
    const char* extension; // as the MP4 chain names the extracted video
    const char* probed;    // codec name FFprobe reports
};

// gtest prints the label instead of the struct's bytes when a case is reported.
void PrintTo(const TRawVideoCase& c, std::ostream* stream) {
    *stream << c.label;
}

class RawVideoMuxTest : public Mp4MuxTest, public ::testing::WithParamInterface<TRawVideoCase> {};

// The chain's muxing step: raw video plus extracted audio. The video keeps its own frame rate
// (30, not the fallback 25), its frames come out in the right order, and both streams are there.
TEST_P(RawVideoMuxTest, RawVideoAndAdtsAudioBecomeOneMp4) {
    const TRawVideoCase& c = GetParam();
    // The option string is split on blanks into separate arguments; 30 fps for 2 s gives the 60
    // frames and the 2.0 s duration checked below.
    const QString video =
        makeMedia(path(QStringLiteral("movie") + QString::fromLatin1(c.extension)),
                  lavfi(QStringLiteral("testsrc2=size=128x96:rate=30:duration=2")) +
                      QStringList{QStringLiteral("-c:v"), QString::fromLatin1(c.codec)} +
                      QString::fromLatin1(c.options).split(QLatin1Char(' '), Qt::SkipEmptyParts) +
                      QStringList{QStringLiteral("-f"), QString::fromLatin1(c.format)});
    const QString audio = makeAdtsAudio(QStringLiteral("movie_.m4a"), 2);
    const QString output = path(QStringLiteral("movie.mp4"));

    // -add names each input and -new names the output.
    const TRunResult result = mux({QStringLiteral("-add"), video, QStringLiteral("-add"), audio,
                                   QStringLiteral("-new"), output});

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    const auto streams = probeStreams(output);
    // Exactly two streams: neither input may contribute anything extra.
    ASSERT_EQ(streams.size(), 2u);
    const TProbedStream* videoStream = findStream(streams, QStringLiteral("video"));
    const TProbedStream* audioStream = findStream(streams, QStringLiteral("audio"));
    ASSERT_TRUE(videoStream && audioStream);
    EXPECT_EQ(videoStream->codec, QString::fromLatin1(c.probed));
    // At 30 fps the 60 frames last 2.0 s; had the muxer used 25 fps, they would last 60 / 25 = 2.4
    // s and fail the duration check.
    EXPECT_EQ(videoStream->frames, 60);
    EXPECT_NEAR(videoStream->duration, 2.0, 0.01);
    EXPECT_EQ(audioStream->codec, QStringLiteral("aac"));
    // Audio gets a wider tolerance, since AAC frames of 1024 samples need not end exactly at 2 s.
    EXPECT_NEAR(audioStream->duration, 2.0, 0.1);
    // Hashes come in presentation order, so a muxer that kept decode order or dropped a frame
    // would give a different list.
    EXPECT_EQ(decodedFrameHashes(output, QStringLiteral("v:0")),
              decodedFrameHashes(video, QStringLiteral("v:0")));
    // No dot-named temporary file may remain after success.
    EXPECT_TRUE(hiddenEntries(FFolder.path()).isEmpty());
}

// The last argument names each instance by its label, giving test names such as
// Codecs/RawVideoMuxTest.RawVideoAndAdtsAudioBecomeOneMp4/H264.
INSTANTIATE_TEST_SUITE_P(
    Codecs, RawVideoMuxTest,
    ::testing::Values(TRawVideoCase{"H264", "libx264", "-x264-params bframes=3:b-adapt=0:keyint=15",
                                    "h264", "_.h264", "h264"},
                      TRawVideoCase{"Mpeg4", "mpeg4", "-bf 2 -g 15", "m4v", "_.m4v", "mpeg4"},
                      TRawVideoCase{"Hevc", "libx265",
                                    "-x265-params bframes=3:b-adapt=0:log-level=0", "hevc",
                                    "_.hevc", "hevc"}),
    [](const ::testing::TestParamInfo<TRawVideoCase>& info) { return info.param.label; });

// The MEncoder MP4 chain end to end: MEncoder encodes H.264 into AVI at 29.97 fps, the streams
// are extracted with the chain's own lines, and the muxer joins them at the encoded frame rate.
TEST_F(Mp4MuxTest, JoinsTheStreamsOfTheMencoderChain) {
    const QString mencoder = toolOnPath(QStringLiteral("mencoder"));
    // toolOnPath gives an empty string when MEncoder cannot be found, and the test is then skipped
    // rather than failed.
    if (mencoder.isEmpty())
        GTEST_SKIP() << "MEncoder is not installed";
    // 30000/1001 is about 29.97 fps, so 3 s gives about 90 frames.
    const QString source =
        makeMedia(path(QStringLiteral("source.mpg")),
                  lavfi(QStringLiteral("testsrc2=size=176x144:rate=30000/1001:duration=3")) +
                      lavfi(QStringLiteral("sine=duration=3")) +
                      QStringList{QStringLiteral("-c:v"), QStringLiteral("mpeg2video"),
                                  QStringLiteral("-c:a"), QStringLiteral("mp2")});
    const QString encoded = path(QStringLiteral("source.avi"));
    const QString video = path(QStringLiteral("source_.h264"));
    const QString audio = path(QStringLiteral("source_.m4a"));
    const QString output = path(QStringLiteral("source.mp4"));
    // MEncoder re-encodes the source to H.264 with B-frames and writes it into an AVI.
    ASSERT_EQ(runProgram(mencoder, {source, QStringLiteral("-ovc"), QStringLiteral("x264"),
                                    QStringLiteral("-x264encopts"),
                                    QStringLiteral("bitrate=300:bframes=3"), QStringLiteral("-oac"),
                                    QStringLiteral("mp3lame"), QStringLiteral("-o"), encoded})
                  .exitCode,
              0);
    // -vn drops the video, so only the audio goes into an MP4 container under the chain's _.m4a
    // name.
    ASSERT_EQ(
        runProgram(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-y"), QStringLiteral("-i"), encoded, QStringLiteral("-vn"),
                    QStringLiteral("-f"), QStringLiteral("mp4"), audio})
            .exitCode,
        0);
    // -ovc copy with the rawvideo output format takes the H.264 out of the AVI without
    // re-encoding; -nosound keeps the audio out.
    ASSERT_EQ(
        runProgram(mencoder, {QStringLiteral("-of"), QStringLiteral("rawvideo"),
                              QStringLiteral("-ovc"), QStringLiteral("copy"),
                              QStringLiteral("-nosound"), encoded, QStringLiteral("-o"), video})
            .exitCode,
        0);

    const TRunResult result = mux({QStringLiteral("-add"), video, QStringLiteral("-add"), audio,
                                   QStringLiteral("-new"), output});

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    const auto streams = probeStreams(output);
    ASSERT_EQ(streams.size(), 2u);
    const TProbedStream* videoStream = findStream(streams, QStringLiteral("video"));
    ASSERT_TRUE(videoStream && findStream(streams, QStringLiteral("audio")));
    const QStringList frames = decodedFrameHashes(video, QStringLiteral("v:0"));
    // More than 80 frames guards against an extraction that produced almost nothing; about 90 are
    // expected.
    ASSERT_GT(frames.size(), 80);
    EXPECT_EQ(decodedFrameHashes(output, QStringLiteral("v:0")), frames);
    // The expected duration is the frame count times 1001/30000 s, e.g. 90 frames give 3.003 s, so
    // the muxer must use the encoded 29.97 rate rather than 25 or 30.
    EXPECT_NEAR(videoStream->duration, frames.size() * 1001.0 / 30000.0, 0.01);
}

// A ":fps=15" suffix on an -add path sets the raw stream's rate: the 60 frames encoded at 30 fps
// must then play for 60 / 15 = 4.0 s, twice the encoded 2 s.
TEST_F(Mp4MuxTest, FrameRateSuffixSetsRawVideoTiming) {
    const QString video = makeRawH264(QStringLiteral("movie_.h264"), 30, 2);
    const QString output = path(QStringLiteral("movie.mp4"));

    const TRunResult result = mux({QStringLiteral("-add"), video + QStringLiteral(":fps=15"),
                                   QStringLiteral("-new"), output});

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    const auto streams = probeStreams(output);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].frames, 60);
    EXPECT_NEAR(streams[0].duration, 4.0, 0.01);
}

TEST_F(Mp4MuxTest, EveryStreamOfEveryInputIsCopied) {
    // Input names with blanks and non-ASCII letters, and one input holding more than one stream.
    const QString clip = makeClip(path(QStringLiteral("clip one.mp4")), 1.5);
    const QString commentary = makeMedia(path(QStringLiteral("kommentar ü.mp3")),
                                         lavfi(QStringLiteral("sine=frequency=220:duration=1.5")));
    const QString output = path(QStringLiteral("joined ü.mp4"));

    const TRunResult result = mux({QStringLiteral("-add"), clip, QStringLiteral("-add"), commentary,
                                   QStringLiteral("-new"), output});

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    const auto streams = probeStreams(output);
    // The clip's video and audio come first, then the MP3, so streams keep the order of the inputs
    // and their order within each input.
    ASSERT_EQ(streams.size(), 3u);
    EXPECT_EQ(streams[0].codec, QStringLiteral("h264"));
    EXPECT_EQ(streams[1].codec, QStringLiteral("aac"));
    EXPECT_EQ(streams[2].codec, QStringLiteral("mp3"));
    for (const TProbedStream& stream : streams)
        EXPECT_NEAR(stream.duration, 1.5, 0.1) << stream.codec.toStdString();
    EXPECT_EQ(decodedFrameHashes(output, QStringLiteral("v:0")),
              decodedFrameHashes(clip, QStringLiteral("v:0")));
}

// The downloader's remux of an M4A audio file names the same file for input and output.
TEST_F(Mp4MuxTest, OutputMayBeTheInput) {
    // A real MP4-family audio file, whose path is given to the muxer as both input and output.
    const QString audio = makeMedia(path(QStringLiteral("Uploader - Title.m4a")),
                                    lavfi(QStringLiteral("sine=duration=2")) +
                                        QStringList{QStringLiteral("-c:a"), QStringLiteral("aac")});
    // Hashes are taken before muxing, since the output overwrites this very file.
    const QStringList samplesBefore = decodedFrameHashes(audio, QStringLiteral("a:0"));

    const TRunResult result = mux({QStringLiteral("-add"), audio, QStringLiteral("-new"), audio});

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    // FFprobe reports the MP4 family as a comma-separated list of names, so only containment is
    // checked.
    EXPECT_TRUE(probeFormatName(audio).contains(QStringLiteral("mp4")));
    const auto streams = probeStreams(audio);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_NEAR(streams[0].duration, 2.0, 0.05);
    EXPECT_EQ(decodedFrameHashes(audio, QStringLiteral("a:0")), samplesBefore);
    EXPECT_TRUE(hiddenEntries(FFolder.path()).isEmpty());
}

// Every failure exits non-zero with a reason and leaves an existing output as it was, with no
// temporary file left behind.
TEST_F(Mp4MuxTest, FailuresLeaveOutputUntouched) {
    // Valid inputs, so that each case below fails only on its other arguments.
    const QString audio = makeAdtsAudio(QStringLiteral("audio_.m4a"), 1);
    const QString video = makeRawH264(QStringLiteral("movie_.h264"), 25, 1);
    const QString text = path(QStringLiteral("notes.txt"));
    writeBytes(text, "not media at all\n");
    const QString subtitles = path(QStringLiteral("subs.srt"));
    writeBytes(subtitles, "1\n00:00:00,000 --> 00:00:01,000\nHello\n\n");
    const QString output = path(QStringLiteral("movie.mp4"));
    const QByteArray existing("previous output");
    const QString add = QStringLiteral("-add");
    const QString create = QStringLiteral("-new");

    const struct {
        const char* label;
        QStringList arguments;
    } cases[] = {
        {"missing input", {add, audio, add, path(QStringLiteral("gone_.h264")), create, output}},
        {"unreadable input", {add, text, create, output}},
        {"no stream MP4 can hold", {add, subtitles, create, output}},
        {"no output", {add, audio}},
        {"two outputs", {add, audio, create, output, create, output}},
        {"no input", {create, output}},
        {"unknown option",
         {add, audio, QStringLiteral("-fps"), QStringLiteral("25"), create, output}},
        {"option without value", {create, output, add}},
        {"output folder missing", {add, audio, create, path(QStringLiteral("gone/movie.mp4"))}},
        // A rate that rounds to 0/1 once made the time base 1/0 and the muxer loop for ever.
        {"frame rate far too small", {add, video + QStringLiteral(":fps=1e-300"), create, output}},
        {"frame rate zero", {add, video + QStringLiteral(":fps=0"), create, output}},
        {"frame rate negative", {add, video + QStringLiteral(":fps=-25"), create, output}},
        {"frame rate too large", {add, video + QStringLiteral(":fps=1e300"), create, output}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The output is rewritten before every case, so a case that damaged it cannot hide behind
        // an earlier one.
        writeBytes(output, existing);

        const TRunResult result = mux(c.arguments);

        EXPECT_NE(result.exitCode, 0);
        // A reason must be printed, not only a non-zero exit code.
        EXPECT_FALSE(result.output.trimmed().isEmpty());
        // The existing output must be unchanged byte for byte.
        EXPECT_EQ(fileBytes(output), existing);
        EXPECT_TRUE(hiddenEntries(FFolder.path()).isEmpty());
    }
}

// An existing output that is not a regular file is refused: the final rename would otherwise
// replace a link (not its target), a FIFO or a device node by a regular file.
TEST_F(Mp4MuxTest, OutputThatIsNotARegularFileIsRefused) {
    const QString audio = makeAdtsAudio(QStringLiteral("audio_.m4a"), 1);
    const QString target = path(QStringLiteral("target.mp4"));
    writeBytes(target, "kept");
    const QString link = path(QStringLiteral("link.mp4"));
    ASSERT_TRUE(QFile::link(target, link));
    const QString fifo = path(QStringLiteral("fifo.mp4"));
    // mkfifo creates a named pipe at the output path, with read and write rights for the owner
    // only.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    for (const QString& output : {link, fifo}) {
        SCOPED_TRACE(output.toStdString());
        const TRunResult result =
            mux({QStringLiteral("-add"), audio, QStringLiteral("-new"), output});
        // Exactly 1 here, stricter than the non-zero check of the other failures.
        EXPECT_EQ(result.exitCode, 1) << result.output.toStdString();
        EXPECT_TRUE(result.output.contains(QStringLiteral("not a regular file")))
            << result.output.toStdString();
        EXPECT_TRUE(hiddenEntries(FFolder.path()).isEmpty());
    }
    // After both runs, the link must still point at the target and the target must keep its bytes.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_EQ(fileBytes(target), QByteArray("kept"));
    // lstat examines the path itself without following links; the path must still be a FIFO and
    // not a regular file.
    struct stat status {};
    ASSERT_EQ(::lstat(fifo.toLocal8Bit().constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// The progress comes as status lines rewritten with "\r", each one readable by the program's
// MP4 progress parser, rising to exactly (100/100).
TEST_F(Mp4MuxTest, ProgressLinesReachHundred) {
    const QString clip = makeClip(path(QStringLiteral("clip.mp4")), 2);
    const QString video = makeRawH264(QStringLiteral("clip_.h264"), 25, 2);
    const QString output = path(QStringLiteral("out.mp4"));

    const TRunResult result = mux({QStringLiteral("-add"), video, QStringLiteral("-add"), clip,
                                   QStringLiteral("-new"), output});

    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains(QStringLiteral("(100/100)\r")));
    // The bar between pipes is '=' then blanks, followed by the percent; for example, 45 gives 9
    // '=' and 11 blanks.
    const QRegularExpression form(
        QStringLiteral("^ISO File Writing: \\|(=*)( *)\\| \\((\\d{1,3})/100\\)$"));
    QStringList percents;
    int last = -1;
    for (const QString& line :
         result.output.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QStringLiteral("ISO File Writing")))
            continue;
        const auto match = form.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const int percent = match.captured(3).toInt();
        // The bar is always 20 wide, and each '=' stands for 5 percent, rounded down by integer
        // division.
        EXPECT_EQ(match.captured(1).size() + match.captured(2).size(), 20) << line.toStdString();
        EXPECT_EQ(match.captured(1).size(), percent / 5) << line.toStdString();
        // The program's own parser must read the same percent text out of each line.
        EXPECT_EQ(brivantor::GetMp4Progress(line), match.captured(3));
        // The percent may repeat but never falls.
        EXPECT_GE(percent, last);
        last = percent;
        percents << match.captured(3);
    }
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.first(), QStringLiteral("0"));
    EXPECT_EQ(percents.last(), QStringLiteral("100"));
    // 100 appears only once, so the final line is not repeated.
    EXPECT_EQ(percents.count(QStringLiteral("100")), 1);
}

} // namespace
