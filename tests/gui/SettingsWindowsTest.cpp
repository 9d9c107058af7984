/*
 * Drives a conversion panel and its child windows (codec options, filters, settings and the
 * profile editor) through their named controls, checking that each choice flows into the other
 * lists, the summary tree and the settings store, and that it survives saving and rebuilding the
 * panel. The fixture loads the build's branding, builds a core over a temporary root, creates the
 * per-user data folder and then makes the panel. Controls are found by object name, so renaming a
 * widget breaks these tests. A recording prompt collects every message and question the panel
 * raises, and answers questions with yes unless it is built with false.
 */
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "settings/AdvancedOptionsForm.h"
#include "settings/ConversionPanel.h"
#include "settings/EffectForm.h"
#include "settings/MainMenus.h"
#include "settings/ProfileEditor.h"
#include "settings/ProfileForm.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsStore.h"
#include "settings/SummaryTree.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// A conversion panel on its own, with the program folder of the build (its built-in profiles)
// and per-user folders in a temporary folder.
class SettingsWindows : public ::testing::Test {
protected:
    // Branding has to load before the core is built from it. The per-user folder is created here
    // so that tests can write profile files into it before the panel reloads its list.
    void SetUp() override {
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(test::outDir())));
        FCore = test::makeBuiltCore(FPrompt, FBranding, FRoot.path());
        ASSERT_TRUE(QDir().mkpath(FCore->folders().FAppDataFolder));
        FPanel = makePanel();
    }

    // SetUp and the restart test both use this, so a rebuilt panel reaches the same starting state
    // as the first one: profiles and window state are loaded, then the enabling rules run, and the
    // summary is refreshed last so it matches what was loaded.
    std::unique_ptr<TConversionPanel> makePanel() {
        auto panel = std::make_unique<TConversionPanel>(*FCore, FPrompt);
        panel->LoadProfilesAndWindowState();
        panel->ApplyEnablingRules();
        panel->UpdateSummary();
        return panel;
    }

    // Searches every descendant of parent by object name. EXPECT_NE is used because gtest's ASSERT
    // macros cannot appear in a function that returns a value. A missing name is reported together
    // with that name, and null is returned.
    template <typename T> T* find(QWidget* parent, const char* name) const {
        T* control = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Looks only on the main panel. optionList searches the codec options window instead, where
    // the bitrate, size and rate lists live.
    QComboBox* list(const char* name) const { return find<QComboBox>(FPanel.get(), name); }
    QComboBox* optionList(const char* name) const {
        return find<QComboBox>(FPanel->advancedOptionsForm(), name);
    }
    // Reads the first group of the summary tree. value(0) yields an empty group when the tree has
    // no groups, so an empty tree gives an empty list rather than an out-of-range access.
    QStringList videoSummary() const {
        return TSummaryTree::Read(FPanel->summaryList()).value(0).lines;
    }
    // Joins the data folder string directly with the name, so it depends on that folder ending in
    // a separator. For example, "[User] Talk" gives the folder followed by "[User] Talk.pdo".
    QString userProfile(const QString& name) const {
        return FCore->folders().FAppDataFolder + name + QStringLiteral(".pdo");
    }

    // Members are destroyed in reverse declaration order. The panel therefore goes first, before
    // the core and prompt it was built with, and the temporary folder outlives everything that
    // writes into it.
    QTemporaryDir FRoot;
    TBranding FBranding;
    test::TRecordingPrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
    std::unique_ptr<TConversionPanel> FPanel;
};

// Returns the menu entries in order, to compare what populateMenus added.
QStringList actionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << action->text();
    return texts;
}

} // namespace

