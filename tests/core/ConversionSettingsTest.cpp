/*
 * Tests how TSettingsStore loads and saves conversion settings, effects and window state through
 * one ini file, and the rules inside ConversionSettings itself. The fixture supplies a fresh
 * store, path helpers and FPrompt, which records captions and messages shown to the user. The
 * store tests cover fresh defaults, a full save and reload, the exact key table written,
 * case-insensitive section names, fallbacks for unreadable values, and a failing save. The
 * remaining tests use plain ConversionSettings objects: codec choices preselect a container and an
 * encoder, audio and size options are enabled or disabled, and list rows keep their labels.
 */
#include "SettingsStoreFixture.h"
#include "TestSupport.h"
#include "app/IniText.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QSet>

using namespace brivantor;

namespace {

class ConversionSettingsStore : public test::SettingsStoreFixture {
protected:
    // Each group is read by its own call. Tests that read the whole file call all three, so no
    // group keeps its default by accident.
    void loadAll(TSettingsStore& store) {
        store.LoadSettings();
        store.LoadEffects();
        store.LoadWindowState();
    }

    // Every field set to a value other than its default.
    static void changeEveryField(ConversionSettings& s) {
        // Every value differs from its default, so the equality check in the save and reload test
        // fails if any field is not written or not read back.
        s.VideoCodecIndex = vcH264;
        s.AudioCodecIndex = acAAC;
        s.ContainerIndex = ctMKV;
        s.EncoderIndex = enFFMpeg;
        s.TwoPass = true;
        s.EnableSubtitles = false;
        s.OutputFolder = QStringLiteral("/media/out folder/");
        s.UseSourceFolder = true;
        s.ExportScript = true;
        s.VideoBitrate = QStringLiteral("2000");
        s.VideoSizeIndex = 21;
        s.VWidth = QStringLiteral("1280");
        s.VHeight = QStringLiteral("720");
        s.VideoFPSIndex = 7;
        s.VideoAspectIndex = 2;
        s.ForceAspect = true;
        s.VideoCBR = true;
        s.AudioBitrate = QStringLiteral("192");
        s.AudioChannelsIndex = 3;
        s.AudioSampleRateIndex = 6;
        s.CustomFFmpegVideoOn = true;
        s.CustomFFmpegVideo = QStringLiteral("-tune film");
        s.CustomFFmpegAudioOn = true;
        // The embedded quotes check that quoted text survives writing and reading the ini file.
        s.CustomFFmpegAudio = QStringLiteral("-af \"volume=2\"");
        s.CustomMEncoderVideoOn = true;
        s.CustomMEncoderVideo = QStringLiteral("-vf harddup");
        s.CustomMEncoderAudioOn = true;
        s.CustomMEncoderAudio = QStringLiteral("-af volnorm");
        s.CustomFFmpegCommand = QStringLiteral("-map_metadata -1");
        s.CustomMEncoderCommand = QStringLiteral("-noskip");
        s.NoAudioIdForMpeg = false;
        s.X264Advanced = true;
        s.X264ProfileIndex = 3;
        s.X264PresetIndex = 7;
        s.X264LevelIndex = 13;
        s.X264TuneIndex = 8;
        s.X264UseCRF = true;
        s.X264CRF = QStringLiteral("18");
        s.ProResProfileIndex = 3;
        s.ProResQuality = 4;
        s.FlacCompression = 5;
        s.X265Advanced = true;
        s.X265PresetIndex = 10;
        s.VP9Quality = true;
        s.VP9CRF = 40;
        s.AV1Quality = true;
        s.AV1CRF = 28;
        s.AV1Preset = 5;
        s.TenBit = true;
        s.EnableDeint = true;
        s.DeintMethodIndex = 8;
        s.Crop = true;
        s.CropW = QStringLiteral("640");
        s.CropH = QStringLiteral("360");
        s.CropX = QStringLiteral("8");
        s.CropY = QStringLiteral("60");
        s.EnableVolume = true;
        s.VolumeMEncoder = -12;
        s.VolumeFFmpeg = 55;
        s.RotateMode = 8;
    }

    // Lowercases names into a set, so key lists compare without regard to case or order. Duplicate
    // names collapse into one entry.
    static QSet<QString> lower(const QStringList& names) {
        QSet<QString> result;
        for (const QString& name : names)
            result.insert(name.toLower());
        return result;
    }
};

} // namespace

