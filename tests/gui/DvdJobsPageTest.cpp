// The "DVD Jobs" page as the user meets it, drawn off screen: jobs added from the "DVD" page
// after reading the test disc, run with the real tools, removed and cleared.
#include "dvd/DvdJobsPage.h"

#include "DvdFixture.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "app/MainForm.h"
#include "dvd/DVDJobList.h"
#include "dvd/DVDRipperTab.h"
#include "dvd/DVDRun.h"
#include "dvd/DvdRipperPanel.h"
#include "run/ProgressList.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionPanel.h"
#include "settings/ConversionSettings.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// Gives the entry texts of a combo box in order, for comparison with an expected list.
QStringList itemsOf(const QComboBox* list) {
    QStringList items;
    for (int index = 0; index < list->count(); ++index)
        items << list->itemText(index);
    return items;
}

// Each test starts on the DVD Ripper tab with the test disc already read and its third title
// selected, so jobs can be added at once. FCore is declared before FForm, so the form is destroyed
// first.
class DvdJobsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(outDir())));
        FCore = makeBuiltCore(FPrompt, FBranding, FRoot.path());
        FForm = std::make_unique<TMainForm>(*FCore, FPrompt, QStringList());
        FForm->show();
        QTabWidget* pages = FForm->mainPages();
        // The tab is found by its text rather than by an index; the ASSERT after the loop fails if
        // no page carries that text.
        for (int index = 0; index < pages->count(); ++index) {
            if (pages->tabText(index) == QLatin1String("DVD Ripper"))
                pages->setCurrentIndex(index);
        }
        ASSERT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("DVD Ripper"));
        FPanel = FForm->dvdRipperPanel();
        FJobs = FForm->dvdJobs();
        ASSERT_NE(FJobs, nullptr);
        // The spy exists before the click, so it is already listening when the read is started.
        QSignalSpy finished(&FPanel->tab(), &TDVDRipperTab::readFinished);
        QTest::keyClicks(FPanel->DVDFolderEdit, dvdFolder());
        QTest::mouseClick(FPanel->ReadDVDBtn, Qt::LeftButton);
        ASSERT_TRUE(finished.wait(60000));
        // The short video-only title rips in a moment.
        FPanel->TitlesList->setCurrentIndex(
            FPanel->TitlesList->findText(QStringLiteral("Title 3, Duration: 00:00:01.000")));
        ASSERT_EQ(FPanel->TitlesList->currentText(),
                  QStringLiteral("Title 3, Duration: 00:00:01.000"));
    }

    // "Add to DVD jobs list" with `name` typed as the output file.
    void addJob(const QString& name) {
        // The edit is cleared first, so each name is typed into an empty field rather than
        // appended to the previous one.
        FPanel->OutputFileNameEdit->clear();
        QTest::keyClicks(FPanel->OutputFileNameEdit, name);
        QTest::mouseClick(FPanel->DVDAddtoBatchBtn, Qt::LeftButton);
    }

    // Gives the jobs behind the page, reached through its run, for checks the table does not show,
    // such as a row's state image.
    TDVDJobList& list() { return FJobs->run().jobs(); }

    // Each row of the page's list as its output file and its progress, "first.avi 100".
    QStringList shownJobs() const {
        const QAbstractItemModel* shown = FJobs->DVDJobList->model();
        QStringList rows;
        for (int row = 0; row < shown->rowCount(); ++row) {
            const QString job = shown->index(row, 0).data().toString();
            rows << job.section(QLatin1Char('"'), -2, -2) + QLatin1Char(' ') +
                        shown->index(row, 1).data().toString();
        }
        return rows;
    }

    QTemporaryDir FRoot;
    TBranding FBranding;
    TRecordingPrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
    std::unique_ptr<TMainForm> FForm;
    TDvdRipperPanel* FPanel = nullptr;
    TDvdJobsPage* FJobs = nullptr;
};

} // namespace

