// "brivantor-cli probe": what the source list would hold, printed for scripts.
#include "CliRun.h"
#include "SourceMediaFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace brivantor::test;

namespace {

// The media files are built once per suite in SetUpTestSuite and shared by all tests. Each test
// gets its own home folder, so settings never carry over between tests.
class ProbeCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The two files differ in their audio language pairs: eng/fre for the first and eng/ger
        // for the second.
        media = std::make_unique<QTemporaryDir>();
        twoAudio = makeTwoAudioMkv(media->path(), QStringLiteral("two audio.mkv"),
                                   QStringLiteral("eng"), QStringLiteral("fre"), true);
        engGer = makeTwoAudioMkv(media->path(), QStringLiteral("eng-ger.mkv"),
                                 QStringLiteral("eng"), QStringLiteral("ger"), false);
        garbage = makeGarbage(media->path() + QStringLiteral("/garbage.mkv"));
    }
    // Resetting the pointer destroys the QTemporaryDir, which removes the shared media after the
    // last test.
    static void TearDownTestSuite() { media.reset(); }

    // Runs the command with its settings (and nothing else of the user's) in a folder of its own.
    TCliResult probe(const QStringList& arguments) {
        // The first argument is always "probe", followed by the case's own arguments, with this
        // test's home folder as the home.
        return runCli(QStringList{QStringLiteral("probe")} + arguments, home.path(), {}, {}, 60000);
    }

    QTemporaryDir home;
    static inline std::unique_ptr<QTemporaryDir> media;
    static inline QString twoAudio, engGer, garbage;
};

} // namespace

TEST_F(ProbeCommandTest, JsonHoldsTheAcceptedSourcesAndStderrNamesTheOthers) {
    const QString missing = media->path() + QStringLiteral("/missing.mkv");
    // This probe mixes one good file, one unreadable file and one path that does not exist.
    const TCliResult result = probe({QStringLiteral("--json"), twoAudio, garbage, missing});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The JSON array on stdout holds only accepted sources, and the exit code is 0 because at
    // least one was accepted.
    const QJsonArray sources = QJsonDocument::fromJson(result.out.toUtf8()).array();
    ASSERT_EQ(sources.size(), 1) << result.out.toStdString();
    const QJsonObject source = sources.at(0).toObject();
    EXPECT_EQ(source.value(QStringLiteral("FilePath")).toString(), twoAudio);
    EXPECT_EQ(source.value(QStringLiteral("ConstDuration")).toInt(), 2);
    EXPECT_EQ(source.value(QStringLiteral("FFMmpegVideoID")).toInt(), 0);
    EXPECT_EQ(source.value(QStringLiteral("MEncoderVideoID")).toInt(), 0);
    // Audio ids come in two numberings: FFmpeg stream indexes 1 and 2, and MPlayer ids 0 and 1 for
    // the same two tracks.
    EXPECT_EQ(source.value(QStringLiteral("AudioIDs")).toArray(), (QJsonArray{1, 2}));
    EXPECT_EQ(source.value(QStringLiteral("AudioMencoderIDs")).toArray(), (QJsonArray{0, 1}));
    EXPECT_EQ(source.value(QStringLiteral("AudioExtensions")).toArray(),
              (QJsonArray{QStringLiteral(".m4a"), QStringLiteral(".m4a")}));
    EXPECT_EQ(source.value(QStringLiteral("AudioIndex")).toInt(), 0);
    EXPECT_EQ(source.value(QStringLiteral("SubtitleTracks")).toArray(),
              QJsonArray{QStringLiteral("ENG, SUBTITLE (SRT)")});
    EXPECT_EQ(source.value(QStringLiteral("SubtitleTrackIndexes")).toArray(), QJsonArray{0});
    EXPECT_EQ(source.value(QStringLiteral("SelectedSubtitleType")).toString(),
              QStringLiteral("embedded"));
    // Each rejected input gets its own stderr line with the reason and the full path.
    EXPECT_TRUE(result.err.contains(QStringLiteral("Duration is zero: ") + garbage));
    EXPECT_TRUE(result.err.contains(QStringLiteral("File not found: ") + missing));
}

TEST_F(ProbeCommandTest, ListFileAndDefaultLanguageSettingInTextOutput) {
    QDir().mkpath(home.filePath(QStringLiteral("data/Brivantor")));
    // Settings.ini under data/Brivantor in the test's home sets defaud to "german;ger". The
    // eng-ger file should then select its German track (1), while the eng/fre file keeps track 0.
    writeTextFile(home.filePath(QStringLiteral("data/Brivantor/Settings.ini")),
                  QStringLiteral("[options]\ndefaud=german;ger\n"));
    const QString list = writeTextFile(home.filePath(QStringLiteral("list.txt")),
                                       twoAudio + QLatin1Char('\n') + engGer + QLatin1Char('\n'));
    const TCliResult result = probe({list});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString text = result.out;
    // Each "File: " header is found by position, and the text is sliced between them, so each
    // assertion only sees its own file's block.
    const qsizetype first = text.indexOf(QStringLiteral("File: ") + twoAudio);
    const qsizetype second = text.indexOf(QStringLiteral("File: ") + engGer);
    ASSERT_GE(first, 0) << text.toStdString();
    ASSERT_GT(second, first);
    EXPECT_TRUE(
        text.mid(first, second - first).contains(QStringLiteral("Selected audio track: 0")));
    // Track 1 of eng-ger maps to FFmpeg index 2 and MPlayer id 1, and its extension is ".m4a".
    EXPECT_TRUE(text.mid(second).contains(
        QStringLiteral("Selected audio track: 1 (FFmpeg index 2, MPlayer id 1, extension .m4a)")));
}

// When no source is accepted, the exit code is non-zero, yet stdout still parses as an empty JSON
// array. A probe with no arguments fails as well.
TEST_F(ProbeCommandTest, NoAcceptedSourceIsAFailure) {
    const TCliResult result = probe({QStringLiteral("--json"), garbage});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(result.out.toUtf8()).array().size(), 0);
    EXPECT_TRUE(result.err.contains(QStringLiteral("Duration is zero: ") + garbage));
    EXPECT_NE(probe({}).exitCode, 0);
}