// With no settings file present, loading must give the listed defaults, show no message and leave
// the disk untouched.
TEST_F(ConversionSettingsStore, FreshInstallStartsWithTheDocumentedChoices) {
    loadAll(*FStore);
    const ConversionSettings& s = FStore->conversion();
    using L = TConversionLists;
    EXPECT_EQ(L::label(L::VideoCodecs(), s.VideoCodecIndex), "Xvid");
    EXPECT_EQ(L::label(L::AudioCodecs(), s.AudioCodecIndex), "Mp3");
    EXPECT_EQ(L::label(L::Containers(), s.ContainerIndex), "AVI");
    EXPECT_EQ(L::label(L::Encoders(), s.EncoderIndex), "Mencoder");
    EXPECT_EQ(s.VideoBitrate, "512");
    EXPECT_EQ(L::label(L::VideoSizes(), s.VideoSizeIndex), "352x288");
    EXPECT_EQ(s.VWidth, "352");
    EXPECT_EQ(s.VHeight, "288");
    EXPECT_EQ(L::label(L::VideoFPS(), s.VideoFPSIndex), "Same as source");
    EXPECT_EQ(L::label(L::VideoAspects(), s.VideoAspectIndex), "4/3");
    EXPECT_EQ(s.AudioBitrate, "128");
    EXPECT_EQ(L::label(L::AudioSampleRates(), s.AudioSampleRateIndex), "44100");
    EXPECT_EQ(L::label(L::AudioChannels(), s.AudioChannelsIndex), "2");
    EXPECT_EQ(s.ProResQuality, 13);
    EXPECT_EQ(s.FlacCompression, 12);
    EXPECT_TRUE(s.NoAudioIdForMpeg);
    EXPECT_EQ(s.X264CRF, "23");
    EXPECT_EQ(s.VolumeFFmpeg, 100);
    EXPECT_TRUE(s.EnableSubtitles);
    EXPECT_FALSE(s.TwoPass);
    // path() resolves names under the fixture's folder. The default output folder is a subfolder
    // of the folder that also becomes LastDir.
    EXPECT_EQ(s.OutputFolder, path(QStringLiteral("docs/Brivantor/")));
    EXPECT_EQ(FStore->windowState().LastDir, path(QStringLiteral("docs")));
    // A ProfileIndex of -1 means no profile row is selected.
    EXPECT_EQ(FStore->windowState().ProfileIndex, -1);
    EXPECT_TRUE(s.videoOptionsEnabled());
    EXPECT_TRUE(s.audioOptionsEnabled());
    EXPECT_TRUE(FPrompt.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(settingsPath())) << "loading must not create the file";
}

// Saves all three groups with non-default values, then reads them into a second store built by
// makeStore. Only values that went through the file can match.
TEST_F(ConversionSettingsStore, EveryFieldSurvivesSaveAndLoadThroughTheFile) {
    changeEveryField(FStore->conversion());
    FStore->windowState().LastDir = QStringLiteral("/media/in");
    FStore->windowState().ConvertDownloaded = false;
    FStore->windowState().ActiveTab = 2;
    FStore->windowState().DvdPostEncode = 4;
    ASSERT_TRUE(FStore->SaveSettings());
    ASSERT_TRUE(FStore->SaveEffects());
    ASSERT_TRUE(FStore->SaveWindowState());

    auto reloaded = makeStore();
    loadAll(*reloaded);
    // Compares the whole conversion struct with its == operator, so every field is checked at
    // once.
    EXPECT_TRUE(reloaded->conversion() == FStore->conversion());
    EXPECT_EQ(reloaded->conversion().CustomFFmpegAudio, "-af \"volume=2\"");
    EXPECT_EQ(reloaded->windowState().LastDir, "/media/in");
    EXPECT_FALSE(reloaded->windowState().ConvertDownloaded);
    EXPECT_EQ(reloaded->windowState().ActiveTab, 2);
    EXPECT_EQ(reloaded->windowState().DvdPostEncode, 4);
}

