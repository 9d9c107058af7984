/*
 * Tests TSettingsStore through the temporary-folder fixture. Program settings must get their
 * defaults on a fresh file, take process-count rows from the processor count, survive save and
 * load, and share one Options section with the window state. Out-of-range rows must fall back,
 * saving must emit trimmingChanged, and reset must ask first and change only its own fields. The
 * window state must restore a profile row only inside the list. The default subtitle font must
 * follow fontconfig's choice, and TFontList must scan a folder for TrueType files.
 */
#include "SettingsStoreFixture.h"
#include "TestSupport.h"
#include "app/IniText.h"
#include "settings/FontList.h"

#include <QFile>
#include <QSignalSpy>
#include <algorithm>

using namespace brivantor;

namespace {

using ProgramSettingsStore = test::SettingsStoreFixture;

// Two fonts make rows 0 and 1 valid, so a stored FontIndex of 2 is out of range.
const TFontInfoList kTwoFonts{{"/fonts/a.ttf", "Alpha Sans"}, {"/fonts/b.ttf", "Beta Serif"}};

// Changes the stored fields so that a save or load that drops any of them breaks the equality
// check.
void changeEveryStoredField(ProgramSettings& p) {
    p.CheckUpdates = false;
    p.DefaultAudioLanguages = QStringLiteral("german;ger;de");
    p.DefaultSubtitleLanguages = QStringLiteral("french;fre");
    p.SubtitleCodePageIndex = 24;
    p.SubtitleFontIndex = 1;
    p.SubtitleAutoScale = 0;
    p.SubtitleDefaultScale = QStringLiteral("22");
    p.SubtitlePosition = 40;
    p.KeepSSAStyles = false;
    p.ProcessNumber = 15;
    p.UseThreads = true;
    p.DeleteUnfinished = false;
    p.SingleProcessX264 = false;
    p.NoFolderStructure = true;
    p.CopyDate = true;
    p.DontTrim = false;
    p.PlaySound = false;
    p.PreferredFormat = QStringLiteral("webm, 1280x720, DASH, video");
    p.DownloadCount = 8;
    p.NoDoubleDownload = false;
    p.NoThumbnails = true;
    p.WatchHost = QStringLiteral("http://127.0.0.1:8080");
}

} // namespace

TEST_F(ProgramSettingsStore, FreshSettingsGiveTheDocumentedDefaults) {
    // The font list is loaded before the settings so that the font row can resolve to a name.
    FStore->LoadFontList(kTwoFonts);
    FStore->LoadProgramSettings();
    const ProgramSettings& p = FStore->program();
    EXPECT_TRUE(p.DontTrim) << "trimming disabled";
    EXPECT_TRUE(p.PlaySound);
    EXPECT_EQ(p.SubtitleDefaultScale, "15");
    EXPECT_EQ(p.SubtitlePosition, 100);
    EXPECT_EQ(TConversionLists::label(TConversionLists::SubtitleAutoScales(), p.SubtitleAutoScale),
              "Proportinal to video diagonal");
    EXPECT_TRUE(p.KeepSSAStyles);
    EXPECT_EQ(p.DownloadCount, 1);
    EXPECT_TRUE(p.CheckUpdates);
    EXPECT_TRUE(p.DeleteUnfinished);
    EXPECT_TRUE(p.SingleProcessX264);
    EXPECT_TRUE(p.NoDoubleDownload);
    EXPECT_TRUE(p.DashAudio);
    EXPECT_EQ(p.PreferredFormat, "mp4, 1920x1080, DASH, video");
    EXPECT_EQ(p.WatchHost, "www.youtube.com");
    EXPECT_EQ(p.DefaultAudioLanguages, "english;eng;en");
    EXPECT_EQ(p.DefaultSubtitleLanguages, "english;eng;en");
    EXPECT_EQ(p.SubtitleFontIndex, 0);
    EXPECT_EQ(p.fontName(), "Alpha Sans");
    // 4 logical processors: the list shows "4".
    EXPECT_EQ(TConversionLists::label(TConversionLists::ProcessCounts(), p.ProcessNumber), "4");
}