// A fresh panel has no profile chosen (index -1) and shows the built-in defaults. The summary has
// three groups with the first one expanded, and the third video line gives the frame size.
TEST_F(SettingsWindows, FreshPanelShowsTheDefaultsAndTheirSummary) {
    EXPECT_EQ(list("VideoEncoderList")->currentText(), "Xvid");
    EXPECT_EQ(list("AudioEncoderList")->currentText(), "Mp3");
    EXPECT_EQ(list("ContainerList")->currentText(), "AVI");
    EXPECT_EQ(list("EncoderList")->currentText(), "Mencoder");
    EXPECT_EQ(find<QLineEdit>(FPanel.get(), "DirectoryEdit")->text(),
              FCore->folders().FMyDocFolder);
    EXPECT_EQ(list("ProfileList")->currentIndex(), -1);
    EXPECT_GE(list("ProfileList")->count(), 8) << "the built-in profiles";
    const TSummary summary = TSummaryTree::Read(FPanel->summaryList());
    ASSERT_EQ(summary.size(), 3);
    EXPECT_EQ(summary.at(0).lines.first(), "Codec: Xvid");
    EXPECT_EQ(summary.at(0).lines.at(2), "Size: 352x288");
    EXPECT_TRUE(FPanel->summaryList()->topLevelItem(0)->isExpanded());
    // Any message raised while loading is printed with the failure, which makes an unexpected
    // warning easy to read.
    EXPECT_TRUE(FPrompt.messages.isEmpty()) << FPrompt.messages.join('\n').toStdString();
}

// Each codec choice pushes related lists. H264 switches the container to MP4 and the encoder to
// FFMpeg, and the third summary group then reads Disabled. ProRes switches the container to MOV
// and disables the bitrate while keeping the size list usable.
TEST_F(SettingsWindows, VideoCodecChoiceDrivesContainerEncoderOptionsAndSummary) {
    list("VideoEncoderList")->setCurrentIndex(vcH264);
    EXPECT_EQ(list("ContainerList")->currentText(), "MP4");
    EXPECT_EQ(list("EncoderList")->currentText(), "FFMpeg");
    EXPECT_EQ(videoSummary().first(), "Codec: H264");
    EXPECT_EQ(TSummaryTree::Read(FPanel->summaryList()).value(2).lines, QStringList({"Disabled"}));

    list("VideoEncoderList")->setCurrentIndex(vcProRes);
    EXPECT_EQ(list("ContainerList")->currentText(), "MOV");
    EXPECT_FALSE(optionList("VideobitrateList")->isEnabled());
    EXPECT_TRUE(optionList("VideoSizeList")->isEnabled());

    // MKV is set before Direct Copy is chosen, which makes the container check meaningful: had the
    // codec replaced the container, as H264 and ProRes did above, it would no longer read MKV.
    list("ContainerList")->setCurrentIndex(ctMKV);
    list("VideoEncoderList")->setCurrentIndex(vcDirectCopy);
    EXPECT_EQ(list("ContainerList")->currentText(), "MKV") << "Direct Copy keeps the container";
    EXPECT_EQ(list("EncoderList")->currentText(), "FFMpeg");
    // Direct Copy disables every option that changes the picture, including the aspect checkbox
    // and the width edit, and cuts the video summary down to the codec alone.
    for (const char* name :
         {"VideobitrateList", "VideoSizeList", "VideoFPSList", "VideoAspectRatioList"})
        EXPECT_FALSE(optionList(name)->isEnabled()) << name;
    EXPECT_FALSE(find<QCheckBox>(FPanel->advancedOptionsForm(), "ForceASRBtn")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>(FPanel->advancedOptionsForm(), "WidthEdit")->isEnabled());
    EXPECT_EQ(videoSummary(), QStringList({"Codec: Direct Copy"}));

    // With no audio codec, the audio options grey out and the second summary group names the
    // encoding method instead of codec details.
    list("AudioEncoderList")->setCurrentIndex(acNone);
    EXPECT_FALSE(optionList("AudioBitrateList")->isEnabled());
    EXPECT_FALSE(optionList("AudioSampleRateList")->isEnabled());
    EXPECT_EQ(TSummaryTree::Read(FPanel->summaryList()).value(1).lines,
              QStringList({"Method: Video-only encoding"}));
}

// Ticking the box greys out the folder controls and writes UseSourceFolder into the store at once,
// with no save call in between.
TEST_F(SettingsWindows, SameAsSourceGreysOutTheOutputFolder) {
    find<QCheckBox>(FPanel.get(), "UseSourceChkBtn")->setChecked(true);
    for (const char* name : {"BrowseBtn", "OpenBtn"})
        EXPECT_FALSE(find<QPushButton>(FPanel.get(), name)->isEnabled()) << name;
    EXPECT_FALSE(find<QLineEdit>(FPanel.get(), "DirectoryEdit")->isEnabled());
    EXPECT_TRUE(FPanel->store().conversion().UseSourceFolder);
}

