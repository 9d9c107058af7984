// The "Video Downloader" tab as the user meets it, drawn off screen, against a real HTTP server
// on 127.0.0.1.
#include "downloader/DownloaderPanel.h"

#include "MediaServer.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "app/MainForm.h"
#include "downloader/DownloadList.h"
#include "downloader/DownloadRun.h"
#include "downloader/DownloadUIItem.h"
#include "settings/ConversionPanel.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

QStringList itemsOf(const QComboBox* list) {
    QStringList items;
    for (int index = 0; index < list->count(); ++index)
        items << list->itemText(index);
    return items;
}

class DownloaderPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FServer.running());
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(outDir())));
        FCore = makeBuiltCore(FPrompt, FBranding, FRoot.path());
        FForm = std::make_unique<TMainForm>(*FCore, FPrompt, QStringList());
        FForm->show();
        FPanel = FForm->downloaderPanel();
        FForm->conversionPanel()->store().conversion().OutputFolder = FRoot.filePath("Out");
        FForm->conversionPanel()->store().program().PlaySound = false;
        FPanel->ConvertDownloadedBtn->setChecked(false);
    }

    void addByEnter(const QString& link) {
        FPanel->LinkEdit->setText(link);
        QTest::keyClick(FPanel->LinkEdit, Qt::Key_Return);
    }

    TMediaServer FServer;
    QTemporaryDir FRoot;
    TBranding FBranding;
    TRecordingPrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
    std::unique_ptr<TMainForm> FForm;
    TDownloaderPanel* FPanel = nullptr;
};

} // namespace

TEST_F(DownloaderPanelTest, EnterAddsAFrameAndRemoveRenumbersTheRest) {
    addByEnter(QString());
    EXPECT_TRUE(FPanel->frames().isEmpty());
    addByEnter(FServer.url("one.html"));
    addByEnter(FServer.url("subs.html"));
    addByEnter(FServer.url("clip.mp4"));
    ASSERT_EQ(FPanel->frames().size(), 3);
    TDownloadUIItem* subs = FPanel->frames().at(1);
    EXPECT_EQ(subs->LinkLabel->text(), FServer.url("subs.html"));
    EXPECT_EQ(subs->FileNameLabel->text(), QStringLiteral("NA - With Subs (1)"));
    EXPECT_EQ(itemsOf(subs->FormatList), QStringList({"MP4, UNKNOWN"}));
    EXPECT_EQ(itemsOf(subs->SubtitleList), QStringList({"Do not download subtitles", "EN", "FR"}));
    EXPECT_EQ(subs->ProgressLabel->text(), QStringLiteral("Waiting..."));
    EXPECT_EQ(FPanel->LinkEdit->text(), FServer.url("clip.mp4"));

    QTest::mouseClick(subs->DeleteButton, Qt::LeftButton);
    ASSERT_EQ(FPanel->frames().size(), 2);
    ASSERT_EQ(FPanel->list().count(), 2);
    TDownloadUIItem* third = FPanel->frames().at(1);
    EXPECT_EQ(third->index(), 1);
    third->SubtitleList->setCurrentIndex(0);
    EXPECT_EQ(FPanel->list().items().at(1).Link, FServer.url("clip.mp4"));
}

TEST_F(DownloaderPanelTest, DownloadRunsAndTheTabReturnsToIdle) {
    addByEnter(FServer.url("one.html"));
    ASSERT_EQ(FPanel->frames().size(), 1);
    bool ended = false;
    QObject::connect(&FPanel->run(), &TDownloadRun::runEnded, [&] { ended = true; });
    QStringList states;
    QObject::connect(&FPanel->run(), &TDownloadRun::stepState,
                     [&](int, const QString& text, int) { states << text; });
    QTest::mouseClick(FPanel->StartDownloadBtn, Qt::LeftButton);
    EXPECT_FALSE(FPanel->StartDownloadBtn->isEnabled());
    EXPECT_TRUE(FPanel->StopDownloadBtn->isEnabled());
    EXPECT_FALSE(FPanel->frames().at(0)->DeleteButton->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 120000));
    EXPECT_TRUE(states.contains(QStringLiteral("Done")));
    EXPECT_TRUE(QFile::exists(FRoot.filePath("Out/Downloaded/NA - Clip One (1).mp4")));
    EXPECT_TRUE(FPanel->StartDownloadBtn->isEnabled());
    EXPECT_FALSE(FPanel->StopDownloadBtn->isEnabled());
    EXPECT_TRUE(FPanel->frames().at(0)->DeleteButton->isEnabled());
    EXPECT_EQ(FPanel->OverallLabel->text(), QStringLiteral("Progress: 0/0"));
}

TEST_F(DownloaderPanelTest, CredentialsPanelTogglesAndDownloadWithoutLinksSaysSo) {
    FForm->mainPages()->setCurrentIndex(1);
    EXPECT_FALSE(FPanel->PassPnl->isVisible());
    QTest::mouseClick(FPanel->PassBtn, Qt::LeftButton);
    EXPECT_TRUE(FPanel->PassPnl->isVisible());
    EXPECT_TRUE(FPanel->PassBtn->isChecked());
    EXPECT_EQ(FPanel->PassEdit->echoMode(), QLineEdit::Password);
    QTest::mouseClick(FPanel->PassBtn, Qt::LeftButton);
    EXPECT_FALSE(FPanel->PassPnl->isVisible());
    EXPECT_FALSE(FPanel->PassBtn->isChecked());
    QTest::mouseClick(FPanel->StartDownloadBtn, Qt::LeftButton);
    EXPECT_EQ(FPrompt.messages.value(0), QStringLiteral("Please add links first."));
}
