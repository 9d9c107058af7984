/*
 * Tests for profile files and for how the settings store lists, reads, writes, deletes and applies
 * them. Built-in profiles are .pdo files under prog/Profiles, and user profiles, named with a
 * "[User]" prefix, are kept in the data folder. Most tests write files through the fixture
 * helpers, reload or apply through FStore, and compare the resulting ConversionSettings and the
 * prompt's messages. Two tests read the profiles shipped in the build output, and one runs the
 * built command-line program in an isolated home.
 */
#include "SettingsStoreFixture.h"
#include "TestSupport.h"
#include "cmdline/FFmpegFragments.h"
#include "cmdline/MencoderFragments.h"
#include "platform/ArgumentLine.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace brivantor;

namespace {

using ProfileStore = test::SettingsStoreFixture;

// Every key is read from the [Main] section, so each written profile starts with it.
QString profileText(const QString& body) {
    return QStringLiteral("[Main]\n") + body;
}

} // namespace

// Nine characters are refused, the slash among them, and so is the empty name. "../escape" fails
// because of its slash.
TEST(ProfileNames, IsValidFileNameRefusesTheNineCharacters) {
    EXPECT_TRUE(TProfiles::IsValidFileName("Phone"));
    EXPECT_TRUE(TProfiles::IsValidFileName("[User] My (best) profile 1.5"));
    EXPECT_FALSE(TProfiles::IsValidFileName(""));
    for (const char* bad :
         {"a\"b", "a*b", "a/b", "a:b", "a<b", "a>b", "a?b", "a\\b", "a|b", "../escape"})
        EXPECT_FALSE(TProfiles::IsValidFileName(bad)) << bad;
}

TEST_F(ProfileStore, ListsBuiltInNamesFirstThenUserNames) {
    // Built-in names are sorted without regard to case, with "[" before letters, and user names
    // follow in their own sorted run. upper.PDO, notes.txt and Settings.ini are not listed.
    for (const char* name : {"b built", "A built", "[User] odd"})
        test::writeTextFile(builtInProfile(name), profileText(""));
    test::writeTextFile(path("prog/Profiles/upper.PDO"), profileText(""));
    test::writeTextFile(path("prog/Profiles/notes.txt"), "");
    for (const char* name : {"[User] Phone", "[User] Archive"})
        test::writeTextFile(userProfile(name), profileText(""));
    test::writeTextFile(path("data/Settings.ini"), "");

    ASSERT_TRUE(FStore->ReloadProfiles(-1));
    EXPECT_EQ(FStore->profileNames(),
              QStringList({"[User] odd", "A built", "b built", "[User] Archive", "[User] Phone"}));
    const TProfiles& profiles = FStore->profiles();
    EXPECT_EQ(profiles.ProfileFilePath("[User] Phone"), userProfile("[User] Phone"));
    EXPECT_EQ(profiles.ProfileFilePath("A built"), builtInProfile("A built"));
    // A built-in file whose name begins with "[User]" is looked for in the data folder.
    EXPECT_EQ(profiles.ProfileFilePath("[User] odd"), userProfile("[User] odd"));
    // The built-in "[User] odd" is listed, yet its path leads into the data folder, where no such
    // file exists.
    EXPECT_FALSE(profiles.exists("[User] odd"));
}

TEST_F(ProfileStore, MissingProfilesFolderKeepsTheListAndSaysSo) {
    test::writeTextFile(builtInProfile("Kept"), profileText(""));
    ASSERT_TRUE(FStore->ReloadProfiles(0));
    ASSERT_TRUE(QDir(path("prog/Profiles")).removeRecursively());
    test::writeTextFile(userProfile("[User] New"), profileText(""));

    // With the built-in folder gone, Reload fails and keeps the old list. The new user file is not
    // picked up, and one error is shown.
    EXPECT_FALSE(FStore->ReloadProfiles(0));
    EXPECT_EQ(FStore->profileNames(), QStringList({"Kept"}));
    EXPECT_EQ(FPrompt.messages, QStringList({"Cannot load profiles!"}));
    EXPECT_EQ(FPrompt.captions, QStringList({"Error"}));
}

