// The DVD folder the DVD tests read must be what they take it for: MPlayer, asked the reader's
// questions, must see its titles, streams and chapters, wherever the folder lies.
#include "DvdFixture.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

QString identify(const QString& title, const QString& device) {
    const test::TRunResult result =
        test::runProgram(test::toolOnPath(QStringLiteral("mplayer")),
                         {QStringLiteral("-msglevel"), QStringLiteral("identify=6"),
                          QStringLiteral("-frames"), QStringLiteral("0"), QStringLiteral("-vo"),
                          QStringLiteral("null"), QStringLiteral("-quiet"),
                          QStringLiteral("dvd://") + title, QStringLiteral("-dvd-device"), device});
    return result.output;
}

TEST(DvdFixtureTest, MPlayerSeesTheDiscWhereverItLies) {
    QTemporaryDir folder;
    // The copy lies under a name with an accented letter, blanks and digits, so the path itself is
    // part of what is tested.
    const QString disc = test::copyDvdFolder(folder.filePath(QStringLiteral("Mé Disc 2010")));
    // The source folder, its copy and the copy's VIDEO_TS subfolder must each be accepted as the
    // device.
    for (const QString& device : {test::dvdFolder(), disc, disc + QStringLiteral("/VIDEO_TS")}) {
        SCOPED_TRACE(device.toStdString());
        const QString output = identify(QString(), device);
        // The titles last 3, 2 and 1 seconds; the newline after each value keeps 3.000 from
        // matching a longer number.
        EXPECT_TRUE(output.contains(QStringLiteral("ID_DVD_TITLES=3\n")));
        EXPECT_TRUE(output.contains(QStringLiteral("ID_DVD_TITLE_1_LENGTH=3.000\n")));
        EXPECT_TRUE(output.contains(QStringLiteral("ID_DVD_TITLE_2_LENGTH=2.000\n")));
        EXPECT_TRUE(output.contains(QStringLiteral("ID_DVD_TITLE_3_LENGTH=1.000\n")));
    }
}

TEST(DvdFixtureTest, EachTitleHasItsStreamsAndChapters) {
    const QString disc = test::dvdFolder();
    // Title 1 has English and German mono AC3 tracks with aid 128 and 129, one English subtitle,
    // and chapters at 0, 1 and 2 seconds.
    const QString first = identify(QStringLiteral("1"), disc);
    EXPECT_TRUE(first.contains(
        QStringLiteral("audio stream: 0 format: ac3 (mono) language: en aid: 128.")));
    EXPECT_TRUE(first.contains(
        QStringLiteral("audio stream: 1 format: ac3 (mono) language: de aid: 129.")));
    EXPECT_TRUE(first.contains(QStringLiteral("subtitle ( sid ): 0 language: en")));
    EXPECT_TRUE(
        first.contains(QStringLiteral("CHAPTERS: 00:00:00.000,00:00:01.000,00:00:02.000,")));

    // Title 2 has one French stereo MPEG-1 track with aid 0 and no subtitle, and title 3 has
    // neither audio nor subtitles.
    const QString second = identify(QStringLiteral("2"), disc);
    EXPECT_TRUE(second.contains(
        QStringLiteral("audio stream: 0 format: mpeg1 (stereo) language: fr aid: 0.")));
    EXPECT_FALSE(second.contains(QStringLiteral("subtitle ( sid )")));

    const QString third = identify(QStringLiteral("3"), disc);
    EXPECT_TRUE(third.contains(QStringLiteral("ID_DVD_CURRENT_TITLE=3")));
    EXPECT_FALSE(third.contains(QStringLiteral("audio stream:")));
    EXPECT_FALSE(third.contains(QStringLiteral("subtitle ( sid )")));
}

TEST(DvdFixtureTest, AFolderWithoutADiscGivesNoTitleCount) {
    QTemporaryDir folder;
    const QString output =
        identify(QString(), test::makeNotDvdFolder(folder.filePath(QStringLiteral("Not a disc"))));
    // Without a disc, MPlayer fails on the VMG info and prints no title count.
    EXPECT_TRUE(output.contains(QStringLiteral("Can't open VMG info!")));
    EXPECT_FALSE(output.contains(QStringLiteral("ID_DVD_TITLES=")));
}

} // namespace
