// The DVD page's state, read from the test disc by the real MPlayer: what the selectors list
// and select, the chapter rules, "<" and ">", the switches, the output name and the refusals.
#include "DvdFixture.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "dvd/DVDRipperTab.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Each test reads into one TDVDRipperTab. The prompt records every message and caption the tab
// shows, and readingStates logs each readingChanged value.
class DvdTabTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so folder and prompt exist before tab receives the
    // prompt, and tab is destroyed before them.
    DvdTabTest() : tab(prompt, test::toolOnPath(QStringLiteral("mplayer"))) {}

    // "Read" on `folder`, waiting for the titles.
    bool read(const QString& folder) {
        // SetDVDFolder only stores the path; the read begins with ReadDVDBtnClick.
        tab.SetDVDFolder(folder);
        QEventLoop loop;
        QObject::connect(&tab, &TDVDRipperTab::readFinished, &loop, &QEventLoop::quit);
        QObject::connect(&tab, &TDVDRipperTab::readingChanged, &loop,
                         [this](bool reading) { readingStates << reading; });
        // A refused click returns false before the loop runs, so refusals never wait out the
        // 60-second guard.
        if (!tab.ReadDVDBtnClick())
            return false;
        // The reading flag must be on as soon as the click is accepted.
        EXPECT_TRUE(tab.Reading());
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_FALSE(tab.Reading());
        return true;
    }

    // The copy's folder name becomes the prefix of the default output name.
    QString discNamed(const QString& name) { return test::copyDvdFolder(folder.filePath(name)); }

    QTemporaryDir folder;
    test::TRecordingPrompt prompt;
    TDVDRipperTab tab;
    QList<bool> readingStates;
};

TEST_F(DvdTabTest, ReadingListsTheTitlesAndSelectsTheFirstWithAllItsChapters) {
    ASSERT_TRUE(read(discNamed(QStringLiteral("Mé Disc"))));
    // Exactly one change to reading and one back.
    EXPECT_EQ(readingStates, (QList<bool>{true, false}));
    // Each title shows as "Title n, Duration: " plus its DurationFormatedStr.
    EXPECT_EQ(tab.TitlesList().Items,
              (QStringList{QStringLiteral("Title 1, Duration: 00:00:03.000"),
                           QStringLiteral("Title 2, Duration: 00:00:02.000"),
                           QStringLiteral("Title 3, Duration: 00:00:01.000")}));
    EXPECT_EQ(tab.TitlesList().ItemIndex, 0);
    // Compared by pointer: the current title is the first title object the tab owns, not a copy.
    ASSERT_EQ(tab.CurrentTitle(), tab.Titles().front().get());
    // Tracks show as "ID, Name", and the first one is preselected.
    EXPECT_EQ(tab.DVDAudioTracksList().Items, (QStringList{QStringLiteral("128, AC3 (MONO), EN"),
                                                           QStringLiteral("129, AC3 (MONO), DE")}));
    EXPECT_EQ(tab.DVDAudioTracksList().ItemIndex, 0);
    EXPECT_EQ(tab.DVDSubtitleTracksList().Items, QStringList{QStringLiteral("0, EN")});
    EXPECT_EQ(tab.DVDSubtitleTracksList().ItemIndex, 0);
    // Chapters show as "number, start time", and both chapter lists hold the same entries.
    const QStringList chapters{QStringLiteral("1, 00:00:00.000"), QStringLiteral("2, 00:00:01.000"),
                               QStringLiteral("3, 00:00:02.000")};
    EXPECT_EQ(tab.StartChapterList().Items, chapters);
    EXPECT_EQ(tab.EndChapterList().Items, chapters);
    EXPECT_EQ(tab.StartChapterList().ItemIndex, 0);
    // The end list starts on the last chapter, index 2 of 3, so the first title is taken whole.
    EXPECT_EQ(tab.EndChapterList().ItemIndex, 2);
    // The name is made from the folder name, the title number and the chapter numbers, all counted
    // from 1.
    EXPECT_EQ(tab.OutputFileName(), QStringLiteral("Mé Disc_title1_chapters1-3"));
    EXPECT_TRUE(prompt.messages.isEmpty());
}

