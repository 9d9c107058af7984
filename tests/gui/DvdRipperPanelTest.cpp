// The "DVD" page of the DVD Ripper tab as the user meets it, drawn off screen, reading the test
// disc with the real MPlayer.
#include "dvd/DvdRipperPanel.h"

#include "DvdFixture.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "app/MainForm.h"
#include "dvd/DVDRipperTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// Entry texts of a combo box, in order.
QStringList itemsOf(const QComboBox* list) {
    QStringList items;
    for (int index = 0; index < list->count(); ++index)
        items << list->itemText(index);
    return items;
}

// Selects the third main page, the DVD Ripper tab, but reads nothing, so each test starts from an
// empty DVD page.
class DvdRipperPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(outDir())));
        FCore = makeBuiltCore(FPrompt, FBranding, FRoot.path());
        FForm = std::make_unique<TMainForm>(*FCore, FPrompt, QStringList());
        FForm->show();
        FForm->mainPages()->setCurrentIndex(2);
        FPanel = FForm->dvdRipperPanel();
        ASSERT_NE(FPanel, nullptr);
    }

    // Clicks `button` and waits until the folder has been read.
    void readBy(QPushButton* button) {
        QSignalSpy finished(&FPanel->tab(), &TDVDRipperTab::readFinished);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(finished.wait(60000));
    }

    QTemporaryDir FRoot;
    TBranding FBranding;
    TRecordingPrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
    std::unique_ptr<TMainForm> FForm;
    TDvdRipperPanel* FPanel = nullptr;
};

} // namespace

// The DVD Ripper tab holds a two-page tab widget. The first page is this panel, and the second
// page carries the object name DVDJobsPage and is the form's dvdJobsPage().
TEST_F(DvdRipperPanelTest, TheTabHoldsTheDvdPageAndAnEmptyJobsPage) {
    QTabWidget* pages = FForm->dvdPages();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(FForm->mainPages()->tabText(2), QStringLiteral("DVD Ripper"));
    EXPECT_TRUE(FForm->dvdPage()->isAncestorOf(pages));
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("DVD"));
    EXPECT_EQ(pages->widget(0), FPanel);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("DVD Jobs"));
    EXPECT_EQ(pages->widget(1)->objectName(), QStringLiteral("DVDJobsPage"));
    EXPECT_EQ(FForm->dvdJobsPage(), pages->widget(1));
}