TEST_F(ProgramSettingsStore, ProcessCountDefaultsFollowTheMachine) {
    // A row number n means n+1 processes. DefaultProcessNumber uses the processor count minus one,
    // capped at row 15, so 1 processor gives row 0 and 64 give row 15. InitialProcessNumber caps
    // at 8 processes: 4 processors give row 3 and 12 give row 7.
    EXPECT_EQ(ProgramSettings::DefaultProcessNumber(1), 0);
    EXPECT_EQ(ProgramSettings::DefaultProcessNumber(16), 15);
    EXPECT_EQ(ProgramSettings::DefaultProcessNumber(64), 15);
    EXPECT_EQ(ProgramSettings::InitialProcessNumber(4), 3);
    EXPECT_EQ(ProgramSettings::InitialProcessNumber(12), 7) << "the window starts at most at 8";
    // With 32 processors the loaded default is capped at row 15, which means 16 processes.
    FStore->setProcessorCount(32);
    FStore->LoadProgramSettings();
    EXPECT_EQ(FStore->program().ProcessNumber, 15);
    EXPECT_EQ(FStore->program().processCount(), 16);
}

TEST_F(ProgramSettingsStore, EveryStoredFieldSurvivesSaveAndLoad) {
    FStore->LoadFontList(kTwoFonts);
    changeEveryStoredField(FStore->program());
    ASSERT_TRUE(FStore->SaveProgramSettings());

    // The second store reads the saved file as after a restart, and == compares the whole struct.
    auto reloaded = makeStore();
    reloaded->LoadFontList(kTwoFonts);
    reloaded->LoadProgramSettings();
    EXPECT_TRUE(reloaded->program() == FStore->program());
}

TEST_F(ProgramSettingsStore, LowerAndUpperCaseSectionsShareOneSection) {
    FStore->LoadProgramSettings();
    // Both saves write into Options. After parsing, only one section may match "options" in any
    // case, and it must hold keys from both saves. PostEncodeAction, DashAudio and OverwriteChoice
    // are never written.
    ASSERT_TRUE(FStore->SaveProgramSettings());
    ASSERT_TRUE(FStore->SaveWindowState());
    TIniText ini;
    ini.parse(test::readTextFile(settingsPath()).split(QLatin1Char('\n')));
    EXPECT_EQ(ini.sections().filter(QStringLiteral("options"), Qt::CaseInsensitive).size(), 1)
        << ini.sections().join(',').toStdString();
    for (const char* key : {"trim", "playsound", "downloadformat", "defaud", "ProcessNumber",
                            "SubSSA", "convertdownloaded", "func", "VEncoder", "watchhost"})
        EXPECT_TRUE(ini.hasKey("Options", key)) << key;
    for (const char* notStored : {"PostEncodeAction", "DashAudio", "OverwriteChoice"})
        EXPECT_FALSE(ini.hasKey("Options", notStored)) << notStored;
}

// The next batch after a restart writes into the same folder, blanks at its ends included.
TEST_F(ProgramSettingsStore, OutputFolderWithBlanksAtItsEndsSurvivesARestart) {
    FStore->LoadWindowState();
    // The trailing blank in the folder name is what must survive.
    FStore->conversion().OutputFolder = path(QStringLiteral("My Videos "));
    ASSERT_TRUE(FStore->SaveWindowState());

    auto reloaded = makeStore();
    reloaded->LoadWindowState();
    EXPECT_EQ(reloaded->conversion().OutputFolder, path(QStringLiteral("My Videos ")));
}

TEST_F(ProgramSettingsStore, StrayRowsSelectNothingAndRangesAreKept) {
    // Each value is out of range or unreadable. ProcessNumber=16 and the LangID and FontIndex past
    // their lists give -1, an unreadable Autoscale gives 3, and SubPos 250 gives 100.
    // downloadcount 0 gives 1, trim=0 clears DontTrim, and a blank host falls back to the default.
    test::writeTextFile(settingsPath(), "[options]\nProcessNumber=16\nLangID=25\nFontIndex=2\n"
                                        "Autoscale=x\nSubPos=250\ndownloadcount=0\ntrim=0\n"
                                        "watchhost=  \n");
    FStore->LoadFontList(kTwoFonts);
    FStore->LoadProgramSettings();
    const ProgramSettings& p = FStore->program();
    EXPECT_EQ(p.ProcessNumber, -1);
    EXPECT_EQ(p.processCount(), 1) << "no row still runs one process";
    EXPECT_EQ(p.SubtitleCodePageIndex, -1);
    EXPECT_EQ(p.SubtitleFontIndex, -1);
    EXPECT_EQ(p.fontName(), "");
    EXPECT_EQ(p.SubtitleAutoScale, 3);
    EXPECT_EQ(p.SubtitlePosition, 100);
    EXPECT_EQ(p.DownloadCount, 1);
    EXPECT_FALSE(p.DontTrim);
    EXPECT_EQ(p.WatchHost, "www.youtube.com") << "a blank host would make no link";
}