TEST_F(ConversionSettingsStore, SavesExactlyTheKeysOfTheTable) {
    ASSERT_TRUE(FStore->SaveSettings());
    ASSERT_TRUE(FStore->SaveEffects());
    ASSERT_TRUE(FStore->SaveWindowState());
    // The saved file is parsed independently of the store, so the test checks what is really on
    // disk.
    TIniText ini;
    ini.parse(test::readTextFile(settingsPath()).split(QLatin1Char('\n')));

    // Each pair is a section name and the keys it must hold. Keys are matched ignoring case, which
    // is why "convertdownloaded" can stand next to mixed-case names.
    const QList<QPair<QString, QStringList>> expected{
        {"Options", {"VBitrateStr", "VSize",
                     "VFPS",        "VAR",
                     "Width",       "Height",
                     "ForceASR",    "CBRVideo",
                     "ABitrateStr", "ASR",
                     "AChan",       "FCustom",
                     "FCustom2",    "FCustomA",
                     "FCustomA2",   "MCustom",
                     "MCustom2",    "MCustomA",
                     "MCustomA2",   "Men",
                     "FF",          "FlacComp",
                     "VEncoder",    "Container",
                     "AEncoder",    "Sub",
                     "Script",      "TwoPass",
                     "Out",         "LastDir",
                     "Encoder",     "Profile",
                     "Source",      "convertdownloaded",
                     "func",        "TenBit"}},
        {"x264", {"Profile", "Preset", "Level", "Tune", "Enabled", "crf", "crf2"}},
        {"x265", {"Enabled", "Preset"}},
        {"vp9", {"Quality", "CRF"}},
        {"av1", {"Quality", "CRF", "Preset"}},
        {"prores", {"Profile", "Quality"}},
        {"mpeg", {"audioid2"}},
        {"Effect", {"Deint", "Crop", "CropW", "CropH", "CropX", "CropY", "rotate"}},
        {"Effects", {"Deint2", "Vol", "VolM", "VolF"}},
        {"dvd", {"postencode"}}};
    // The section count must match too, so an extra section fails even when every expected key is
    // present.
    EXPECT_EQ(ini.sections().size(), expected.size()) << ini.sections().join(',').toStdString();
    for (const auto& [section, keys] : expected)
        EXPECT_EQ(lower(ini.keys(section)), lower(keys)) << section.toStdString();
    // Selections are stored as row numbers. VolF holds the default FFmpeg volume of 100.
    EXPECT_EQ(ini.value("Options", "VAR"), "1");
    EXPECT_EQ(ini.value("Options", "ASR"), "5");
    EXPECT_EQ(ini.value("mpeg", "audioid2"), "1");
    EXPECT_EQ(ini.value("Effects", "VolF"), "100");
}

// The file is written by hand with sections in mixed case. Reading must find them, and saving must
// reuse them instead of adding a second copy under another case.
TEST_F(ConversionSettingsStore, SectionNamesIgnoreCase) {
    test::writeTextFile(settingsPath(), "[Effect]\nrotate=3\nDeint=1\n[EFFECTS]\nDeint2=4\n"
                                        "[OPTIONS]\nvsize=14\n[X264]\nCRF2=30\n");
    FStore->LoadSettings();
    FStore->LoadEffects();
    EXPECT_EQ(FStore->conversion().RotateMode, 3);
    EXPECT_TRUE(FStore->conversion().EnableDeint);
    EXPECT_EQ(FStore->conversion().DeintMethodIndex, 4);
    EXPECT_EQ(FStore->conversion().VideoSizeIndex, 14);
    EXPECT_EQ(FStore->conversion().X264CRF, "30");

    ASSERT_TRUE(FStore->SaveEffects());
    TIniText ini;
    ini.parse(test::readTextFile(settingsPath()).split(QLatin1Char('\n')));
    const QStringList sections = ini.sections();
    // The filter matches the substring "effect" ignoring case, so "Effect" and "Effects" give
    // exactly 2. A third section, such as a second copy in another case, would raise the count.
    EXPECT_EQ(sections.filter(QStringLiteral("effect"), Qt::CaseInsensitive).size(), 2)
        << "Effect and Effects, no second effect section: " << sections.join(',').toStdString();
}

