/*
 * Checks what TStreamDurationCheck::ShortStreams reports for three small files made once per suite
 * with FFmpeg. The returned text names each stream that plays far shorter than the expected
 * length. It names no stream when the streams are long enough, when nothing is expected, or when
 * the file is missing. The MediaInfo library must load before any case runs.
 */
#include "run/StreamDurationCheck.h"

#include "TestSupport.h"
#include "platform/MediaInfoLibrary.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Files with a stream cut short, as a tool that exits normally can leave them.
class StreamDurationCheckTest : public ::testing::Test {
protected:
    // Each file asks for 2 s of 25 fps video, and -frames:v caps the frames written. So 50 frames
    // give the full 2 s and 1 frame gives 0.04 s, while the tone's length sets the audio duration.
    static void SetUpTestSuite() {
        ASSERT_TRUE(TMediaInfoLibrary::instance().load(test::outDir()));
        FDir = new QTemporaryDir;
        const auto make = [](const QString& name, const QString& videoLimit,
                             const QString& audioSeconds) {
            test::makeMedia(FDir->filePath(name),
                            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("testsrc=size=160x120:rate=25:duration=2"),
                             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("sine=frequency=440:duration=") + audioSeconds,
                             QStringLiteral("-frames:v"), videoLimit, QStringLiteral("-c:v"),
                             QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                             QStringLiteral("aac")});
        };
        make(QStringLiteral("full.mp4"), QStringLiteral("50"), QStringLiteral("2"));
        make(QStringLiteral("one frame.mp4"), QStringLiteral("1"), QStringLiteral("2"));
        make(QStringLiteral("short audio.mkv"), QStringLiteral("50"), QStringLiteral("0.5"));
    }
    static void TearDownTestSuite() {
        delete FDir;
        FDir = nullptr;
    }

    // A raw pointer keeps the folder alive for the whole suite, and deleting it in
    // TearDownTestSuite removes the files.
    static QTemporaryDir* FDir;
};

QTemporaryDir* StreamDurationCheckTest::FDir = nullptr;

TEST_F(StreamDurationCheckTest, FlagsEachStreamFarShorterThanExpected) {
    struct TCase {
        const char* file;
        double expected;
        bool videoShort;
        bool audioShort;
    };
    // Against the 2 s file, an expected 3.5 s is not flagged but 4.5 s flags both streams, so the
    // cutoff lies between those two ratios.
    const std::vector<TCase> cases{
        {"full.mp4", 2, false, false},
        {"full.mp4", 3.5, false, false}, // a little short is not far too short
        {"full.mp4", 4.5, true, true},
        {"full.mp4", 0, false, false}, // nothing expected
        {"one frame.mp4", 2, true, false},
        {"short audio.mkv", 2, false, true},
        {"missing.mp4", 2, false, false}, // the missing file is the output test's to report
    };
    for (const TCase& c : cases) {
        const QString text =
            TStreamDurationCheck::ShortStreams(FDir->filePath(QLatin1String(c.file)), c.expected);
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.expected) + ": " +
                     text.toStdString());
        EXPECT_EQ(text.contains(QStringLiteral("its video stream plays")), c.videoShort);
        EXPECT_EQ(text.contains(QStringLiteral("its audio stream plays")), c.audioShort);
    }
    // One frame at 25 fps is 0.04 s, and the audio runs the full 2 s, so only the video phrase
    // appears.
    EXPECT_EQ(
        TStreamDurationCheck::ShortStreams(FDir->filePath(QStringLiteral("one frame.mp4")), 2),
        QStringLiteral("its video stream plays 0.04 s of 2 s"));
}

} // namespace
