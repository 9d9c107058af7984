/*
 * Tests for TProfileEditor over a settings-store fixture. Each test first writes three built-in
 * profiles with bitrate 1000 and one user profile with bitrate 3000, reloads the store, and only
 * then builds the editor and calls FormCreate. The tests drive the editor as a dialog would:
 * selecting rows, sending values through EditValues, and pressing New, Save, Delete, Refresh and
 * Reset. They then check the editor's names, selection and save state, the store's list and
 * ProfileIndex, the files on disk, and what the fixture's prompt recorded.
 */
#include "settings/ProfileEditor.h"

#include "SettingsStoreFixture.h"
#include "TestSupport.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>

using namespace brivantor;

namespace {

class ProfileEditing : public test::SettingsStoreFixture {
protected:
    void SetUp() override {
        test::SettingsStoreFixture::SetUp();
        // Different bitrates for built-in and user files let a loaded VBitrate show which file the
        // fields came from.
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            writeProfile(builtInProfile(name), 1000);
        writeProfile(userProfile("[User] Mine"), 3000);
        ASSERT_TRUE(FStore->ReloadProfiles(-1));
        FEditor = std::make_unique<TProfileEditor>(*FStore);
        FEditor->FormCreate();
    }

    void writeProfile(const QString& file, int bitrate) {
        test::writeTextFile(file, QStringLiteral("[Main]\nVBitrate=%1\n").arg(bitrate));
    }

    QString storedBitrate(const QString& file) const {
        return TSettingsFile(file).readString("Main", "VBitrate", "");
    }

    // Copies the current values, changes only VBitrate and sends them back. The tests expect each
    // such call to enable saving.
    void edit(const QString& bitrate) {
        TProfile values = FEditor->values();
        values.VBitrate = bitrate;
        FEditor->EditValues(values);
    }

    std::unique_ptr<TProfileEditor> FEditor;
};

} // namespace

TEST_F(ProfileEditing, StartsWithTheListAndTheCurrentSettings) {
    EXPECT_EQ(FEditor->names(), QStringList({"Alpha", "Beta", "Gamma", "[User] Mine"}));
    // -1 means no row is selected before FormShow, and the fields hold the store's current
    // conversion settings.
    EXPECT_EQ(FEditor->index(), -1);
    EXPECT_TRUE(FEditor->values() == TProfile::FromSettings(FStore->conversion()));
    EXPECT_EQ(FEditor->values().VideoSize, "352x288");
    EXPECT_FALSE(FEditor->saveEnabled());
}

TEST_F(ProfileEditing, ShowingSelectsTheMainRowAndLoadsIt) {
    // Row 3 is "[User] Mine", after the three built-ins.
    FStore->setMainProfileIndex(3);
    FEditor->FormShow();
    EXPECT_EQ(FEditor->currentName(), "[User] Mine");
    EXPECT_EQ(FEditor->values().VBitrate, "3000");
    EXPECT_FALSE(FEditor->saveEnabled());
}

TEST_F(ProfileEditing, NewAddsAUserNameWithoutWritingAFile) {
    // An empty name adds nothing and shows no message; the only message recorded comes from the
    // slash name.
    FEditor->NewBtnClick("");
    EXPECT_EQ(FEditor->names().size(), 4);
    FEditor->NewBtnClick("bad/name");
    EXPECT_EQ(FPrompt.messages, QStringList({"Given profile name is not valid!"}));
    EXPECT_EQ(FEditor->names().size(), 4);
    EXPECT_FALSE(FEditor->saveEnabled());

    // New adds the "[User] " prefix, appends the name last and selects it. Saving becomes
    // possible, but no file is written yet.
    FEditor->NewBtnClick("Phone");
    EXPECT_EQ(FEditor->names().last(), "[User] Phone");
    EXPECT_EQ(FEditor->currentName(), "[User] Phone");
    EXPECT_TRUE(FEditor->saveEnabled());
    EXPECT_FALSE(QFile::exists(userProfile("[User] Phone")));
    EXPECT_EQ(FStore->profileNames().size(), 4) << "the main list only changes on saving";
}

TEST_F(ProfileEditing, SaveKeepsTheSavedProfileSelectedInBothLists) {
    // On saving, "[User] Archive" sorts before "[User] Mine", so it moves to row 3, and the
    // store's ProfileIndex follows it there.
    FEditor->NewBtnClick("Archive");
    edit("777");
    FEditor->SaveBtnClick();
    ASSERT_TRUE(QFile::exists(userProfile("[User] Archive")));
    EXPECT_EQ(storedBitrate(userProfile("[User] Archive")), "777");
    const QStringList expected{"Alpha", "Beta", "Gamma", "[User] Archive", "[User] Mine"};
    EXPECT_EQ(FEditor->names(), expected);
    EXPECT_EQ(FStore->profileNames(), expected);
    EXPECT_EQ(FEditor->currentName(), "[User] Archive");
    EXPECT_EQ(FStore->windowState().ProfileIndex, 3);
    EXPECT_FALSE(FEditor->saveEnabled());

    TSettingsFile saved(userProfile("[User] Archive"));
    // Every profile key is written, including the ones this test did not edit.
    for (const char* key :
         {"VCodec", "VBitrate", "VideoSize", "Width", "Height", "FPS", "VAR", "ACodec", "ABitrate",
          "ASR", "AChan", "Encoder", "Container", "CustomAudio", "CustomVideo"})
        EXPECT_TRUE(saved.valueExists("Main", key)) << key;
    EXPECT_EQ(saved.readString("Main", "VideoSize", ""), "352x288");
}

