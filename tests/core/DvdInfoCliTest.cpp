// "brivantor-cli dvd-info": the titles panel of the DVD Ripper tab, printed for scripts, read
// from the test disc by the real MPlayer.
#include "CliRun.h"
#include "DvdFixture.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor::test;

namespace {

class DvdInfoCliTest : public ::testing::Test {
protected:
    // Runs the dvd-info command with the given arguments, passing the temporary folder's path and
    // a limit of 60000 ms.
    TCliResult dvdInfo(const QStringList& arguments) {
        return runCli(QStringList{QStringLiteral("dvd-info")} + arguments, home.path(), {}, {},
                      60000);
    }

    // Each test gets its own temporary folder, which is removed when the fixture is destroyed.
    QTemporaryDir home;
};

TEST_F(DvdInfoCliTest, ListsEveryTitleAsTheTabShowsIt) {
    // The copy is named My Film.2010, while the expected output names start with My Film, so the
    // text after the last dot is dropped.
    const QString disc = copyDvdFolder(home.filePath(QStringLiteral("My Film.2010")));
    const TCliResult result = dvdInfo({disc});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Audio lines give track number, stream id, format and language; subtitle lines give number,
    // id and language; each chapter gives its start and length; the output name joins the folder
    // name, the title and the chapter range.
    EXPECT_EQ(result.out, QStringLiteral("Disc folder: %1\n\n"
                                         "Title 1, Duration: 00:00:03.000\n"
                                         "  Audio tracks:\n"
                                         "    1: 128, AC3 (MONO), EN\n"
                                         "    2: 129, AC3 (MONO), DE\n"
                                         "  Subtitle tracks:\n"
                                         "    1: 0, EN\n"
                                         "  Chapters:\n"
                                         "    1: starts 00:00:00.000, 1 s\n"
                                         "    2: starts 00:00:01.000, 1 s\n"
                                         "    3: starts 00:00:02.000, 1 s\n"
                                         "  Output file: My Film_title1_chapters1-3\n\n"
                                         "Title 2, Duration: 00:00:02.000\n"
                                         "  Audio tracks:\n"
                                         "    1: 0, MPEG1 (STEREO), FR\n"
                                         "  Subtitle tracks: none\n"
                                         "  Chapters:\n"
                                         "    1: starts 00:00:00.000, 2 s\n"
                                         "  Output file: My Film_title2_chapters1-1\n\n"
                                         "Title 3, Duration: 00:00:01.000\n"
                                         "  Audio tracks: none\n"
                                         "  Subtitle tracks: none\n"
                                         "  Chapters:\n"
                                         "    1: starts 00:00:00.000, 1 s\n"
                                         "  Output file: My Film_title3_chapters1-1\n")
                              .arg(disc));
}

// Given the VIDEO_TS folder itself, the output name is built from VIDEO_TS.
TEST_F(DvdInfoCliTest, JsonCountsFromOne) {
    const TCliResult result =
        dvdInfo({QStringLiteral("--json"), dvdFolder() + QStringLiteral("/VIDEO_TS")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject disc = QJsonDocument::fromJson(result.out.toUtf8()).object();
    const QJsonArray titles = disc.value(QStringLiteral("titles")).toArray();
    ASSERT_EQ(titles.size(), 3) << result.out.toStdString();
    const QJsonObject first = titles.at(0).toObject();
    // Title and track numbers start at 1, while id keeps the stream id MPlayer gives, as a string.
    EXPECT_EQ(first.value(QStringLiteral("title")).toInt(), 1);
    EXPECT_EQ(first.value(QStringLiteral("seconds")).toInt(), 3);
    EXPECT_EQ(first.value(QStringLiteral("duration")).toString(), QStringLiteral("00:00:03.000"));
    const QJsonArray audio = first.value(QStringLiteral("audioTracks")).toArray();
    ASSERT_EQ(audio.size(), 2);
    EXPECT_EQ(audio.at(1).toObject().value(QStringLiteral("track")).toInt(), 2);
    EXPECT_EQ(audio.at(1).toObject().value(QStringLiteral("id")).toString(), QStringLiteral("129"));
    // The third chapter of title 1 starts at 2 seconds.
    EXPECT_EQ(first.value(QStringLiteral("chapters"))
                  .toArray()
                  .at(2)
                  .toObject()
                  .value(QStringLiteral("start")),
              QStringLiteral("00:00:02.000"));
    EXPECT_EQ(first.value(QStringLiteral("outputFile")).toString(),
              QStringLiteral("VIDEO_TS_title1_chapters1-3"));
    // Title 3 has no audio tracks.
    EXPECT_TRUE(titles.at(2).toObject().value(QStringLiteral("audioTracks")).toArray().isEmpty());
}

TEST_F(DvdInfoCliTest, AMissingFolderOrOneWithoutADiscFails) {
    struct TCase {
        QString folder;
        QString message;
    };
    // A missing folder and a folder without a disc each fail with exit code 1 and nothing on
    // standard output, but with different messages; the second message quotes the folder.
    const TCase cases[] = {
        {home.filePath(QStringLiteral("gone")),
         QStringLiteral("Error: Selected DVD folder doesn't exist.")},
        {makeNotDvdFolder(home.filePath(QStringLiteral("Photos"))),
         QStringLiteral("No DVD titles found in \"%1\".")
             .arg(home.filePath(QStringLiteral("Photos")))},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const TCliResult result = dvdInfo({c.folder});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
    // Without arguments the command prints its usage and exits with 2, which differs from the
    // failure code 1.
    const TCliResult usage = dvdInfo({});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains(QStringLiteral("usage: brivantor-cli dvd-info")))
        << usage.err.toStdString();
}

} // namespace
