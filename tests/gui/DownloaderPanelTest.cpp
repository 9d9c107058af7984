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
#include "downloader/VideoAddingForm.h"
#include "settings/ConversionPanel.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// Puts the text of every entry of a combo box into a list, in order, so a whole list can be
// checked with one comparison; an empty box gives an empty list.
QStringList itemsOf(const QComboBox* list) {
    QStringList items;
    for (int index = 0; index < list->count(); ++index)
        items << list->itemText(index);
    return items;
}

// Each test gets a fresh main window, built over its own temporary root and shown, so that
// visibility checks mean something. Members are destroyed in reverse order of declaration, so the
// form goes before the core it was built from; FPanel only points into the form.
class DownloaderPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT failing in SetUp stops the test before its body runs, so no test works with a
        // dead server or an unloaded branding.
        ASSERT_TRUE(FServer.running());
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(outDir())));
        FCore = makeBuiltCore(FPrompt, FBranding, FRoot.path());
        FForm = std::make_unique<TMainForm>(*FCore, FPrompt, QStringList());
        FForm->show();
        FPanel = FForm->downloaderPanel();
        // Downloads land under the temporary root, which the download test checks through
        // FRoot.filePath("Out/Downloaded/...").
        FForm->conversionPanel()->store().conversion().OutputFolder = FRoot.filePath("Out");
        FForm->conversionPanel()->store().program().PlaySound = false;
        FPanel->ConvertDownloadedBtn->setChecked(false);
    }

    // Chooses `caption` in the "Add Link" menu; `answer` then acts on the dialog it opens.
    void chooseAddCommand(const QString& caption, const std::function<void(QDialog*)>& answer) {
        // The menu is searched by caption, and if two actions share it the last one wins. If none
        // matches, the ASSERT returns from this helper only, not from the calling test.
        QAction* command = nullptr;
        for (QAction* action : FPanel->AddLinkBtn->menu()->actions()) {
            if (action->text() == caption)
                command = action;
        }
        ASSERT_NE(command, nullptr) << caption.toStdString();
        bool answered = false;
        // The timer is queued before the trigger because the command opens a modal dialog, and
        // that dialog's own event loop blocks here. The zero-delay callback runs inside that loop,
        // finds the dialog and hands it to answer, which must close it for trigger to return.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            answered = dialog != nullptr;
            if (dialog != nullptr)
                answer(dialog);
        });
        command->trigger();
        EXPECT_TRUE(answered) << caption.toStdString() << " opened no dialog";
    }

    // The user works on the "Video Downloader" tab.
    void openTab() {
        FForm->mainPages()->setCurrentIndex(1);
        ASSERT_TRUE(FPanel->isVisible());
    }

    // Returns the first TVideoAddingForm among the panel's descendants, or null; the tests below
    // call it without a check.
    TVideoAddingForm* addingWindow() const { return FPanel->findChild<TVideoAddingForm*>(); }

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

// An empty link adds no frame, and three links add three frames in order. Deleting the middle
// frame leaves both the frames and the list at two, with the former third frame renumbered from 2
// to 1.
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
    // The subtitle list starts with the no-subtitles choice, followed by one entry per language
    // found, EN and FR here.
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

// While the run is active, Start and each frame's Delete are disabled and Stop is enabled. When
// runEnded fires, the states include Done, the file exists and the controls are back to idle.
TEST_F(DownloaderPanelTest, DownloadRunsAndTheTabReturnsToIdle) {
    addByEnter(FServer.url("one.html"));
    ASSERT_EQ(FPanel->frames().size(), 1);
    bool ended = false;
    // Both connections are made before the click so that states reported by the first step are not
    // missed.
    QObject::connect(&FPanel->run(), &TDownloadRun::runEnded, [&] { ended = true; });
    QStringList states;
    QObject::connect(&FPanel->run(), &TDownloadRun::stepState,
                     [&](int, const QString& text, int) { states << text; });
    QTest::mouseClick(FPanel->StartDownloadBtn, Qt::LeftButton);
    EXPECT_FALSE(FPanel->StartDownloadBtn->isEnabled());
    EXPECT_TRUE(FPanel->StopDownloadBtn->isEnabled());
    EXPECT_FALSE(FPanel->frames().at(0)->DeleteButton->isEnabled());
    // qWaitFor keeps the event loop running while it polls the flag, which the run needs to make
    // progress; 120 seconds bounds a stalled download.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 120000));
    EXPECT_TRUE(states.contains(QStringLiteral("Done")));
    EXPECT_TRUE(QFile::exists(FRoot.filePath("Out/Downloaded/NA - Clip One (1).mp4")));
    EXPECT_TRUE(FPanel->StartDownloadBtn->isEnabled());
    EXPECT_FALSE(FPanel->StopDownloadBtn->isEnabled());
    EXPECT_TRUE(FPanel->frames().at(0)->DeleteButton->isEnabled());
    EXPECT_EQ(FPanel->OverallLabel->text(), QStringLiteral("Progress: 0/0"));
}