// Stray lines, malformed rows and unknown keys must not stop loading. Each bad value must come out
// as a fallback or as "no row selected".
TEST_F(ConversionSettingsStore, UnreadableValuesGiveDefaultsAndStrayRowsSelectNothing) {
    test::writeTextFile(settingsPath(), "stray line before any section\n"
                                        "[Options]\n"
                                        "this is not a key\n"
                                        "VSize=abc\n"
                                        "VFPS=13\n"
                                        "VAR=99\n"
                                        "ASR=-3\n"
                                        "AChan=\n"
                                        "FlacComp=99\n"
                                        "UnknownKey=7\n"
                                        "VEncoder=40\n"
                                        "Encoder=2\n"
                                        "Profile=5\n"
                                        "[Effects]\n"
                                        "VolM=-500\n"
                                        "VolF=loud\n"
                                        "Deint2=9\n"
                                        "[prores]\n"
                                        "Quality=1e3\n");
    loadAll(*FStore);
    const ConversionSettings& s = FStore->conversion();
    // "abc" is not a number, so the size row falls back to 6.
    EXPECT_EQ(s.VideoSizeIndex, 6);
    // VideoFPS has 13 rows, 0 to 12, so 13 is one past the end and selects nothing (-1). VAR=99,
    // ASR=-3, VEncoder=40 and Deint2=9 end the same way.
    EXPECT_EQ(s.VideoFPSIndex, -1);
    EXPECT_EQ(s.VideoAspectIndex, -1);
    EXPECT_EQ(s.AudioSampleRateIndex, -1);
    // An empty value gives the channel row 1.
    EXPECT_EQ(s.AudioChannelsIndex, 1);
    // Out-of-range FlacComp=99 and ProRes Quality=1e3 fall back to their defaults, 12 and 13.
    EXPECT_EQ(s.FlacCompression, 12);
    EXPECT_EQ(s.VideoCodecIndex, -1);
    EXPECT_EQ(s.EncoderIndex, -1);
    // -500 is below the allowed MEncoder volume, so it is limited to VolumeMEncoderMin. The
    // unreadable VolF falls back to 100.
    EXPECT_EQ(s.VolumeMEncoder, ConversionSettings::VolumeMEncoderMin);
    EXPECT_EQ(s.VolumeFFmpeg, 100);
    EXPECT_EQ(s.DeintMethodIndex, -1);
    EXPECT_EQ(s.ProResQuality, 13);
    EXPECT_EQ(FStore->windowState().ProfileIndex, -1) << "no profile listed";
}

// Saving to a folder that cannot be created must fail for all three groups. The user is told only
// once, and the in-memory values are kept.
TEST_F(ConversionSettingsStore, SaveToAnUnwritableFolderTellsOnceAndKeepsTheValues) {
    // A plain file where the application data folder should be: nothing can be written there.
    test::writeTextFile(path(QStringLiteral("blocked")), "not a folder");
    TSettingsStore::TPaths blocked = paths();
    blocked.settingsFile = path(QStringLiteral("blocked/Settings.ini"));
    // A separate store uses the blocked paths but shares FPrompt, so its messages are counted.
    TSettingsStore store(blocked, FPrompt);
    store.conversion().VideoBitrate = QStringLiteral("777");

    EXPECT_FALSE(store.SaveSettings());
    EXPECT_FALSE(store.SaveEffects());
    EXPECT_FALSE(store.SaveWindowState());
    ASSERT_EQ(FPrompt.messages.size(), 1);
    EXPECT_EQ(FPrompt.captions.first(), "Error");
    EXPECT_TRUE(FPrompt.messages.first().startsWith("Settings could not be saved!"));
    // The message must include the settings file path, so the user knows which file failed.
    EXPECT_TRUE(FPrompt.messages.first().contains(blocked.settingsFile));
    EXPECT_EQ(store.conversion().VideoBitrate, "777");
    // The blocking file is not removed or replaced while the saves fail.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("blocked"))));
}

namespace {

// The values expected after choosing codec. bitrate and options are the expected results of
// videoBitrateEnabled and videoOptionsEnabled.
struct TCodecRow {
    int codec;
    int container; // expected after choosing, from ctMKV/enFFMpeg... start values below
    int encoder;
    bool bitrate;
    bool options;
};

} // namespace

// Every row starts from 3GP and MEncoder. The DirectCopy and None rows expect exactly those
// values, which shows the choice leaves container and encoder alone for them.
TEST(ConversionSettingsRules, VideoCodecPreselectsContainerEncoderAndEnabling) {
    const QList<TCodecRow> rows{{vcMpeg1, ctMPEG, enMEncoder, true, true},
                                {vcMpeg2, ctMPEG, enMEncoder, true, true},
                                {vcXvid, ctAVI, enMEncoder, true, true},
                                {vcMpeg4, ctMP4, enFFMpeg, true, true},
                                {vcH264, ctMP4, enFFMpeg, true, true},
                                {vcFLV, ctFLV, enFFMpeg, true, true},
                                {vcWMV, ctWMV, enFFMpeg, true, true},
                                {vcVP8, ctWEBM, enFFMpeg, true, true},
                                {vcHuffyuv, ctAVI, enFFMpeg, false, true},
                                {vcProRes, ctMOV, enFFMpeg, false, true},
                                {vcDirectCopy, ct3GP, enMEncoder, false, false},
                                {vcNone, ct3GP, enMEncoder, false, false},
                                {vcX265, ctMP4, enFFMpeg, true, true},
                                {vcVP9, ctWEBM, enFFMpeg, true, true},
                                {vcAV1, ctMP4, enFFMpeg, true, true}};
    for (const TCodecRow& row : rows) {
        ConversionSettings s;
        s.ContainerIndex = ct3GP;
        s.EncoderIndex = enMEncoder;
        s.VideoSizeIndex = 14;
        s.VideoBitrate = QStringLiteral("900");
        s.VideoEncoderListChange(row.codec);
        SCOPED_TRACE(
            TConversionLists::label(TConversionLists::VideoCodecs(), row.codec).toStdString());
        EXPECT_EQ(s.VideoCodecIndex, row.codec);
        EXPECT_EQ(s.ContainerIndex, row.container);
        EXPECT_EQ(s.EncoderIndex, row.encoder);
        EXPECT_EQ(s.videoBitrateEnabled(), row.bitrate);
        EXPECT_EQ(s.videoOptionsEnabled(), row.options);
        // The size fields follow the same enabling as the other video options.
        EXPECT_EQ(s.sizeFieldsEnabled(), row.options);
        // VideoBitrate is checked even for codecs whose bitrate is disabled. Disabling only greys
        // the option and does not clear it.
        EXPECT_EQ(s.VideoBitrate, "900") << "a disabled option keeps its value";
    }
}