// Writes a user profile as an INI file with numeric codes for codec, rate, channels, encoder and
// container. Applying it must set the lists and summary to exactly the values asserted below.
TEST_F(SettingsWindows, ChoosingAProfileAppliesItAndTheSummaryFollows) {
    test::writeTextFile(
        userProfile(QStringLiteral("[User] Talk")),
        "[Main]\nVCodec=11\nACodec=2\nABitrate=64\nASR=3\nAChan=0\nEncoder=1\nContainer=4\n");
    // The profile folder was first read in SetUp, before this file existed, so the list has to be
    // reloaded to show it.
    FPanel->LoadProfilesAndWindowState();
    QComboBox* profiles = list("ProfileList");
    const int row = profiles->findText(QStringLiteral("[User] Talk"));
    ASSERT_EQ(row, profiles->count() - 1) << "user profiles come after the built-in ones";
    profiles->setCurrentIndex(row);
    // The row is selected first, and the apply click then copies the profile into the panel's
    // lists.
    FPanel->ApplyProfileBtnClick();

    EXPECT_EQ(list("VideoEncoderList")->currentText(), "None");
    EXPECT_EQ(list("ContainerList")->currentText(), "MKV");
    EXPECT_EQ(list("EncoderList")->currentText(), "FFMpeg");
    EXPECT_EQ(videoSummary(), QStringList({"Codec: None", "Method: Audio-only encoding"}));
    EXPECT_EQ(TSummaryTree::Read(FPanel->summaryList()).value(1).lines,
              QStringList({"Codec: AAC", "Bitrate: 64 kbps", "Sample rate: 22050", "Channels: 1"}));
    // With no video codec the video bitrate stays disabled, while the audio bitrate list shows the
    // profile's value of 64.
    EXPECT_FALSE(optionList("VideobitrateList")->isEnabled());
    EXPECT_EQ(optionList("AudioBitrateList")->currentText(), "64");
}

// Changes spread over the panel and all three child windows are snapshotted from the store. The
// panel is then saved, destroyed and rebuilt from disk. Both settings structs must compare equal
// to the snapshot, and each control must show its value again.
TEST_F(SettingsWindows, EveryChoiceIsFoundAgainAfterARestart) {
    // The profile is applied first, so the later choices are made on top of profile 2. The
    // reloaded panel must then still report index 2.
    list("ProfileList")->setCurrentIndex(2);
    FPanel->ProfileListChange(2);
    list("VideoEncoderList")->setCurrentIndex(vcVP8);
    list("AudioEncoderList")->setCurrentIndex(acOggVorbis);
    find<QCheckBox>(FPanel.get(), "DoTwoPassBtn")->setChecked(true);
    find<QCheckBox>(FPanel.get(), "EnableSubBtn")->setChecked(false);
    find<QLineEdit>(FPanel.get(), "DirectoryEdit")->setText(QStringLiteral("/srv/videos/"));
    TAdvancedOptionsForm* options = FPanel->advancedOptionsForm();
    find<QComboBox>(options, "VideobitrateList")->setCurrentText(QStringLiteral("3333"));
    find<QCheckBox>(options, "X264Btn")->setChecked(true);
    find<QSlider>(options, "FlacSlider")->setValue(3);
    // The filters window is opened before its controls are edited and closed before the snapshot,
    // so whatever closing writes into the store is already in it.
    FPanel->EffectsMenuClick();
    find<QCheckBox>(FPanel->effectForm(), "CropBtn")->setChecked(true);
    find<QLineEdit>(FPanel->effectForm(), "CropWEdit")->setText(QStringLiteral("320"));
    find<QComboBox>(FPanel->settingsForm(), "AutoScaleList")->setCurrentIndex(1);
    find<QSlider>(FPanel->settingsForm(), "SubPosSlider")->setValue(80);
    FPanel->effectForm()->close();
    // These copies are taken before saving. Anything the save or the reload loses shows up as
    // inequality with the rebuilt panel's store.
    const ConversionSettings conversion = FPanel->store().conversion();
    const ProgramSettings program = FPanel->store().program();
    // Codec options and window state are saved explicitly. The rest is saved when the panel is
    // destroyed on the next line.
    FPanel->SaveCodecOptions();
    FPanel->SaveWindowState();
    FPanel.reset(); // the settings window saves when it goes

    // The new panel is built over the same core and folders, so it reads the files the old panel
    // wrote.
    FPanel = makePanel();
    EXPECT_TRUE(FPanel->store().conversion() == conversion);
    EXPECT_TRUE(FPanel->store().program() == program);
    EXPECT_EQ(list("ProfileList")->currentIndex(), 2);
    EXPECT_EQ(list("VideoEncoderList")->currentText(), "VP8");
    EXPECT_EQ(find<QLineEdit>(FPanel.get(), "DirectoryEdit")->text(), "/srv/videos/");
    EXPECT_EQ(optionList("VideobitrateList")->currentText(), "3333");
    // The slider value reappears in its companion edit, so slider and edit are still linked after
    // loading.
    EXPECT_EQ(find<QLineEdit>(FPanel->advancedOptionsForm(), "FlacLevelEdit")->text(), "3");
    EXPECT_EQ(find<QLineEdit>(FPanel->effectForm(), "CropWEdit")->text(), "320");
    EXPECT_EQ(find<QLineEdit>(FPanel->settingsForm(), "SubPosEdit")->text(), "80");
}