// "<" on the first title and ">" on the last change nothing, not even the chapter choice.
TEST_F(DvdTabTest, StepsThroughTheTitlesAndStopsAtTheEnds) {
    // "FILM.2010" yields the prefix FILM, its last dot part dropped.
    ASSERT_TRUE(read(discNamed(QStringLiteral("FILM.2010"))));
    // Chapter 2 is chosen as the start first, so an unwanted reset would show in the name.
    tab.StartChaperListChange(1);
    tab.DVDPreTitleBtnClick();
    EXPECT_EQ(tab.TitlesList().ItemIndex, 0);
    EXPECT_EQ(tab.OutputFileName(), QStringLiteral("FILM_title1_chapters2-3"));

    tab.DVDNextTitleBtnClick();
    EXPECT_EQ(tab.CurrentTitle(), tab.Titles().at(1).get());
    EXPECT_EQ(tab.DVDAudioTracksList().Items, QStringList{QStringLiteral("0, MPEG1 (STEREO), FR")});
    EXPECT_TRUE(tab.DVDSubtitleTracksList().Items.isEmpty());
    // An empty selector has index -1, and its selected stream is null.
    EXPECT_EQ(tab.DVDSubtitleTracksList().ItemIndex, -1);
    EXPECT_EQ(tab.SelectedSubtitleStream(), nullptr);
    // Moving to another title resets the chapters to that title's full range, here 1-1.
    EXPECT_EQ(tab.OutputFileName(), QStringLiteral("FILM_title2_chapters1-1"));

    tab.DVDNextTitleBtnClick();
    EXPECT_TRUE(tab.DVDAudioTracksList().Items.isEmpty());
    EXPECT_EQ(tab.DVDAudioTracksList().ItemIndex, -1);
    EXPECT_EQ(tab.SelectedAudioStream(), nullptr);
    tab.DVDNextTitleBtnClick();
    // ">" on the last title leaves the index at 2.
    EXPECT_EQ(tab.TitlesList().ItemIndex, 2);
    EXPECT_EQ(tab.OutputFileName(), QStringLiteral("FILM_title3_chapters1-1"));

    tab.DVDPreTitleBtnClick();
    tab.DVDPreTitleBtnClick();
    EXPECT_EQ(tab.CurrentTitle(), tab.Titles().front().get());
    // Coming back also resets title 1 to its full 1-3, not the 2-3 chosen earlier.
    EXPECT_EQ(tab.OutputFileName(), QStringLiteral("FILM_title1_chapters1-3"));
}

TEST_F(DvdTabTest, AChapterRangeNeverRunsBackwards) {
    ASSERT_TRUE(read(discNamed(QStringLiteral("FILM.2010"))));
    // Which list is changed, the index chosen, the expected start and end indexes afterwards, and
    // the expected name.
    struct TStep {
        bool start;
        int index;
        int startAfter;
        int endAfter;
        const char* name;
    };
    // Trace: start 1 gives 1..2. End 0 lies before start 1, so the start is pulled to 0. Start 2
    // lies after end 0, so the end is pushed to 2. End 2 changes nothing, and start 0 keeps end 2.
    // Index 7 is no chapter, so 0..2 stays.
    const TStep steps[] = {
        {true, 1, 1, 2, "FILM_title1_chapters2-3"},
        {false, 0, 0, 0, "FILM_title1_chapters1-1"}, // an end before the start moves the start
        {true, 2, 2, 2, "FILM_title1_chapters3-3"},  // a start after the end moves the end
        {false, 2, 2, 2, "FILM_title1_chapters3-3"},
        {true, 0, 0, 2, "FILM_title1_chapters1-3"},
        {true, 7, 0, 2, "FILM_title1_chapters1-3"}, // no such chapter: nothing changes
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.start)
            tab.StartChaperListChange(step.index);
        else
            tab.EndChapterListChange(step.index);
        EXPECT_EQ(tab.StartChapterList().ItemIndex, step.startAfter);
        EXPECT_EQ(tab.EndChapterList().ItemIndex, step.endAfter);
        EXPECT_EQ(tab.OutputFileName(), QLatin1String(step.name));
    }
}

TEST_F(DvdTabTest, TheChosenTracksAndTheSwitches) {
    ASSERT_TRUE(read(test::dvdFolder()));
    // Index 1 is the second audio stream, id 129.
    tab.DVDAudioTracksListChange(1);
    ASSERT_NE(tab.SelectedAudioStream(), nullptr);
    EXPECT_EQ(tab.SelectedAudioStream()->ID, QStringLiteral("129"));
    EXPECT_EQ(tab.SelectedAudioStream()->Name, QStringLiteral("AC3 (MONO), DE"));
    ASSERT_NE(tab.SelectedSubtitleStream(), nullptr);
    EXPECT_EQ(tab.SelectedSubtitleStream()->ID, QStringLiteral("0"));

    // The bool argument is the switch's new state; both switches are turned on here.
    tab.DisableAudioBtnClick(true);
    tab.DisableSubBtnClick(true);
    EXPECT_TRUE(tab.DisableAudio());
    EXPECT_FALSE(tab.DVDAudioTracksList().Enabled);
    EXPECT_FALSE(tab.DVDSubtitleTracksList().Enabled);
    // Another title keeps the switches as they are.
    tab.DVDNextTitleBtnClick();
    EXPECT_FALSE(tab.DVDAudioTracksList().Enabled);
    // Turning audio back on enables only the audio selector; subtitles stay disabled.
    tab.DisableAudioBtnClick(false);
    EXPECT_FALSE(tab.DisableAudio());
    EXPECT_TRUE(tab.DVDAudioTracksList().Enabled);
    EXPECT_FALSE(tab.DVDSubtitleTracksList().Enabled);
}