TEST_F(ProfileStore, ApplyingCopiesTheProfileAndKeepsTheRest) {
    test::writeTextFile(builtInProfile("DVD"),
                        profileText("VCodec=1\nVBitrate=5000\nVideoSize=720x576 (pal)\n"
                                    "Width=720 (PAL)\nHeight=576 (PAL)\nFPS=25\nVAR=2\nACodec=5\n"
                                    "ABitrate=192\nASR=6\nAChan=0\nEncoder=0\nContainer=1\n"
                                    "CustomAudio=-af volnorm\nCustomVideo=-vf harddup\n"));
    ConversionSettings& s = FStore->conversion();
    s.CustomFFmpegAudio = QStringLiteral("ffmpeg audio");
    s.CustomFFmpegVideo = QStringLiteral("ffmpeg video");
    s.CustomMEncoderVideoOn = false;
    s.X264Advanced = true;
    s.EnableDeint = true;
    s.TwoPass = true;
    s.ForceAspect = true;
    ConversionSettings expected = s;

    ASSERT_TRUE(FStore->ApplyProfile("DVD"));
    expected.VideoCodecIndex = vcMpeg2;
    expected.VideoBitrate = QStringLiteral("5000");
    expected.VideoSizeIndex = 16;
    expected.VWidth = QStringLiteral("720");
    expected.VHeight = QStringLiteral("576");
    expected.VideoFPSIndex = 7;
    expected.VideoAspectIndex = 2;
    expected.AudioCodecIndex = acAC3;
    expected.AudioBitrate = QStringLiteral("192");
    expected.AudioSampleRateIndex = 6;
    expected.AudioChannelsIndex = 0;
    // Encoder 0 is MEncoder, so the profile's custom texts go to the MEncoder fields and the
    // FFmpeg texts stay as they were.
    expected.EncoderIndex = enMEncoder;
    expected.ContainerIndex = ctMPEG;
    expected.CustomMEncoderAudio = QStringLiteral("-af volnorm");
    expected.CustomMEncoderVideo = QStringLiteral("-vf harddup");
    EXPECT_TRUE(s == expected);
    // Each encoder's scale filter stays one argument.
    ConversionSettings exact = s;
    // With ForceAspect off, each encoder's filter text, split as a command line, must hold
    // "scale=720:576" as one argument.
    exact.ForceAspect = false;
    for (const QString& filters :
         {TMencoderFragments(exact).filters(), TFFmpegFragments(exact).filters(false)}) {
        const std::optional<QStringList> arguments = TArgumentLine::split(filters);
        ASSERT_TRUE(arguments) << filters.toStdString();
        EXPECT_TRUE(arguments->contains(QStringLiteral("scale=720:576"))) << filters.toStdString();
    }
    EXPECT_EQ(s.CustomFFmpegVideo, "ffmpeg video") << "encoder 0 leaves the FFmpeg texts alone";
    EXPECT_FALSE(s.CustomMEncoderVideoOn) << "switches stay as they were";
    EXPECT_TRUE(FPrompt.messages.isEmpty());
}

// Encoder 1 is FFmpeg, so the custom texts fill the FFmpeg fields and the MEncoder text keeps its
// value.
TEST_F(ProfileStore, AnFFmpegProfileFillsTheFFmpegCustomTexts) {
    test::writeTextFile(builtInProfile("FF"),
                        profileText("Encoder=1\nCustomAudio=-ac 2\nCustomVideo=-g 50\n"));
    FStore->conversion().CustomMEncoderAudio = QStringLiteral("kept");
    ASSERT_TRUE(FStore->ApplyProfile("FF"));
    EXPECT_EQ(FStore->conversion().CustomFFmpegAudio, "-ac 2");
    EXPECT_EQ(FStore->conversion().CustomFFmpegVideo, "-g 50");
    EXPECT_EQ(FStore->conversion().CustomMEncoderAudio, "kept");
}