// While the codec options window is open the main panel is disabled, and closing the window
// re-enables it. Its own controls unlock in a chain: x264 enables the preset list and the CRF box,
// and the CRF box enables its value.
TEST_F(SettingsWindows, CodecOptionsWindowEnablesItsOwnControlsAndSavesOnClose) {
    FPanel->AdvancedOptionsBtnClick();
    TAdvancedOptionsForm* options = FPanel->advancedOptionsForm();
    ASSERT_TRUE(options->isVisible());
    EXPECT_EQ(options->windowTitle(), "Codec Options");
    EXPECT_FALSE(FPanel->isEnabled()) << "the main window waits";
    EXPECT_TRUE(options->isEnabled());

    auto* x264 = find<QCheckBox>(options, "X264Btn");
    auto* crf = find<QCheckBox>(options, "X264CRFBtn");
    auto* crfValue = find<QSpinBox>(options, "X264CRFEdit");
    EXPECT_FALSE(find<QComboBox>(options, "X264PresetList")->isEnabled());
    EXPECT_FALSE(crf->isEnabled());
    x264->setChecked(true);
    EXPECT_TRUE(find<QComboBox>(options, "X264PresetList")->isEnabled());
    EXPECT_FALSE(crfValue->isEnabled());
    crf->setChecked(true);
    EXPECT_TRUE(crfValue->isEnabled());
    crfValue->setValue(19);
    auto* custom = find<QCheckBox>(options, "FFmpegVideoCustomBtn");
    EXPECT_FALSE(find<QLineEdit>(options, "FFmpegVideoCustomEdit")->isEnabled());
    custom->setChecked(true);
    EXPECT_TRUE(find<QLineEdit>(options, "FFmpegVideoCustomEdit")->isEnabled());

    // Picking size entry 14 copies its width into WidthEdit. Going back to entry 0 keeps that
    // width but disables the edit.
    auto* sizes = find<QComboBox>(options, "VideoSizeList");
    sizes->setCurrentIndex(14);
    EXPECT_EQ(find<QLineEdit>(options, "WidthEdit")->text(), "640");
    sizes->setCurrentIndex(0);
    EXPECT_EQ(find<QLineEdit>(options, "WidthEdit")->text(), "640");
    EXPECT_FALSE(find<QLineEdit>(options, "WidthEdit")->isEnabled());
    find<QSlider>(options, "ProResQualitySlider")->setValue(7);
    EXPECT_EQ(find<QLineEdit>(options, "ProResQualityEdit")->text(), "7");

    // The codec is switched to H264 while the window is open, so the summary after closing shows
    // the CRF value set above. The padding spaces in the expected size line are part of the
    // summary text.
    list("VideoEncoderList")->setCurrentIndex(vcH264);
    options->close();
    EXPECT_TRUE(FPanel->isEnabled());
    EXPECT_EQ(videoSummary().at(1), "CRF: 19");
    EXPECT_EQ(videoSummary().at(2), "Size:  Original ");
    // Closing writes the settings file straight away. The raw file is searched for the saved CRF
    // and ProRes quality keys.
    const QString saved = test::readTextFile(FCore->folders().settingsFile());
    EXPECT_TRUE(saved.contains("crf2=19")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Quality=7"));
}

// The filters window takes its file names from the provider installed here, shows the first one
// and empties its list again on close.
TEST_F(SettingsWindows, FiltersWindowListsTheSourcesAndSavesOnClose) {
    FPanel->setSourceNamesProvider([] { return QStringList{"/v/a.mp4", "/v/b.mkv"}; });
    FPanel->EffectsMenuClick();
    TEffectForm* filters = FPanel->effectForm();
    ASSERT_TRUE(filters->isVisible());
    EXPECT_EQ(filters->windowTitle(), "Filters");
    EXPECT_EQ(filters->fileNames(), QStringList({"/v/a.mp4", "/v/b.mkv"}));
    EXPECT_EQ(find<QComboBox>(filters, "FileList")->currentIndex(), 0);
    EXPECT_FALSE(FPanel->isEnabled());

    EXPECT_FALSE(find<QComboBox>(filters, "DeintMethodList")->isEnabled());
    find<QCheckBox>(filters, "DeintBtn")->setChecked(true);
    EXPECT_TRUE(find<QComboBox>(filters, "DeintMethodList")->isEnabled());
    EXPECT_FALSE(find<QSpinBox>(filters, "VolumeFFmpegEdit")->isEnabled());
    find<QCheckBox>(filters, "VolumeBtn")->setChecked(true);
    find<QSpinBox>(filters, "VolumeMEncoderEdit")->setValue(-30);
    find<QComboBox>(filters, "RotateList")->setCurrentIndex(2);

    // A preview request goes out as a signal carrying the chosen file's row. The starting value of
    // -1 shows whether the signal fired at all.
    int previewed = -1;
    QObject::connect(filters, &TEffectForm::previewRequested, [&](int row) { previewed = row; });
    find<QComboBox>(filters, "FileList")->setCurrentIndex(1);
    find<QPushButton>(filters, "PreviewBtn")->click();
    EXPECT_EQ(previewed, 1);

    filters->close();
    EXPECT_TRUE(FPanel->isEnabled());
    EXPECT_TRUE(filters->fileNames().isEmpty());
    // A separate store over the same paths shows that the effects were written to disk on close
    // and not only kept in memory.
    TSettingsStore reread(TSettingsStore::pathsOf(*FCore), FPrompt);
    reread.LoadEffects();
    EXPECT_TRUE(reread.conversion().EnableDeint);
    EXPECT_EQ(reread.conversion().VolumeMEncoder, -30);
    EXPECT_EQ(reread.conversion().RotateMode, 2);
}

// The settings window has four named tabs, and the panel's subtitle button opens it on the
// subtitle page.
TEST_F(SettingsWindows, SettingsWindowResetsAndKeepsTheMainWindowWaitingForCodecOptions) {
    TSettingsForm* settings = FPanel->settingsForm();
    EXPECT_EQ(settings->windowTitle(), "Settings");
    const QStringList tabs{"General", "Subtitle", "Encoding", "Video Downloader"};
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(settings->pages()->tabText(i), tabs.at(i));

    find<QPushButton>(FPanel.get(), "SubtitleOptionsBtn")->click();
    EXPECT_EQ(settings->pages()->currentIndex(), TSettingsForm::SubtitlePage);
    find<QLineEdit>(settings, "DefaultScaleEdit")->setText(QStringLiteral("30"));
    find<QComboBox>(settings, "AutoScaleList")->setCurrentIndex(0);
    find<QCheckBox>(settings, "ThreadsBtn")->setChecked(true);
    find<QComboBox>(settings, "ProcessList")->setCurrentIndex(0);
    // Process reset chooses one less than the processor count, capped at 16. For example, 8
    // processors give index 7 and 32 give index 15.
    find<QPushButton>(settings, "ProcessResetBtn")->click();
    EXPECT_EQ(find<QComboBox>(settings, "ProcessList")->currentIndex(),
              qMin(FPanel->store().processorCount(), 16) - 1);

    // Reset asks first, and the fixture's prompt answers yes. Defaults such as scale 15 and
    // threads off come back, while the auto scale list keeps its value.
    find<QPushButton>(settings, "ResetBtn")->click();
    EXPECT_EQ(FPrompt.questions.last(), "Reset: Reset all settings to their default values?");
    EXPECT_EQ(find<QLineEdit>(settings, "DefaultScaleEdit")->text(), "15");
    EXPECT_FALSE(find<QCheckBox>(settings, "ThreadsBtn")->isChecked());
    EXPECT_EQ(find<QComboBox>(settings, "AutoScaleList")->currentIndex(), 0) << "not reset";

    // Both windows are opened before settings is closed. Closing settings alone must leave the
    // panel disabled while codec options is still open, so the panel has to account for more than
    // one open child.
    FPanel->AdvancedOptionsBtnClick();
    FPanel->SettingsBtnClick();
    settings->close();
    EXPECT_FALSE(FPanel->isEnabled()) << "the codec options window is still open";
    FPanel->advancedOptionsForm()->close();
    EXPECT_TRUE(FPanel->isEnabled());
}

// The name asker is replaced so that New gets a name without showing a dialog. Save is enabled
// while there are unsaved changes. Saving writes the user profile file and selects it in the
// panel's own list.
TEST_F(SettingsWindows, ProfileEditorCreatesSavesAndAsksBeforeLosingChanges) {
    TProfileForm* editor = FPanel->profileForm();
    editor->setNameAsker([] { return QStringLiteral("Travel"); });
    FPanel->EditProfileBtnClick();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "Profile Editor");
    auto* save = find<QPushButton>(editor, "SaveBtn");
    EXPECT_FALSE(save->isEnabled());

    editor->NewBtnClick();
    EXPECT_EQ(find<QComboBox>(editor, "ProfileList")->currentText(), "[User] Travel");
    EXPECT_TRUE(save->isEnabled());
    find<QComboBox>(editor, "VCodecList")->setCurrentIndex(vcX265);
    find<QLineEdit>(editor, "CustomVideoEdit")
        ->setText(QStringLiteral("-x265-params log-level=error"));
    save->click();
    EXPECT_FALSE(save->isEnabled());
    ASSERT_TRUE(QFile::exists(userProfile(QStringLiteral("[User] Travel"))));
    EXPECT_EQ(list("ProfileList")->currentText(), "[User] Travel") << "the main list follows";

    find<QComboBox>(editor, "VBitrateList")->setCurrentText(QStringLiteral("1500"));
    EXPECT_TRUE(save->isEnabled());
    // Reset values puts the editor back to defaults (Xvid, 512) without saving, which leaves
    // unsaved changes for the close question below.
    find<QPushButton>(editor, "ResetValuesBtn")->click();
    EXPECT_EQ(find<QComboBox>(editor, "VCodecList")->currentText(), "Xvid");
    EXPECT_EQ(find<QComboBox>(editor, "VBitrateList")->currentText(), "512");

    editor->close();
    EXPECT_EQ(FPrompt.questions.last(), "Confirm: You changed some values. Close anyway?");
    EXPECT_FALSE(editor->isVisible()) << "answered Yes";
    EXPECT_TRUE(FPanel->isEnabled());

    // The saved profile is applied to the panel through its list, and the codec chosen in the
    // editor comes back.
    FPanel->ProfileListChange(list("ProfileList")->currentIndex());
    EXPECT_EQ(list("VideoEncoderList")->currentText(), "x265");
    // The editor started from the current settings, whose encoder is MEncoder.
    EXPECT_EQ(FPanel->store().conversion().CustomMEncoderVideo, "-x265-params log-level=error");
}