// Switches the page directly rather than through openTab. The credentials panel starts hidden, and
// the button toggles both the panel and its own checked state. Start with an empty list only
// records a message.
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

// The two leading spaces typed into the dialog do not reach the frame's link, so the entered link
// is trimmed. Return accepts the dialog, and afterwards the adding window is hidden and the main
// form is enabled again.
TEST_F(DownloaderPanelTest, AddALinkAsksForItAndShowsItsFrame) {
    openTab();
    chooseAddCommand(QStringLiteral("Add a link"), [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Enter URL"));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(), "  " + FServer.url("one.html"));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    ASSERT_EQ(FPanel->frames().size(), 1);
    const TDownloadUIItem* frame = FPanel->frames().at(0);
    // A frame added to the shown list appears once the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->isVisible(); }, 5000));
    EXPECT_EQ(frame->LinkLabel->text(), FServer.url("one.html"));
    EXPECT_EQ(frame->FileNameLabel->text(), QStringLiteral("NA - Clip One (1)"));
    EXPECT_EQ(itemsOf(frame->FormatList), QStringList({"MP4, UNKNOWN"}));
    EXPECT_EQ(frame->SubtitleList->currentText(), QStringLiteral("Do not download subtitles"));
    EXPECT_FALSE(frame->PrevievImg->pixmap().isNull()) << "the poster is shown";
    EXPECT_FALSE(addingWindow()->isVisible());
    EXPECT_TRUE(FForm->isEnabled());
}

// OK on an empty text keeps the dialog open and records a message. With text, the blank line
// between the two links is skipped, so two frames are added, not three.
TEST_F(DownloaderPanelTest, BatchDialogAddsEveryLineAndAsksForAtLeastOne) {
    openTab();
    chooseAddCommand(QStringLiteral("Add links in batch"), [&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Batch add"));
        QPushButton* ok = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("OK"))
                ok = button;
        }
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(FPrompt.messages.value(0), QStringLiteral("You need to add links to proceed."));
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QPlainTextEdit*>()->setPlainText(FServer.url("one.html") + "\n  \n" +
                                                           FServer.url("clip.mp4") + "\n");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    ASSERT_EQ(FPanel->frames().size(), 2);
    EXPECT_EQ(FPanel->frames().at(1)->LinkLabel->text(), FServer.url("clip.mp4"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FPanel->frames().at(1)->isVisible(); }, 5000));
}

// "Abort" while the second of three links is being inspected: its queries are killed, the
// first link's frame stays and the window is live again.
TEST_F(DownloaderPanelTest, AbortInTheMiddleOfABatchAdd) {
    openTab();
    QStringList infos;
    QObject::connect(&FPanel->list(), &TDownloadList::infoChanged,
                     [&](const QString& text) { infos << text; });
    // The handler runs after every itemAdded, first once link 1 is in the list. The zero-delay
    // timer defers the click until control is back in the event loop, while the adding window is
    // up and the form is disabled.
    QObject::connect(&FPanel->list(), &TDownloadList::itemAdded, [&] {
        // The next link's queries start before the click arrives.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(addingWindow()->isVisible());
            EXPECT_FALSE(FForm->isEnabled());
            QTest::mouseClick(addingWindow()->AbortVideoAddBtn, Qt::LeftButton);
        });
    });
    const QStringList links{FServer.url("one.html"), FServer.url("subs.html"),
                            FServer.url("clip.mp4")};
    chooseAddCommand(QStringLiteral("Add links in batch"), [&](QDialog* dialog) {
        dialog->findChild<QPlainTextEdit*>()->setPlainText(links.join('\n'));
        dialog->accept();
    });
    ASSERT_EQ(FPanel->frames().size(), 1);
    EXPECT_EQ(FPanel->frames().at(0)->LinkLabel->text(), links.at(0));
    // Only the first two progress texts appear, so the third link was never started; the total of
    // 3 comes from the three lines given.
    EXPECT_EQ(infos, QStringList({"Adding videos to the list...(1/3)",
                                  "Adding videos to the list...(2/3)"}));
    // No process is left that holds the second or third link.
    EXPECT_TRUE(processesHolding(links.at(1)).isEmpty());
    EXPECT_TRUE(processesHolding(links.at(2)).isEmpty());
    EXPECT_FALSE(addingWindow()->isVisible());
    EXPECT_TRUE(FForm->isEnabled());
    // The next add is not aborted.
    addByEnter(links.at(2));
    EXPECT_EQ(FPanel->frames().size(), 2);
}