// The disc is copied into a folder named FILM.2010. The suggested output name begins with FILM,
// followed by title 1 and the full chapter range 1-3.
TEST_F(DvdRipperPanelTest, ReadShowsTheLoadingPanelThenTheTitles) {
    const QString disc = copyDvdFolder(FRoot.filePath(QStringLiteral("FILM.2010")));
    QTest::keyClicks(FPanel->DVDFolderEdit, disc);
    QSignalSpy finished(&FPanel->tab(), &TDVDRipperTab::readFinished);
    QTest::mouseClick(FPanel->ReadDVDBtn, Qt::LeftButton);
    // These checks run right after the click, while the read is still going: the whole form is
    // disabled and the loading panel is shown.
    EXPECT_FALSE(FForm->isEnabled());
    EXPECT_TRUE(FPanel->LoadingPnl->isVisible());
    EXPECT_EQ(FPanel->LoadingLabel->text(), QStringLiteral("Reading title count"));
    EXPECT_EQ(FPanel->LoadingIndicator->maximum(), 0); // running
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(FForm->isEnabled());
    EXPECT_FALSE(FPanel->LoadingPnl->isVisible());

    EXPECT_EQ(itemsOf(FPanel->TitlesList),
              (QStringList{"Title 1, Duration: 00:00:03.000", "Title 2, Duration: 00:00:02.000",
                           "Title 3, Duration: 00:00:01.000"}));
    EXPECT_EQ(FPanel->TitlesList->currentIndex(), 0);
    EXPECT_EQ(itemsOf(FPanel->DVDAudioTracksList),
              (QStringList{"128, AC3 (MONO), EN", "129, AC3 (MONO), DE"}));
    EXPECT_EQ(FPanel->DVDAudioTracksList->currentIndex(), 0);
    EXPECT_EQ(itemsOf(FPanel->DVDSubtitleTracksList), QStringList{"0, EN"});
    // Title 1 has three chapters; start defaults to the first and end to the last, index 2.
    EXPECT_EQ(itemsOf(FPanel->StartChaperList).size(), 3);
    EXPECT_EQ(FPanel->StartChaperList->currentIndex(), 0);
    EXPECT_EQ(FPanel->EndChapterList->currentIndex(), 2);
    EXPECT_EQ(FPanel->OutputFileNameEdit->text(), QStringLiteral("FILM_title1_chapters1-3"));

    // The controls drive the same rules: an end before the start moves the start.
    FPanel->StartChaperList->setCurrentIndex(2);
    EXPECT_EQ(FPanel->EndChapterList->currentIndex(), 2);
    // Setting start to index 2 leaves end at 2. Moving end to 1 pulls start down to 1, and the
    // name shows the 1-based chapters 2-2.
    FPanel->EndChapterList->setCurrentIndex(1);
    EXPECT_EQ(FPanel->StartChaperList->currentIndex(), 1);
    EXPECT_EQ(FPanel->OutputFileNameEdit->text(), QStringLiteral("FILM_title1_chapters2-2"));

    // Next moves to title 2, whose single audio track, lack of subtitles and single chapter refill
    // the lists and make the name chapters1-1. Title 3 has no audio track, and Next on the last
    // title stays put.
    QTest::mouseClick(FPanel->DVDNextTitleBtn, Qt::LeftButton);
    EXPECT_EQ(FPanel->TitlesList->currentIndex(), 1);
    EXPECT_EQ(itemsOf(FPanel->DVDAudioTracksList), QStringList{"0, MPEG1 (STEREO), FR"});
    EXPECT_EQ(FPanel->DVDSubtitleTracksList->count(), 0);
    EXPECT_EQ(FPanel->OutputFileNameEdit->text(), QStringLiteral("FILM_title2_chapters1-1"));
    FPanel->TitlesList->setCurrentIndex(2);
    EXPECT_EQ(FPanel->DVDAudioTracksList->count(), 0);
    QTest::mouseClick(FPanel->DVDNextTitleBtn, Qt::LeftButton);
    EXPECT_EQ(FPanel->TitlesList->currentIndex(), 2);

    // A typed name is what the tab keeps.
    FPanel->OutputFileNameEdit->clear();
    QTest::keyClicks(FPanel->OutputFileNameEdit, QStringLiteral("Holiday"));
    EXPECT_EQ(FPanel->tab().OutputFileName(), QStringLiteral("Holiday"));
    EXPECT_TRUE(FPrompt.messages.isEmpty());
}

// SetDVDFolder sets the folder on the tab directly rather than by typing. Each switch greys out
// only its own list, and clicking it again brings the list back. The second audio entry maps to
// stream 129.
TEST_F(DvdRipperPanelTest, TheSwitchesGreyOutTheirTrackLists) {
    FPanel->tab().SetDVDFolder(dvdFolder());
    readBy(FPanel->ReadDVDBtn);
    FPanel->DisableAudioBtn->click();
    EXPECT_TRUE(FPanel->tab().DisableAudio());
    EXPECT_FALSE(FPanel->DVDAudioTracksList->isEnabled());
    EXPECT_TRUE(FPanel->DVDSubtitleTracksList->isEnabled());
    FPanel->DisableSubBtn->click();
    EXPECT_FALSE(FPanel->DVDSubtitleTracksList->isEnabled());
    FPanel->DisableAudioBtn->click();
    EXPECT_TRUE(FPanel->DVDAudioTracksList->isEnabled());
    FPanel->DVDAudioTracksList->setCurrentIndex(1);
    ASSERT_NE(FPanel->tab().SelectedAudioStream(), nullptr);
    EXPECT_EQ(FPanel->tab().SelectedAudioStream()->ID, QStringLiteral("129"));
}