TEST_F(DvdTabTest, AFolderThatIsNoDiscListsNothing) {
    // A disc is read first, so the emptying by the second read can be seen.
    ASSERT_TRUE(read(test::dvdFolder()));
    ASSERT_TRUE(read(test::makeNotDvdFolder(folder.filePath(QStringLiteral("Photos")))));
    EXPECT_TRUE(tab.Titles().empty());
    EXPECT_EQ(tab.CurrentTitle(), nullptr);
    // Every selector must end with no items and index -1.
    for (const TDVDSelector* selector :
         {&tab.TitlesList(), &tab.DVDAudioTracksList(), &tab.DVDSubtitleTracksList(),
          &tab.StartChapterList(), &tab.EndChapterList()}) {
        EXPECT_TRUE(selector->Items.isEmpty());
        EXPECT_EQ(selector->ItemIndex, -1);
    }
    EXPECT_EQ(tab.OutputFileName(), QString());
    // The only message names the folder in quotes.
    EXPECT_EQ(prompt.messages, QStringList{QStringLiteral("No DVD titles found in \"%1\".")
                                               .arg(folder.filePath(QStringLiteral("Photos")))});
}

// Refused before anything is emptied: the titles read before stay.
TEST_F(DvdTabTest, AMissingOrUncarriableFolderIsRefused) {
    // A disc is read first, so it can be checked that a refusal leaves its titles in place.
    ASSERT_TRUE(read(test::dvdFolder()));
    const QString quoted = folder.filePath(QStringLiteral("Say \"cheese\""));
    ASSERT_TRUE(QDir().mkpath(quoted));
    // A folder that does not exist, an empty path, and an existing folder whose name holds a
    // double quote.
    const QString cases[] = {folder.filePath(QStringLiteral("gone")), QString(), quoted};
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        prompt.messages.clear();
        prompt.captions.clear();
        // Each click is refused, so read returns false without running its loop.
        EXPECT_FALSE(read(path));
        ASSERT_EQ(prompt.messages.size(), 1);
        EXPECT_EQ(prompt.captions.first(), QStringLiteral("Error"));
        // The three titles from the earlier read are still there.
        EXPECT_EQ(tab.Titles().size(), 3u);
    }
    // For the missing folder the exact wording of the refusal is checked.
    tab.SetDVDFolder(cases[0]);
    tab.ReadDVDBtnClick();
    EXPECT_EQ(prompt.messages.last(), QStringLiteral("Selected DVD folder doesn't exist."));
}

TEST_F(DvdTabTest, BrowsingForAFolderEmptiesThePageAndOpenDvdReadsIt) {
    ASSERT_TRUE(read(test::dvdFolder()));
    // Browsing stores the folder and empties the page without reading it.
    tab.DVDFolderBrowsed(folder.path());
    EXPECT_EQ(tab.DVDFolder(), folder.path());
    EXPECT_TRUE(tab.Titles().empty());
    EXPECT_TRUE(tab.StartChapterList().Items.isEmpty());
    EXPECT_EQ(tab.OutputFileName(), QString());

    // The spy exists before the click, so it counts a readFinished that comes during the call.
    QSignalSpy finished(&tab, &TDVDRipperTab::readFinished);
    ASSERT_TRUE(tab.OpenDVDBtnClick(test::dvdFolder()));
    // count() > 0 covers a read that ended during the click; otherwise wait() allows up to 60
    // seconds.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(60000)) << "the disc was never read";
    EXPECT_EQ(tab.DVDFolder(), test::dvdFolder());
    EXPECT_EQ(tab.Titles().size(), 3u);
    // The prefix comes from the fixture disc folder's name.
    EXPECT_EQ(tab.OutputFileName(), QStringLiteral("disc_title1_chapters1-3"));
}

// A folder path, zero-based title and chapter indexes, and the expected name.
struct TNameCase {
    const char* folder;
    int title, start, end;
    const char* name;
};

TEST(DvdOutputNameTest, FolderNameWithoutExtensionTitleAndChapters) {
    // Indexes print one higher: 1, 0, 3 give title2 and chapters1-4, and -1 gives 0. A trailing
    // slash is ignored, only the last dot part is dropped (The.Movie stays), and a VIDEO_TS folder
    // gives its own name.
    const TNameCase cases[] = {
        {"/media/Movies/FILM.2010", 1, 0, 3, "FILM_title2_chapters1-4"},
        {"/media/Movies/FILM.2010/", 1, 0, 3, "FILM_title2_chapters1-4"},
        {"/media/The.Movie.2010", 0, 0, 0, "The.Movie_title1_chapters1-1"},
        {"/media/DISC", 0, -1, -1, "DISC_title1_chapters0-0"},
        {"/media/My.Disc/VIDEO_TS", 2, 1, 2, "VIDEO_TS_title3_chapters2-3"},
    };
    for (const TNameCase& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(
            TDVDRipperTab::DefaultOutputName(QLatin1String(c.folder), c.title, c.start, c.end),
            QLatin1String(c.name));
    }
}

} // namespace