TEST_F(ProfileEditing, SavingABuiltInNameRewritesThatFile) {
    // Row 1 is the built-in "Beta".
    FEditor->ProfileListChange(1);
    EXPECT_EQ(FEditor->values().VBitrate, "1000");
    edit("4000");
    EXPECT_TRUE(FEditor->saveEnabled());
    FEditor->SaveBtnClick();
    EXPECT_EQ(storedBitrate(builtInProfile("Beta")), "4000");
    EXPECT_EQ(FEditor->index(), 1);
    EXPECT_EQ(FStore->windowState().ProfileIndex, 1);
}

TEST_F(ProfileEditing, SaveWithoutASelectionExplains) {
    // With no row selected (index -1), Save refuses with an error but keeps the edit pending.
    edit("900");
    FEditor->SaveBtnClick();
    EXPECT_EQ(FPrompt.messages,
              QStringList(
                  {"Please select an existing profile or create a new one using \"New\" button."}));
    EXPECT_EQ(FPrompt.captions, QStringList({"Error"}));
    EXPECT_TRUE(FEditor->saveEnabled());
}

TEST_F(ProfileEditing, FailedSaveIsReportedAndKeepsTheEdits) {
    FEditor->NewBtnClick("Blocked");
    // A folder where the profile file should go: it cannot be replaced by a file.
    QDir().mkpath(userProfile("[User] Blocked"));
    edit("555");
    FEditor->SaveBtnClick();
    ASSERT_EQ(FPrompt.messages.size(), 1);
    EXPECT_TRUE(FPrompt.messages.first().startsWith("Cannot save profile!"));
    EXPECT_TRUE(FEditor->saveEnabled());
    EXPECT_EQ(FEditor->currentName(), "[User] Blocked");
    EXPECT_EQ(FEditor->values().VBitrate, "555");
}

TEST_F(ProfileEditing, DeleteSelectsTheSameRowOrTheOneBefore) {
    // Deleting row 1 moves Gamma into row 1, and it is selected. Later, row 2 ("[User] Mine") is
    // the last row, so deleting it selects the row before it, Gamma again at 1.
    FEditor->ProfileListChange(1);
    FEditor->DeleteBtnClick();
    EXPECT_FALSE(QFile::exists(builtInProfile("Beta")));
    EXPECT_EQ(FEditor->names(), QStringList({"Alpha", "Gamma", "[User] Mine"}));
    EXPECT_EQ(FEditor->currentName(), "Gamma");
    EXPECT_EQ(FStore->windowState().ProfileIndex, 1);
    EXPECT_FALSE(FEditor->saveEnabled());

    FEditor->ProfileListChange(2);
    edit("1234"); // unsaved edits of the profile that goes
    FEditor->DeleteBtnClick();
    EXPECT_EQ(FEditor->names(), QStringList({"Alpha", "Gamma"}));
    EXPECT_EQ(FEditor->currentName(), "Gamma") << "the last row went: the new last is selected";
    EXPECT_EQ(FStore->windowState().ProfileIndex, 1);
    // Gamma's file is read again, so the unsaved 1234 is dropped.
    EXPECT_EQ(FEditor->values().VBitrate, "1000") << "the fields show the selected profile";
    EXPECT_FALSE(FEditor->saveEnabled());
}

TEST_F(ProfileEditing, DeleteAsksFirstAndNoKeepsTheFile) {
    // A prompt that answers no, with a separate store and editor on the same folders, so FEditor
    // is not touched.
    test::TRecordingPrompt no(false);
    TSettingsStore store(paths(), no);
    ASSERT_TRUE(store.ReloadProfiles(-1));
    TProfileEditor editor(store);
    editor.FormCreate();
    editor.ProfileListChange(3);
    editor.DeleteBtnClick();
    editor.ProfileListChange(0);
    editor.DeleteBtnClick();
    // A user profile gets the short question, and a built-in one gets the added note about the
    // program's folder.
    EXPECT_EQ(no.questions,
              QStringList({"Confirm: Delete the profile \"[User] Mine\"?",
                           "Confirm: Delete the profile \"Alpha\"?\nIt is a built-in profile: its "
                           "file is removed from the program's folder."}));
    EXPECT_TRUE(QFile::exists(userProfile("[User] Mine")));
    EXPECT_TRUE(QFile::exists(builtInProfile("Alpha")));
    EXPECT_EQ(editor.names().size(), 4);
    EXPECT_EQ(editor.currentName(), "Alpha");
    EXPECT_TRUE(no.messages.isEmpty());

    // FEditor's own prompt answers yes here: the question is recorded and the file is removed.
    FEditor->ProfileListChange(3);
    FEditor->DeleteBtnClick();
    EXPECT_EQ(FPrompt.questions, QStringList({"Confirm: Delete the profile \"[User] Mine\"?"}));
    EXPECT_FALSE(QFile::exists(userProfile("[User] Mine")));
}