TEST_F(ProfileStore, AnAudioOnlyProfileDisablesTheVideoOptionsAndKeepsItsContainer) {
    test::writeTextFile(builtInProfile("Audio"),
                        profileText("VCodec=11\nACodec=10\nEncoder=0\nContainer=4\n"));
    // H264 is set first, so the switch to no video codec is visible. VCodec 11 is vcNone, and
    // Container 4 is kept as MKV.
    FStore->conversion().VideoEncoderListChange(vcH264);
    ASSERT_TRUE(FStore->ApplyProfile("Audio"));
    const ConversionSettings& s = FStore->conversion();
    EXPECT_EQ(s.VideoCodecIndex, vcNone);
    EXPECT_FALSE(s.videoOptionsEnabled());
    EXPECT_FALSE(s.videoBitrateEnabled());
    EXPECT_FALSE(s.sizeFieldsEnabled());
    EXPECT_FALSE(s.audioOptionsEnabled());
    EXPECT_EQ(s.ContainerIndex, ctMKV);
    EXPECT_EQ(s.EncoderIndex, enMEncoder);
}

TEST_F(ProfileStore, MissingAndGarbageKeysTakeTheDefaults) {
    // Lines outside [Main], keys in another section, unknown keys, a non-numeric VCodec and an
    // empty VAR all leave the defaults. ACodec 99 reads as -1, while FPS and VideoSize are kept as
    // raw text.
    test::writeTextFile(builtInProfile("Odd"), "junk\n[Main]\nVCodec=twelve\nVAR=\nACodec=99\n"
                                               "FPS=24\nVideoSize=999x999\nnonsense\n"
                                               "Unknown=1\n[Other]\nVCodec=3\n");
    test::writeTextFile(builtInProfile("Empty"), "");
    const std::optional<TProfile> odd = FStore->profiles().ReadProfile("Odd");
    ASSERT_TRUE(odd);
    TProfile expected;
    expected.ACodec = -1;
    expected.FPS = QStringLiteral("24");
    expected.VideoSize = QStringLiteral("999x999");
    EXPECT_TRUE(*odd == expected);

    ASSERT_TRUE(FStore->ApplyProfile("Odd"));
    // "twelve" kept the default codec. Labels that match no row give -1 rather than a nearby row.
    EXPECT_EQ(FStore->conversion().VideoCodecIndex, vcXvid);
    EXPECT_EQ(FStore->conversion().AudioCodecIndex, -1);
    EXPECT_EQ(FStore->conversion().VideoFPSIndex, -1)
        << "a label that is not listed selects nothing";
    EXPECT_EQ(FStore->conversion().VideoSizeIndex, -1);

    // An empty file gives the defaults: size row 13 with its width and height, frame-rate row 7,
    // FFmpeg and MP4.
    ASSERT_TRUE(FStore->ApplyProfile("Empty"));
    EXPECT_EQ(FStore->conversion().VideoSizeIndex, 13) << "512x384";
    EXPECT_EQ(FStore->conversion().VWidth, "512");
    EXPECT_EQ(FStore->conversion().VHeight, "384") << "the height of the size row";
    EXPECT_EQ(FStore->conversion().VideoFPSIndex, 7) << "25";
    EXPECT_EQ(FStore->conversion().EncoderIndex, enFFMpeg);
    EXPECT_EQ(FStore->conversion().ContainerIndex, ctMP4);
}