TEST_F(ProgramSettingsStore, AnEmptyFontListSelectsNoFont) {
    // With no fonts no row exists, so the index is -1 and the file path is empty.
    FStore->LoadFontList({});
    FStore->LoadProgramSettings();
    EXPECT_EQ(FStore->program().SubtitleFontIndex, -1);
    EXPECT_EQ(FStore->program().fontFilePath(), "");
}

TEST_F(ProgramSettingsStore, SavingAnnouncesTheTrimmingRule) {
    // Each save emits trimmingChanged with the inverse of DontTrim: DontTrim false sends true.
    QSignalSpy spy(FStore.get(), &TSettingsStore::trimmingChanged);
    FStore->program().DontTrim = false;
    FStore->SaveProgramSettings();
    FStore->program().DontTrim = true;
    FStore->SaveProgramSettings();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(0).at(0).toBool()) << "trimming allowed: menu entries enabled";
    EXPECT_FALSE(spy.at(1).at(0).toBool());
}

TEST_F(ProgramSettingsStore, ResetChangesOnlyItsSettingsAndSaves) {
    FStore->LoadFontList(kTwoFonts);
    changeEveryStoredField(FStore->program());
    FStore->program().PostEncodeAction = 3;
    const ProgramSettings before = FStore->program();

    // A prompt that answers no makes the reset return false, leave the settings untouched and
    // write no file.
    test::TRecordingPrompt no(false);
    TSettingsStore declined(paths(), no);
    declined.program() = before;
    EXPECT_FALSE(declined.ResetProgramSettings());
    EXPECT_TRUE(declined.program() == before);
    EXPECT_FALSE(QFile::exists(settingsPath()));

    // The accepted reset asks exactly once and then changes only the fields listed below.
    // ProcessNumber 3 is InitialProcessNumber(4) from the fixture's processor count. The rest of
    // before, SubtitleAutoScale included, stays.
    ASSERT_TRUE(FStore->ResetProgramSettings());
    ASSERT_EQ(FPrompt.questions.size(), 1);
    EXPECT_EQ(FPrompt.questions.first(), "Reset: Reset all settings to their default values?");
    ProgramSettings expected = before;
    expected.ProcessNumber = 3;
    expected.UseThreads = false;
    expected.CheckUpdates = true;
    expected.SubtitleCodePageIndex = 0;
    expected.SubtitleFontIndex = 0;
    expected.SubtitleDefaultScale = QStringLiteral("15");
    expected.SubtitlePosition = 100;
    expected.PostEncodeAction = 0;
    EXPECT_TRUE(FStore->program() == expected);

    // A fresh store reading the file shows that the reset also saved.
    auto reloaded = makeStore();
    reloaded->LoadFontList(kTwoFonts);
    reloaded->LoadProgramSettings();
    EXPECT_EQ(reloaded->program().SubtitleDefaultScale, "15") << "Reset saves";
    EXPECT_EQ(reloaded->program().SubtitleAutoScale, 0) << "auto-scale is not reset";
}

TEST_F(ProgramSettingsStore, ResetOnAMachineWithManyProcessorsChoosesTheLastRow) {
    // With 24 processors the reset picks row 15, the last one.
    FStore->setProcessorCount(24);
    FStore->ResetProgramSettings();
    EXPECT_EQ(FStore->program().ProcessNumber, 15);
}

TEST_F(ProgramSettingsStore, WindowStateRestoresTheProfileRowWithinTheList) {
    // The two built-in profiles A and B give rows 0 and 1. ReloadProfiles must run before
    // LoadWindowState so that the stored row can be checked against the list.
    test::writeTextFile(builtInProfile(QStringLiteral("A")), "[Main]\n");
    test::writeTextFile(builtInProfile(QStringLiteral("B")), "[Main]\n");
    test::writeTextFile(settingsPath(), "[Options]\nProfile=1\nVEncoder=4\nOut=/srv/out/\n"
                                        "Update=0\n[options]\nfunc=7\n[dvd]\npostencode=9\n");
    ASSERT_TRUE(FStore->ReloadProfiles(-1));
    FStore->LoadWindowState();
    EXPECT_EQ(FStore->windowState().ProfileIndex, 1);
    // VEncoder=4 gives vcH264, but the container and bitrate keep their own values: loading a row
    // neither preselects a container nor applies the profile. postencode=9 in [dvd] gives -1.
    EXPECT_EQ(FStore->conversion().VideoCodecIndex, vcH264);
    EXPECT_EQ(FStore->conversion().ContainerIndex, ctAVI) << "no preselection on loading";
    EXPECT_EQ(FStore->conversion().VideoBitrate, "512") << "the profile is not applied";
    EXPECT_EQ(FStore->conversion().OutputFolder, "/srv/out/");
    EXPECT_FALSE(FStore->windowState().UpdateOnStart);
    EXPECT_EQ(FStore->windowState().ActiveTab, 0);
    EXPECT_EQ(FStore->windowState().DvdPostEncode, -1);

    // Profile=2 is past the two profiles, so no row is selected.
    test::writeTextFile(settingsPath(), "[Options]\nProfile=2\n");
    FStore->LoadWindowState();
    EXPECT_EQ(FStore->windowState().ProfileIndex, -1);
}