// A separate panel is built with a prompt that answers no, because the fixture's prompt answers
// yes. Closing the editor after changing the width asks exactly once; the window stays open and
// the panel stays disabled.
TEST_F(SettingsWindows, ProfileEditorStaysOpenWhenTheUserKeepsEditing) {
    test::TRecordingPrompt no(false);
    TConversionPanel panel(*FCore, no);
    panel.LoadProfilesAndWindowState();
    panel.EditProfileBtnClick();
    TProfileForm* editor = panel.profileForm();
    find<QLineEdit>(editor, "WidthEdit")->setText(QStringLiteral("1234"));
    editor->close();
    EXPECT_EQ(no.questions, QStringList({"Confirm: You changed some values. Close anyway?"}));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(panel.isEnabled());
}

TEST_F(SettingsWindows, MenusOpenTheWindows) {
    QMenu edit, tools;
    // Only the edit and tools menus are passed in; the other two slots are null.
    FPanel->populateMenus(TMainMenus{nullptr, &edit, &tools, nullptr});
    EXPECT_EQ(actionTexts(edit), QStringList({"Settings"}));
    EXPECT_EQ(actionTexts(tools), QStringList({"Custom Options", "Video-Audio Effects"}));
    tools.actions().at(0)->trigger();
    EXPECT_TRUE(FPanel->advancedOptionsForm()->isVisible());
    FPanel->advancedOptionsForm()->close();
    edit.actions().at(0)->trigger();
    EXPECT_TRUE(FPanel->settingsForm()->isVisible());
    FPanel->settingsForm()->close();
}

