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

class DvdJobsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(outDir())));
        FCore = makeBuiltCore(FPrompt, FBranding, FRoot.path());
        FForm = std::make_unique<TMainForm>(*FCore, FPrompt, QStringList());
        FForm->show();
        FForm->mainPages()->setCurrentIndex(2);
        FPanel = FForm->dvdRipperPanel();
        FJobs = FForm->dvdJobs();
        ASSERT_NE(FJobs, nullptr);
        QSignalSpy finished(&FPanel->tab(), &TDVDRipperTab::readFinished);
        QTest::keyClicks(FPanel->DVDFolderEdit, dvdFolder());
        QTest::mouseClick(FPanel->ReadDVDBtn, Qt::LeftButton);
        ASSERT_TRUE(finished.wait(60000));
        // The short video-only title rips in a moment.
        FPanel->TitlesList->setCurrentIndex(2);
    }

    // "Add to DVD jobs list" with `name` typed as the output file.
    void addJob(const QString& name) {
        FPanel->OutputFileNameEdit->clear();
        QTest::keyClicks(FPanel->OutputFileNameEdit, name);
        QTest::mouseClick(FPanel->DVDAddtoBatchBtn, Qt::LeftButton);
    }

    TDVDJobList& list() { return FJobs->run().jobs(); }

    QTemporaryDir FRoot;
    TBranding FBranding;
    TRecordingPrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
    std::unique_ptr<TMainForm> FForm;
    TDvdRipperPanel* FPanel = nullptr;
    TDvdJobsPage* FJobs = nullptr;
};

} // namespace

TEST_F(DvdJobsPageTest, StartDvdJobsRunsTheListWithTheOtherTabsLocked) {
    addJob(QStringLiteral("first"));
    addJob(QStringLiteral("second"));
    ASSERT_EQ(list().Count(), 2) << FPrompt.messages.join('\n').toStdString();
    const QAbstractItemModel* shown = FJobs->DVDJobList->model();
    EXPECT_EQ(shown->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Job"));
    EXPECT_EQ(shown->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Progress"));
    EXPECT_TRUE(shown->index(0, 0).data().toString().endsWith(QStringLiteral(" to \"first.avi\"")));
    EXPECT_EQ(shown->index(1, 1).data().toString(), QStringLiteral("Waiting"));
    EXPECT_FALSE(shown->index(1, 0).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(FJobs->DVDConsoleEdit->placeholderText(),
              QStringLiteral("DVD ripping console output"));
    EXPECT_EQ(FJobs->DVDPostEncodeList->count(), 6);
    EXPECT_FALSE(FJobs->DVDStopBtn->isEnabled());

    QSignalSpy ended(&FJobs->run(), &TDVDRun::runEnded);
    QTest::mouseClick(FPanel->StartDVDJobsBtn, Qt::LeftButton);
    EXPECT_EQ(FForm->dvdPages()->currentWidget(), FForm->dvdJobsPage());
    EXPECT_TRUE(FJobs->run().running());
    for (QWidget* locked :
         {FForm->converterPage(), FForm->downloaderPage(), static_cast<QWidget*>(FPanel),
          static_cast<QWidget*>(FForm->menuBar()), static_cast<QWidget*>(FJobs->DVDBatchStartBtn),
          static_cast<QWidget*>(FJobs->DVDBatchRemoveBtn),
          static_cast<QWidget*>(FJobs->DVDBatchClearBtn)})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    EXPECT_TRUE(FJobs->DVDStopBtn->isEnabled());

    ASSERT_TRUE(ended.wait(120000));
    EXPECT_EQ(list().Progress(0), QStringLiteral("100"));
    EXPECT_EQ(list().Progress(1), QStringLiteral("100"));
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

TEST_F(DvdJobsPageTest, RemoveTakesTheSelectedRowsAndClearAsksFirst) {
    for (const char* name : {"one", "two", "three"})
        addJob(QString::fromLatin1(name));
    ASSERT_EQ(list().Count(), 3);
    QItemSelectionModel* selection = FJobs->DVDJobList->selectionModel();
    const QAbstractItemModel* shown = FJobs->DVDJobList->model();
    selection->select(shown->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(shown->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(FJobs->DVDBatchRemoveBtn, Qt::LeftButton);
    ASSERT_EQ(list().Count(), 1);
    EXPECT_TRUE(list().Job(0).Caption.endsWith(QStringLiteral("\"two.avi\"")));

    QTest::mouseClick(FJobs->DVDBatchClearBtn, Qt::LeftButton);
    EXPECT_EQ(FPrompt.questions,
              QStringList{QStringLiteral("Remove All: Remove all from batch DVD rip list?")});
    EXPECT_EQ(list().Count(), 0);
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
    ASSERT_EQ(list().Count(), 1) << FPrompt.messages.join('\n').toStdString();
    EXPECT_EQ(FPrompt.questions.size(), 1);
    EXPECT_FALSE(settings.TwoPass);
    EXPECT_FALSE(twoPass->isChecked());
}