TEST_F(ProfileEditing, DeletingAMissingProfileChangesNothing) {
    // A new name that was never saved has no file, so Delete reports it and keeps all five rows.
    FEditor->NewBtnClick("Unsaved");
    FEditor->DeleteBtnClick();
    EXPECT_EQ(FPrompt.messages, QStringList({"Selected profile somehow does not exist!"}));
    EXPECT_EQ(FEditor->currentName(), "[User] Unsaved");
    EXPECT_EQ(FEditor->names().size(), 5);
    EXPECT_TRUE(FEditor->saveEnabled());
}

// What the reset values encode to is proven by the encode matrix; here: what they leave alone,
// and that the size fields agree with the size row.
TEST_F(ProfileEditing, ResetValuesKeepContainerAndCustomTexts) {
    TProfile values = FEditor->values();
    values.Container = ctMKV;
    values.Width = QStringLiteral("111");
    values.CustomAudio = QStringLiteral("-ac 1");
    values.CustomVideo = QStringLiteral("-g 5");
    values.VCodec = vcH264;
    FEditor->EditValues(values);
    // FormClose comes before the reset. The expected values are the defaults plus the container
    // and two custom texts, while Width 111 and H264 go back to their defaults.
    FEditor->FormClose();
    FEditor->ResetValuesBtnClick();
    const TProfile& v = FEditor->values();
    TProfile expected;
    expected.ResetValues();
    expected.Container = ctMKV;
    expected.CustomAudio = QStringLiteral("-ac 1");
    expected.CustomVideo = QStringLiteral("-g 5");
    EXPECT_TRUE(v == expected);
    EXPECT_EQ(v.VideoSize, "352x288");
    EXPECT_EQ(v.Width + QLatin1Char('x') + v.Height, v.VideoSize);
    EXPECT_FALSE(FEditor->saveEnabled());
}

// A profile file without keys reads as a size row whose fields agree with it.
TEST_F(ProfileEditing, EmptyProfileSizeFieldsMatchItsSizeRow) {
    // A file holding only the section header. Refresh lists it, and the cast turns indexOf's
    // qsizetype into the int the editor takes.
    test::writeTextFile(builtInProfile("Bare"), "[Main]\n");
    FEditor->RefreshBtnClick();
    FEditor->ProfileListChange(static_cast<int>(FEditor->names().indexOf(QStringLiteral("Bare"))));
    const TProfile& v = FEditor->values();
    EXPECT_EQ(v.Width + QLatin1Char('x') + v.Height, v.VideoSize);
}

TEST_F(ProfileEditing, RefreshKeepsTheRowWhileItExists) {
    // Delta sorts before Gamma, so after Refresh row 3 names Gamma. The row number is kept, not
    // the name.
    FEditor->ProfileListChange(3);
    test::writeTextFile(builtInProfile("Delta"), "[Main]\n");
    FEditor->RefreshBtnClick();
    EXPECT_EQ(FEditor->names().size(), 5);
    EXPECT_EQ(FEditor->index(), 3);

    QFile::remove(builtInProfile("Delta"));
    QFile::remove(userProfile("[User] Mine"));
    // Row 4 is chosen while the list still shows five names. After Refresh only three files
    // remain, so row 4 no longer exists and the index becomes -1.
    FEditor->ProfileListChange(4);
    FEditor->RefreshBtnClick();
    EXPECT_EQ(FEditor->index(), -1);
}

TEST_F(ProfileEditing, ClosingWithUnsavedChangesAsks) {
    // With no edits the form closes without asking. With edits it asks, and this prompt's yes
    // allows the close.
    EXPECT_TRUE(FEditor->FormCloseQuery());
    EXPECT_TRUE(FPrompt.questions.isEmpty());
    edit("999");
    EXPECT_TRUE(FEditor->FormCloseQuery());
    EXPECT_EQ(FPrompt.questions, QStringList({"Confirm: You changed some values. Close anyway?"}));

    test::TRecordingPrompt no(false);
    TSettingsStore store(paths(), no);
    TProfileEditor editor(store);
    editor.FormCreate();
    // Sending back unchanged values still counts as an edit. The no answer then blocks the close,
    // and FormClose drops the pending save.
    editor.EditValues(editor.values());
    EXPECT_FALSE(editor.FormCloseQuery());
    editor.FormClose();
    EXPECT_FALSE(editor.saveEnabled());
}
