// Runs other than a conversion in the real main window on the suite's X server: what a download
// run locks, and closing the window while a download or a tool still runs (the question in the
// real message box, every child stopped on Yes, and no process left without a window).
#include "BoxAnswerer.h"
#include "MediaServer.h"
#include "Pointer.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/MainForm.h"
#include "downloader/DownloadRun.h"
#include "downloader/DownloaderPanel.h"
#include "dvd/DvdJobsPage.h"
#include "dvd/DvdRipperPanel.h"
#include "platform/MessageBoxPrompt.h"
#include "settings/ConversionPanel.h"
#include "settings/SettingsStore.h"
#include "tools/ImageAudiotoVideoForm.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

constexpr int WaitMs = 60000;

class MainWindowRuns : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::pointerAvailable()) << "xdotool is not installed";
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(test::outDir())));
        QDir().mkpath(path(QStringLiteral("Out")));
        FCore = test::makeBuiltCore(FPrompt, FBranding, FRoot.path());
        FForm = std::make_unique<TMainForm>(*FCore, FPrompt, QStringList());
        FPrompt.setParent(FForm.get());
        FForm->resize(900, 600);
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
        TSettingsStore& store = FForm->conversionPanel()->store();
        store.conversion().OutputFolder = path(QStringLiteral("Out"));
        store.program().PlaySound = false;
    }

    void TearDown() override {
        if (!FForm)
            return;
        FAnswers.answer = QMessageBox::Yes;
        FForm->close();
        FForm.reset();
    }

    QString path(const QString& relative) const { return FRoot.filePath(relative); }

    QStringList outputs() const {
        QStringList files;
        QDirIterator found(path(QStringLiteral("Out")), QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            files << found.next();
        return files;
    }

    // A download of a clip served slowly, started with the real pointer; it runs until stopped.
    void StartSlowDownload() {
        FForm->mainPages()->setCurrentIndex(1);
        TDownloaderPanel* panel = FForm->downloaderPanel();
        panel->ConvertDownloadedBtn->setChecked(false);
        panel->LinkEdit->setText(FServer.url(QStringLiteral("slow.html")));
        QTest::keyClick(panel->LinkEdit, Qt::Key_Return);
        ASSERT_EQ(panel->frames().size(), 1) << FAnswers.texts.join('|').toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel->StartDownloadBtn));
        test::pointerClick(test::centreOf(panel->StartDownloadBtn));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->run().running(); }, WaitMs));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !test::processesHolding(FServer.url(QStringLiteral("slow"))).isEmpty(); },
            WaitMs));
    }

    // The parts of the window a run can lock that are locked now.
    QStringList lockedParts() const {
        const QList<std::pair<const char*, const QWidget*>> parts{
            {"main menu", FForm->menuBar()},
            {"converter", FForm->converterPage()},
            {"downloader", FForm->downloaderPage()},
            {"DVD", FForm->dvdRipperPanel()},
            {"DVD Jobs", FForm->dvdJobsPage()}};
        QStringList locked;
        for (const auto& [name, part] : parts) {
            if (!part->isEnabled())
                locked << QLatin1String(name);
        }
        return locked;
    }

    test::TMediaServer FServer;
    QTemporaryDir FRoot;
    TBranding FBranding;
    TMessageBoxPrompt FPrompt;
    test::TBoxAnswerer FAnswers;
    std::unique_ptr<TAppCore> FCore;
    std::unique_ptr<TMainForm> FForm;
};

} // namespace

TEST_F(MainWindowRuns, ADownloadLocksWhatADvdRunLocksAndClosingAsksFirst) {
    StartSlowDownload();
    TDownloaderPanel* panel = FForm->downloaderPanel();
    // As a DVD run locks every page but its own: nothing can start a second run beside it.
    EXPECT_EQ(lockedParts(), QStringList({"main menu", "converter", "DVD", "DVD Jobs"}));
    EXPECT_TRUE(panel->StopDownloadBtn->isEnabled());

    FAnswers.answer = QMessageBox::No;
    EXPECT_FALSE(FForm->close());
    EXPECT_EQ(FAnswers.texts,
              QStringList{QStringLiteral("Files are still being downloaded.\nStop and close?")});
    EXPECT_TRUE(FAnswers.dead.isEmpty());
    EXPECT_TRUE(FForm->isVisible());
    EXPECT_TRUE(panel->run().running());

    FAnswers.answer = QMessageBox::Yes;
    EXPECT_TRUE(FForm->close());
    EXPECT_EQ(FAnswers.texts.size(), 2);
    EXPECT_FALSE(panel->run().running());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return test::processesHolding(FServer.url(QStringLiteral("slow"))).isEmpty(); },
        WaitMs))
        << "a download outlived the window";
    // yt-dlp keeps an unfinished download under a name of its own, never the final one.
    for (const QString& file : outputs())
        EXPECT_TRUE(file.endsWith(QLatin1String(".part")) || file.endsWith(QLatin1String(".ytdl")))
            << file.toStdString();
    EXPECT_TRUE(lockedParts().isEmpty()) << lockedParts().join(',').toStdString();
    FForm.reset();
}

// A tool window does not lock the main window, so the main window can be closed under a running
// tool; with the tray icon shown the program still ends.
TEST_F(MainWindowRuns, ClosingDuringAToolRunStopsItAndTheProgramEnds) {
    const QString audio =
        test::makeMedia(path(QStringLiteral("long.wav")),
                        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("anullsrc=r=8000:cl=mono"), QStringLiteral("-t"),
                         QStringLiteral("3600"), QStringLiteral("-c:a"), QStringLiteral("pcm_u8")});
    const QString image =
        test::makeMedia(path(QStringLiteral("still.png")),
                        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                         QStringLiteral("color=c=blue:s=64x48:d=1"), QStringLiteral("-frames:v"),
                         QStringLiteral("1")});
    QAction* entry = nullptr;
    for (QAction* action : FForm->toolsMenu()->actions()) {
        if (action->text() == QStringLiteral("Image and Audio to Video"))
            entry = action;
    }
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    TImageAudiotoVideoForm* tool = FForm->imageAudiotoVideoForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
    const QList<QLineEdit*> fields = tool->findChildren<QLineEdit*>();
    ASSERT_GE(fields.size(), 3);
    fields.at(0)->setText(audio);
    fields.at(1)->setText(image);
    fields.at(2)->setText(QStringLiteral("still"));
    test::pointerClick(test::centreOf(tool->startButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->run().running(); }, WaitMs))
        << FAnswers.texts.join('|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !test::processesHolding(audio).isEmpty(); }, WaitMs));
    FForm->trayIcon()->show();

    // The close box, then the program's own event loop: it must end by itself.
    QTimer give_up;
    give_up.setSingleShot(true);
    QObject::connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    give_up.start(WaitMs);
    QTimer::singleShot(0, FForm.get(), [this] { FForm->close(); });
    EXPECT_EQ(QApplication::exec(), 0) << "the program went on with no main window";
    give_up.stop();

    EXPECT_EQ(FAnswers.texts, QStringList{QStringLiteral(
                                  "\"Image&Audio to Video\" is still running.\nStop and close?\n"
                                  "The unfinished output files will be deleted.")});
    EXPECT_FALSE(FForm->isVisible());
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(FForm->trayIcon()->isVisible());
    EXPECT_FALSE(tool->run().running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::processesHolding(audio).isEmpty(); }, WaitMs))
        << "the tool outlived the window";
    EXPECT_TRUE(outputs().isEmpty()) << outputs().join(',').toStdString();
    FForm.reset();
}