// With no stored font the subtitle font is the regular sans-serif face fontconfig itself picks
// (`fc-match`), not whatever file sorts first; a stored row and "Reset" keep their meaning.
TEST_F(ProgramSettingsStore, WithNoStoredFontARegularSansFontIsChosen) {
    const TFontInfoList system = TFontList::LoadFontList();
    const QString fcMatch = test::toolOnPath(QStringLiteral("fc-match"));
    // The test is skipped without fc-match or with fewer than two fonts, since the stored-font
    // case needs a second row.
    if (system.size() < 2 || fcMatch.isEmpty())
        GTEST_SKIP() << "needs fc-match and two TrueType fonts";
    const QString matched =
        test::runProgram(fcMatch, {QStringLiteral("-f"), QStringLiteral("%{file}"),
                                   QStringLiteral("sans-serif:style=Regular")})
            .output;
    const auto listed = std::find_if(system.begin(), system.end(), [&](const TFontInfoPair& f) {
        return f.FontFilePath == matched;
    });
    if (listed == system.end())
        GTEST_SKIP() << "fontconfig's sans-serif face is not a listed TrueType file";
    const int row = static_cast<int>(listed - system.begin());

    FStore->LoadFontList(system);
    FStore->LoadProgramSettings();
    EXPECT_EQ(FStore->program().fontFilePath(), matched);
    EXPECT_EQ(FStore->program().SubtitleFontIndex, row);
    // The same font wherever it sorts.
    TFontInfoList reversed(system.rbegin(), system.rend());
    FStore->LoadFontList(reversed);
    FStore->LoadProgramSettings();
    EXPECT_EQ(FStore->program().fontFilePath(), matched);

    // Any row other than the matched one is stored. It must be kept on load, and Reset(4) must
    // then go back to the matched font.
    const int other = row == 0 ? 1 : 0;
    test::writeTextFile(settingsPath(), QStringLiteral("[Options]\nFontIndex=%1\n").arg(other));
    FStore->LoadFontList(system);
    FStore->LoadProgramSettings();
    EXPECT_EQ(FStore->program().SubtitleFontIndex, other) << "a stored font stays";
    FStore->program().Reset(4);
    EXPECT_EQ(FStore->program().fontFilePath(), matched);
}

TEST(FontList, ListsTheTrueTypeFilesOfAFolderWithTheirNames) {
    const QString font = test::testDataFile(QStringLiteral("fonts/Beteckna.ttf"));
    QTemporaryDir dir;
    // The same font is copied under two names, one with an upper-case extension, next to a file
    // that is not a font. Two entries sorted by file name show that extensions match regardless of
    // case. Both entries share one name, so the name comes from the font itself.
    ASSERT_TRUE(QFile::copy(font, dir.filePath(QStringLiteral("zeta.ttf"))));
    ASSERT_TRUE(QFile::copy(font, dir.filePath(QStringLiteral("alpha.TTF"))));
    test::writeTextFile(dir.filePath(QStringLiteral("readme.txt")), "not a font");

    const TFontInfoList fonts = TFontList::LoadFontList({dir.path()});
    ASSERT_EQ(fonts.size(), 2);
    EXPECT_EQ(fonts.at(0).FontFilePath, dir.filePath(QStringLiteral("alpha.TTF")));
    EXPECT_EQ(fonts.at(1).FontFilePath, dir.filePath(QStringLiteral("zeta.ttf")));
    EXPECT_EQ(fonts.at(0).FontName, QStringLiteral("Beteckna"));
    EXPECT_EQ(fonts.at(1).FontName, QStringLiteral("Beteckna"));

    QTemporaryDir empty;
    // A folder with no fonts gives an empty list.
    EXPECT_TRUE(TFontList::LoadFontList({empty.path()}).isEmpty());
}