TEST(ConversionSettingsRules, AudioListsFollowTheAudioCodec) {
    // Loops over every row of the audio codec list. Only direct copy and none turn the audio
    // options off.
    for (int row = 0; row < TConversionLists::AudioCodecs().size(); ++row) {
        ConversionSettings s;
        s.AudioCodecIndex = row;
        EXPECT_EQ(s.audioOptionsEnabled(), row != acDirectCopy && row != acNone) << row;
    }
}

// Preset rows write their numbers into VWidth and VHeight: 17 gives 854x480 and 14 gives 640x480.
// Row 0 leaves the last numbers in place but disables the size fields.
TEST(ConversionSettingsRules, SizePresetWritesItsNumbersAndOriginalKeepsThem) {
    ConversionSettings s;
    s.VideoSizeListChange(17);
    EXPECT_EQ(s.VWidth, "854");
    EXPECT_EQ(s.VHeight, "480");
    s.VideoSizeListChange(14);
    EXPECT_EQ(s.VWidth, "640");
    EXPECT_EQ(s.VHeight, "480");
    EXPECT_TRUE(s.sizeFieldsEnabled());
    s.VideoSizeListChange(0);
    EXPECT_EQ(s.VWidth, "640");
    EXPECT_EQ(s.VHeight, "480");
    EXPECT_FALSE(s.sizeFieldsEnabled());
}

// Rows are stored in files and turned into command-line fragments: their order is data.
TEST(ConversionSettingsRules, ListsKeepTheirRows) {
    using L = TConversionLists;
    // Each entry pins a list's row count and the label at one row. Labels are compared verbatim,
    // including the trailing space in "854x480 ".
    struct TList {
        const QStringList& list;
        qsizetype rows;
        int row;
        const char* label;
    };
    const TList lists[] = {
        {L::VideoCodecs(), 15, 12, "x265"},
        {L::VideoCodecs(), 15, 13, "VP9"},
        {L::VideoCodecs(), 15, 14, "AV1"},
        {L::AudioCodecs(), 12, 11, "Flac"},
        {L::Containers(), 9, 8, "3GP"},
        {L::VideoSizes(), 24, 17, "854x480 "},
        {L::VideoFPS(), 13, 6, "23.976"},
        {L::VideoAspects(), 7, 6, "1.7777"},
        {L::AudioChannels(), 4, 2, "5.1"},
        {L::AudioSampleRates(), 8, 7, "Same as source"},
        {L::X264Levels(), 17, 2, "1b"},
        {L::X264Presets(), 11, 10, "Placebo"},
        {L::X264Tunes(), 9, 8, "Zerolatency"},
        {L::DeintMethods(), 9, 8, "Lavcdeint"},
        {L::RotateModes(), 9, 5, "Rotate by 180 degrees clockwise and flip (default)."},
        {L::SubtitleCodePages(), 25, 14, "Russian (KO18-R)'"},
        {L::SubtitleAutoScales(), 4, 1, "Proportinal to video height"},
        {L::ProcessCounts(), 16, 15, "16"},
        {L::PostEncodeActions(), 6, 2, "Open output folder"},
    };
    for (const TList& entry : lists) {
        EXPECT_EQ(entry.list.size(), entry.rows) << entry.label;
        EXPECT_EQ(L::label(entry.list, entry.row), entry.label);
    }
    // label returns an empty string outside the list: -1 is before the first row, and 15 is one
    // past the last of the 15 video codec rows.
    EXPECT_EQ(L::label(L::VideoCodecs(), -1), "");
    EXPECT_EQ(L::label(L::VideoCodecs(), 15), "");
}