// The folder chooser is replaced by a lambda that captures chosen by reference, so each later
// click gets its current value. Open DVD reads the folder, while Browse only fills the edit and
// empties the page. An empty answer acts as a cancelled dialog and changes nothing.
TEST_F(DvdRipperPanelTest, OpenDvdReadsTheChosenFolderAndBrowsingOnlyEmptiesThePage) {
    QString chosen = dvdFolder();
    FPanel->setFolderChooser([&](const QString&, const QString&) { return chosen; });
    readBy(FPanel->OpenDVDBtn);
    EXPECT_EQ(FPanel->DVDFolderEdit->text(), dvdFolder());
    EXPECT_EQ(FPanel->TitlesList->count(), 3);

    chosen = FRoot.path();
    QTest::mouseClick(FPanel->DVDFolderBrowseBtn, Qt::LeftButton);
    EXPECT_EQ(FPanel->DVDFolderEdit->text(), FRoot.path());
    EXPECT_EQ(FPanel->TitlesList->count(), 0);
    EXPECT_EQ(FPanel->StartChaperList->count(), 0);
    EXPECT_TRUE(FPanel->OutputFileNameEdit->text().isEmpty());
    EXPECT_FALSE(FPanel->tab().Reading());

    // A cancelled dialog changes nothing.
    chosen.clear();
    QTest::mouseClick(FPanel->OpenDVDBtn, Qt::LeftButton);
    EXPECT_FALSE(FPanel->tab().Reading());
    EXPECT_EQ(FPanel->DVDFolderEdit->text(), FRoot.path());
}

// A missing folder is refused with one error message and caption before any read, and the form
// stays enabled. The Add and Start job buttons only emit their request signals from this panel,
// once per click.
TEST_F(DvdRipperPanelTest, AMissingFolderIsRefusedAndTheJobButtonsOnlyAnnounceThemselves) {
    QTest::keyClicks(FPanel->DVDFolderEdit, FRoot.filePath(QStringLiteral("gone")));
    QTest::mouseClick(FPanel->ReadDVDBtn, Qt::LeftButton);
    EXPECT_EQ(FPrompt.messages, QStringList{QStringLiteral("Selected DVD folder doesn't exist.")});
    EXPECT_EQ(FPrompt.captions, QStringList{QStringLiteral("Error")});
    EXPECT_TRUE(FForm->isEnabled());

    QSignalSpy add(FPanel, &TDvdRipperPanel::addToJobsRequested);
    QSignalSpy start(FPanel, &TDvdRipperPanel::startJobsRequested);
    QTest::mouseClick(FPanel->DVDAddtoBatchBtn, Qt::LeftButton);
    QTest::mouseClick(FPanel->StartDVDJobsBtn, Qt::LeftButton);
    EXPECT_EQ(add.count(), 1);
    EXPECT_EQ(start.count(), 1);
}

// A folder a user might pick that holds no DVD: reading it says so instead of showing nothing.
TEST_F(DvdRipperPanelTest, AFolderWithoutADvdSaysNoTitlesWereFound) {
    const QString photos = makeNotDvdFolder(FRoot.filePath(QStringLiteral("Photos")));
    QTest::keyClicks(FPanel->DVDFolderEdit, photos);
    readBy(FPanel->ReadDVDBtn);
    // The message quotes the folder path that was read.
    EXPECT_EQ(FPrompt.messages,
              QStringList{QStringLiteral("No DVD titles found in \"%1\".").arg(photos)});
    EXPECT_EQ(FPrompt.captions, QStringList{QStringLiteral("Error")});
    EXPECT_EQ(FPanel->TitlesList->count(), 0);
    EXPECT_TRUE(FForm->isEnabled());
}
