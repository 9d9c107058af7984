/*
 * Checks two command-fragment helpers against fixed expectations. ThreadCMD turns an encoder row,
 * a core count, a process row and a file count into a thread option. GetWidth and GetHeight read a
 * media file's frame size and fall back to a fixed size when the file has no video.
 */
#include "TestSupport.h"
#include "platform/MediaInfoLibrary.h"
#include "settings/CommandFragments.h"
#include "settings/ConversionSettings.h"
#include "settings/FrameSize.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// One ThreadCMD input set and the exact fragment it must produce. Encoder 1 gives the " -threads N
// " form, and encoder 0 gives ":threads=N".
struct TThreadCase {
    int encoder;
    int cores;
    int processNumber; // row: processes - 1
    int files;
    const char* expected;
};

} // namespace

// Row 1 means two processes. In the first case they share 4 cores, so each gets 2 threads. When no
// thread count is produced, the expected result is a single space for encoder 1 and an empty
// string for encoder 0.
TEST(ThreadCMD, SpreadsTheCoresOverTheProcesses) {
    const TThreadCase cases[] = {
        {1, 4, 1, 10, " -threads 2 "},   // 4 cores, 10 files, 2 processes
        {1, 4, 3, 10, " "},              // as many processes as cores
        {1, 16, 0, 1, " -threads 8 "},   // fewer files than cores: capped at 8
        {1, 16, 0, 16, " -threads 16 "}, // as many files as cores: no cap
        {1, 8, 0, 3, " -threads 2 "},
        {0, 8, 0, 3, ":threads=2"},
        {0, 4, 3, 10, ""},
        {0, 2, 0, 2, ":threads=2"},
        {0, 3, 0, 2, ""},               // 3 div 2 = 1: no option
        {1, 4, 7, 10, " "},             // more processes than cores
        {1, 4, -1, 10, " -threads 4 "}, // no process row counts as one process
        {1, 1, 0, 1, " "},
        {1, 4, 0, 0, " "}, // no source: nothing to spread
    };
    for (const TThreadCase& c : cases) {
        // The streamed message names every input, so a failing case in the table can be
        // identified.
        EXPECT_EQ(ThreadCMD(c.encoder, c.cores, c.processNumber, c.files), c.expected)
            << "encoder " << c.encoder << ", " << c.cores << " cores, row " << c.processNumber
            << ", " << c.files << " files";
    }
}

TEST(FrameSize, ReadsTheVideoStreamOrFallsBack) {
    // Stops the test with the library's error text when it cannot be loaded from the test output
    // folder, so the size checks never run without it.
    ASSERT_TRUE(TMediaInfoLibrary::instance().load(test::outDir()))
        << TMediaInfoLibrary::instance().errorText().toStdString();
    QTemporaryDir dir;
    const QString clip =
        test::makeClip(dir.filePath(QStringLiteral("clip.mp4")), 0.4, QStringLiteral("176x144"));
    // The size is compared as text, exactly as the helpers return it.
    EXPECT_EQ(GetWidth(clip), "176");
    EXPECT_EQ(GetHeight(clip), "144");

    const QString audio = test::makeMedia(dir.filePath(QStringLiteral("tone.mp3")),
                                          {"-f", "lavfi", "-i", "sine=frequency=440:duration=0.4"});
    // An audio-only file has no video stream, so both readers return the fallback size 600 by 292.
    EXPECT_EQ(GetWidth(audio), "600");
    EXPECT_EQ(GetHeight(audio), "292");

    const QString text = test::writeTextFile(dir.filePath(QStringLiteral("notes.txt")), "no media");
    // A file that is not media at all gets the same fallback as the audio file.
    EXPECT_EQ(GetWidth(text), "600");
    EXPECT_EQ(GetHeight(text), "292");

    // A path that does not exist gives empty strings rather than the fallback size.
    EXPECT_EQ(GetWidth(dir.filePath(QStringLiteral("missing.mp4"))), "");
    EXPECT_EQ(GetHeight(dir.filePath(QStringLiteral("missing.mp4"))), "");
}