// Typing into an editable list keeps exactly what was typed, also when it is the beginning of a
// longer entry ("1000" of "10000"), also after the focus leaves.
TEST_F(SettingsWindows, EditableListsKeepWhatWasTyped) {
    // Each case names the window, the list, the text to type and a getter that reads where the
    // value lands, either in the store or in the profile being edited.
    struct TCase {
        QWidget* window;
        const char* list;
        QString typed;
        std::function<QString()> stored;
    };
    TAdvancedOptionsForm* options = FPanel->advancedOptionsForm();
    TProfileForm* editor = FPanel->profileForm();
    // These are references, so the getters read the values at the moment they run, after typing.
    const ConversionSettings& settings = FPanel->store().conversion();
    const TProfile& profile = editor->editor().values();
    const QList<TCase> cases{
        {options, "VideobitrateList", "1000", [&] { return settings.VideoBitrate; }},
        {options, "AudioBitrateList", "22", [&] { return settings.AudioBitrate; }},
        {editor, "VBitrateList", "1000", [&] { return profile.VBitrate; }},
        {editor, "VSizeList", "720x4", [&] { return profile.VideoSize; }},
        {editor, "VFPSList", "2", [&] { return profile.FPS; }},
        {editor, "ABitrateList", "22", [&] { return profile.ABitrate; }},
    };
    // Counts the editable combo boxes in both windows, so an editable list that has no case here
    // makes the test fail.
    int editableLists = 0;
    for (QWidget* window : {static_cast<QWidget*>(options), static_cast<QWidget*>(editor)}) {
        for (const QComboBox* combo : window->findChildren<QComboBox*>())
            editableLists += combo->isEditable() ? 1 : 0;
    }
    EXPECT_EQ(editableLists, cases.size()) << "every editable list has its case";

    // Each window is shown and activated first, because key clicks and focus act only in the
    // active window. The typed text must not already be an entry, so only completion could turn it
    // into a different one.
    for (const TCase& c : cases) {
        c.window->show();
        c.window->windowHandle()->requestActivate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.window->isActiveWindow(); })) << c.list;
        QComboBox* combo = find<QComboBox>(c.window, c.list);
        ASSERT_EQ(combo->findText(c.typed), -1) << c.list;
        // Completion acts only in a list that has the keyboard focus.
        combo->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->lineEdit()->hasFocus(); })) << c.list;
        // Selecting all first makes the keystrokes replace the current text instead of adding to
        // it.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), c.typed);
        EXPECT_EQ(combo->currentText(), c.typed) << c.list;
        EXPECT_EQ(c.stored(), c.typed) << c.list;
        // Losing focus is a second point where the text could be replaced by a matching entry, so
        // the shown and stored values are both checked again.
        combo->clearFocus();
        EXPECT_EQ(combo->currentText(), c.typed) << c.list;
        EXPECT_EQ(c.stored(), c.typed) << c.list;
    }
    // The loop showed both windows, and they are hidden again here.
    options->hide();
    editor->hide();
}