TEST_F(ProfileStore, AProfileThatVanishedIsReportedAndChangesNothing) {
    test::writeTextFile(builtInProfile("Gone"), profileText("VCodec=4\n"));
    ASSERT_TRUE(FStore->ReloadProfiles(-1));
    ASSERT_TRUE(QFile::remove(builtInProfile("Gone")));
    const ConversionSettings before = FStore->conversion();

    // The file vanished after Reload. Applying row 0 changes no setting, yet ProfileIndex still
    // becomes 0.
    FStore->ProfileListChange(0);
    EXPECT_TRUE(FStore->conversion() == before);
    EXPECT_EQ(FPrompt.messages, QStringList({"Cannot find profile file!"}));
    EXPECT_EQ(FPrompt.captions, QStringList({"Error"}));
    EXPECT_EQ(FStore->windowState().ProfileIndex, 0);
}

TEST_F(ProfileStore, InvalidNamesNeverReachTheFileSystem) {
    // A file one folder up that a name with a slash would reach.
    test::writeTextFile(path("prog/escape.pdo"), profileText("VCodec=4\n"));
    // An invalid name gets an empty path, so nothing is opened. Saving a name with a colon and
    // deleting one with a slash both fail, and the data folder stays without files.
    EXPECT_EQ(FStore->profiles().ProfileFilePath("../escape"), "");
    EXPECT_FALSE(FStore->ApplyProfile("../escape"));
    EXPECT_EQ(FStore->conversion().VideoCodecIndex, vcXvid);
    EXPECT_EQ(FPrompt.messages, QStringList({"Cannot find profile file!"}));

    QString error;
    EXPECT_FALSE(FStore->profiles().SaveProfile("[User] a:b", TProfile(), error));
    EXPECT_FALSE(FStore->profiles().DeleteProfile("../escape"));
    EXPECT_TRUE(QFile::exists(path("prog/escape.pdo")));
    EXPECT_EQ(QDir(path("data")).entryList(QDir::Files), QStringList());
}

TEST_F(ProfileStore, SavedProfileReadsBackTheSame) {
    TProfile profile;
    profile.VCodec = vcVP8;
    profile.VBitrate = QStringLiteral("2000");
    // The size label keeps a trailing blank, yet it still selects row 17. FPS 29.97 selects row 8.
    profile.VideoSize = QStringLiteral("854x480 ");
    profile.Width = QStringLiteral("854");
    profile.Height = QStringLiteral("480");
    profile.FPS = QStringLiteral("29.97");
    profile.ACodec = acOggVorbis;
    profile.Container = ctWEBM;
    profile.CustomVideo = QStringLiteral("-deadline good");
    QString error;
    ASSERT_TRUE(FStore->profiles().SaveProfile("[User] Web", profile, error))
        << error.toStdString();
    ASSERT_TRUE(QFile::exists(userProfile("[User] Web")));

    const std::optional<TProfile> read = FStore->profiles().ReadProfile("[User] Web");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->CustomVideo, "-deadline good");
    ASSERT_TRUE(FStore->ApplyProfile("[User] Web"));
    EXPECT_EQ(FStore->conversion().VideoSizeIndex, 17)
        << "the label's trailing blank is not needed";
    EXPECT_EQ(FStore->conversion().VideoFPSIndex, 8);
}