// Start switches to the jobs page and disables the other main pages, the DVD page, the menu bar
// and the batch buttons, leaving only Stop enabled. After runEnded both rows show 100, the bars,
// console and info are cleared, and no output failed.
TEST_F(DvdJobsPageTest, StartDvdJobsRunsTheListWithTheOtherTabsLocked) {
    addJob(QStringLiteral("first"));
    addJob(QStringLiteral("second"));
    ASSERT_EQ(shownJobs(), (QStringList{"first.avi Waiting", "second.avi Waiting"}))
        << FPrompt.messages.join('\n').toStdString();
    const QAbstractItemModel* shown = FJobs->DVDJobList->model();
    EXPECT_EQ(shown->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Job"));
    EXPECT_EQ(shown->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Progress"));
    // Column 0 ends with the quoted output name, where the typed name first has gained the .avi
    // extension.
    EXPECT_TRUE(shown->index(0, 0).data().toString().endsWith(QStringLiteral(" to \"first.avi\"")));
    EXPECT_FALSE(shown->index(1, 0).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(FJobs->DVDConsoleEdit->placeholderText(),
              QStringLiteral("DVD ripping console output"));
    EXPECT_EQ(itemsOf(FJobs->DVDPostEncodeList),
              (QStringList{"Nothing", "Close", "Open Output Folder", "Shutdown PC", "Log Off",
                           "Restart"}));
    EXPECT_FALSE(FJobs->DVDStopBtn->isEnabled());

    QSignalSpy ended(&FJobs->run(), &TDVDRun::runEnded);
    QTest::mouseClick(FPanel->StartDVDJobsBtn, Qt::LeftButton);
    EXPECT_EQ(FForm->dvdPages()->currentWidget(), FForm->dvdJobsPage());
    EXPECT_TRUE(FJobs->run().running());
    // The casts give every element of the braced list the same type, QWidget*, so that the
    // elements form one initializer list.
    for (QWidget* locked :
         {FForm->converterPage(), FForm->downloaderPage(), static_cast<QWidget*>(FPanel),
          static_cast<QWidget*>(FForm->menuBar()), static_cast<QWidget*>(FJobs->DVDBatchStartBtn),
          static_cast<QWidget*>(FJobs->DVDBatchRemoveBtn),
          static_cast<QWidget*>(FJobs->DVDBatchClearBtn)})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    EXPECT_TRUE(FJobs->DVDStopBtn->isEnabled());

    ASSERT_TRUE(ended.wait(120000));
    EXPECT_EQ(shownJobs(), (QStringList{"first.avi 100", "second.avi 100"}));
    // Row 1 is the second job, the last to run.
    EXPECT_EQ(list().StateImage(1), siFinished);
    for (QWidget* unlocked :
         {FForm->converterPage(), FForm->downloaderPage(), static_cast<QWidget*>(FPanel),
          static_cast<QWidget*>(FForm->menuBar()), static_cast<QWidget*>(FJobs->DVDBatchStartBtn)})
        EXPECT_TRUE(unlocked->isEnabled()) << unlocked->objectName().toStdString();
    EXPECT_FALSE(FJobs->DVDStopBtn->isEnabled());
    EXPECT_EQ(FJobs->DVDProgressBar->value(), 0);
    EXPECT_EQ(FJobs->DVDTotalProgressBar->value(), 0);
    EXPECT_EQ(FJobs->DVDConsoleEdit->text(), QString());
    EXPECT_EQ(FJobs->DVDInfoLabel->text(), QString());
    EXPECT_EQ(FForm->windowTitle(), FCore->applicationTitle());
    EXPECT_TRUE(FJobs->run().monitor().lastReport().FailedOutputs.isEmpty());
}

// Rows 0 and 2 are selected with a gap between them, and Remove takes both, leaving the middle
// row. Clear asks first; the recorded prompt lets it go ahead, so the table ends empty.
TEST_F(DvdJobsPageTest, RemoveTakesTheSelectedRowsAndClearAsksFirst) {
    for (const char* name : {"one", "two", "three"})
        addJob(QString::fromLatin1(name));
    ASSERT_EQ(shownJobs(),
              (QStringList{"one.avi Waiting", "two.avi Waiting", "three.avi Waiting"}));
    QItemSelectionModel* selection = FJobs->DVDJobList->selectionModel();
    const QAbstractItemModel* shown = FJobs->DVDJobList->model();
    // Select combined with Rows marks the whole row, not just its first cell.
    selection->select(shown->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(shown->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(FJobs->DVDBatchRemoveBtn, Qt::LeftButton);
    EXPECT_EQ(shownJobs(), QStringList{"two.avi Waiting"});

    QTest::mouseClick(FJobs->DVDBatchClearBtn, Qt::LeftButton);
    EXPECT_EQ(FPrompt.questions,
              QStringList{QStringLiteral("Remove All: Remove all from batch DVD rip list?")});
    EXPECT_EQ(shownJobs(), QStringList());
}

// Answering Yes to the VP8 two-pass question switches two passes off for good: the converter tab
// shows it at once.
TEST_F(DvdJobsPageTest, ASinglePassChosenForVp8ShowsOnTheConverterTab) {
    ConversionSettings& settings = FForm->conversionPanel()->store().conversion();
    settings.VideoCodecIndex = vcVP8;
    settings.AudioCodecIndex = acOggVorbis;
    settings.ContainerIndex = ctWEBM;
    settings.TwoPass = true;
    FForm->conversionPanel()->ShowValues();
    auto* twoPass = FForm->conversionPanel()->findChild<QCheckBox*>(QStringLiteral("DoTwoPassBtn"));
    ASSERT_NE(twoPass, nullptr);
    ASSERT_TRUE(twoPass->isChecked());

    addJob(QStringLiteral("vp8"));
    ASSERT_EQ(shownJobs(), QStringList{"vp8.webm Waiting"})
        << FPrompt.messages.join('\n').toStdString();
    ASSERT_EQ(FPrompt.questions.size(), 1);
    EXPECT_TRUE(FPrompt.questions.first().contains(
        QStringLiteral("Two pass VP8 encoding with Mencoder is problematic")))
        << FPrompt.questions.first().toStdString();
    EXPECT_FALSE(settings.TwoPass);
    EXPECT_FALSE(twoPass->isChecked());
}