// The profiles shipped beside the program: every one listed and readable with all its keys and
// rows. That each one converts is BuiltInProfilesEncode's to show.
TEST(BuiltInProfiles, AreCompleteAndReadable) {
    const QString folder = test::outDir();
    // The data folder does not exist, so only the built-ins from the build output are listed.
    const TProfiles profiles(folder, QDir::temp().filePath(QStringLiteral("no-such-data-folder")));
    const std::optional<QStringList> names = profiles.ListProfiles();
    ASSERT_TRUE(names);
    // At least eight profiles are shipped.
    ASSERT_GE(names->size(), 8);
    const QStringList keys{"VCodec", "VBitrate", "VideoSize", "Width",       "Height",
                           "FPS",    "VAR",      "ACodec",    "ABitrate",    "ASR",
                           "AChan",  "Encoder",  "Container", "CustomAudio", "CustomVideo"};
    using L = TConversionLists;
    for (const QString& name : *names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(TProfiles::IsValidFileName(name));
        const TSettingsFile file(profiles.ProfileFilePath(name));
        for (const QString& key : keys)
            EXPECT_TRUE(file.valueExists("Main", key)) << key.toStdString();
        const std::optional<TProfile> profile = profiles.ReadProfile(name);
        ASSERT_TRUE(profile);
        ConversionSettings s;
        profile->ApplyTo(s);
        // Every list index must point at a row, and a profile may not drop both video and audio.
        for (int row : {s.VideoCodecIndex, s.AudioCodecIndex, s.ContainerIndex, s.EncoderIndex,
                        s.VideoSizeIndex, s.VideoFPSIndex, s.VideoAspectIndex,
                        s.AudioSampleRateIndex, s.AudioChannelsIndex})
            EXPECT_GE(row, 0);
        EXPECT_FALSE(s.VideoCodecIndex == vcNone && s.AudioCodecIndex == acNone);
        bool digits = false;
        s.VideoBitrate.toUInt(&digits);
        EXPECT_TRUE(digits);
        s.AudioBitrate.toUInt(&digits);
        EXPECT_TRUE(digits);
        // For size rows above 0, the width and height must match the row's own size. Row 0 is not
        // checked.
        if (s.VideoSizeIndex > 0) {
            QString width, height;
            L::sizeOfRow(s.VideoSizeIndex, width, height);
            EXPECT_EQ(s.VWidth, width);
            EXPECT_EQ(s.VHeight, height);
        }
    }
}

TEST(ProfilesCommand, ListsTheNamesInListOrder) {
    const QString cli = test::builtProgram(QStringLiteral("brivantor-cli"));
    // Skipped rather than failed when the program was not built.
    if (!QFileInfo::exists(cli))
        GTEST_SKIP() << "brivantor-cli is not built";
    QTemporaryDir home;
    // The isolated home puts the program's data folder under the temporary directory, where the
    // one user profile is written.
    const QProcessEnvironment environment = test::isolatedHome(home.path());
    QDir(home.path()).mkpath(QStringLiteral("data/Brivantor"));
    test::writeTextFile(home.filePath(QStringLiteral("data/Brivantor/[User] Mine.pdo")),
                        "[Main]\n");
    const test::TRunResult result =
        test::runProgram(cli, {QStringLiteral("profiles")}, {}, 120000, environment);

    // The expected order comes from TProfiles over the same two folders, and the user profile
    // comes last.
    const TProfiles profiles(test::outDir(), home.filePath(QStringLiteral("data/Brivantor")));
    const QStringList expected = profiles.ListProfiles().value_or(QStringList());
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_EQ(result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    EXPECT_EQ(expected.last(), "[User] Mine");
}

TEST_F(ProfileStore, ChoosingByNameSelectsTheRowAndApplies) {
    test::writeTextFile(builtInProfile("Alpha"), profileText("VCodec=0\n"));
    test::writeTextFile(userProfile("[User] Beta"), profileText("VCodec=7\nContainer=7\n"));
    // No Reload runs first, yet the row comes back as 1, the place of "[User] Beta" after "Alpha".
    ASSERT_TRUE(FStore->ChooseProfile("[User] Beta"));
    EXPECT_EQ(FStore->windowState().ProfileIndex, 1);
    EXPECT_EQ(FStore->conversion().VideoCodecIndex, vcVP8);
    EXPECT_EQ(FStore->conversion().ContainerIndex, ctWEBM);

    // An unknown name fails with an error and keeps the row and the settings from the last choice.
    EXPECT_FALSE(FStore->ChooseProfile("Nope"));
    EXPECT_EQ(FPrompt.messages, QStringList({"Cannot find profile file!"}));
    EXPECT_EQ(FStore->windowState().ProfileIndex, 1);
    EXPECT_EQ(FStore->conversion().VideoCodecIndex, vcVP8);
}
