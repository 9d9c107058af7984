// "Send to tray" on the suite's own X server: with a real tray host (trayer) the icon docks into
// it and a real pointer click on it (xdotool) brings the window back; without one the window is
// minimised and the user told why. The suite sets no application icon, as when the program's
// icon file is missing: the tray icon must still have a picture, or it would never appear.
#include "Pointer.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/MainForm.h"
#include "platform/ArgumentLine.h"
#include "run/BatchMonitor.h"
#include "run/ConverterRun.h"
#include "run/ConvertingView.h"
#include "run/MyProcess.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

constexpr int WaitMs = 15000;

// An encode that runs until it is stopped, so the converting view with "Send to tray" stays.
TEncodeJob endlessJob(const QString& output) {
    TEncodeJob job;
    job.ProcessPath = test::toolOnPath(QStringLiteral("ffmpeg"));
    job.ProcessType = TProcessType::ffmpeg;
    job.CommandLine = QStringLiteral(" -y -re -f lavfi -i testsrc=size=160x120:rate=25:duration=60"
                                     " -c:v mpeg4 ") +
                      TArgumentLine::quoted(output);
    job.SourceFileName = QStringLiteral("testsrc");
    job.SourceDuration = 60;
    job.EncodingInformation = QStringLiteral(" Encoding");
    job.EncodingOutputFilePath = output;
    return job;
}

class Tray : public ::testing::Test {
protected:
    void SetUp() override {
        // xdotool and trayer are among the packages the build installs; this suite exists to
        // drive the real pointer and a real tray.
        ASSERT_TRUE(test::pointerAvailable()) << "xdotool is not installed";
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(test::outDir())));
        FCore = test::makeBuiltCore(FPrompt, FBranding, FRoot.path());
    }

    void TearDown() override {
        if (FForm) {
            FForm->converterRun()->monitor().StopRun();
            FForm->close();
            FForm.reset();
        }
        if (FTrayHost.state() != QProcess::NotRunning) {
            FTrayHost.terminate();
            FTrayHost.waitForFinished(5000);
        }
    }

    void StartTrayHost() {
        ASSERT_FALSE(test::toolOnPath(QStringLiteral("trayer")).isEmpty())
            << "trayer is not installed";
        FTrayHost.start(QStringLiteral("trayer"),
                        {QStringLiteral("--edge"), QStringLiteral("bottom"),
                         QStringLiteral("--align"), QStringLiteral("right"),
                         QStringLiteral("--widthtype"), QStringLiteral("request"),
                         QStringLiteral("--height"), QStringLiteral("24")});
        ASSERT_TRUE(FTrayHost.waitForStarted());
        ASSERT_TRUE(
            QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, WaitMs))
            << "the tray host did not take the tray";
    }

    // The main window in the middle of a conversion, showing the converting view.
    void StartConverting() {
        FForm = std::make_unique<TMainForm>(*FCore, FPrompt, QStringList());
        TConverterRun* run = FForm->converterRun();
        run->setNotifier(nullptr);
        run->monitor().setSoundSearchPath({});
        const QString output = FRoot.filePath(QStringLiteral("endless.avi"));
        run->setJobBuilder([output](TBatchMonitor& monitor, QString&) {
            monitor.ResetRun();
            monitor.Encoder(0).EncodeJobs() << endlessJob(output);
            return true;
        });
        FForm->resize(800, 600);
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
        run->StartBtnClick();
        ASSERT_EQ(FForm->viewStack()->currentWidget(), run->convertingView());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(run->convertingView()->sendToTrayButton()));
    }

    // What the screen shows there is more than one flat colour.
    static bool showsAPicture(const QRect& place) {
        const QImage shown =
            QGuiApplication::primaryScreen()
                ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                .toImage();
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != shown.pixel(0, 0))
                    return true;
            }
        }
        return false;
    }

    QTemporaryDir FRoot;
    TBranding FBranding;
    test::TRecordingPrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
    std::unique_ptr<TMainForm> FForm;
    QProcess FTrayHost;
};

TEST_F(Tray, SendToTrayHidesTheWindowAndAClickOnTheIconBringsItBack) {
    StartTrayHost();
    if (IsSkipped())
        return;
    StartConverting();
    QSystemTrayIcon* icon = FForm->trayIcon();

    test::pointerClick(test::centreOf(FForm->converterRun()->convertingView()->sendToTrayButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->isHidden(); }, WaitMs));
    EXPECT_TRUE(icon->isVisible());
    // Docked: the tray host gave the icon a place on the screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !icon->geometry().isEmpty(); }, WaitMs));
    EXPECT_TRUE(FPrompt.messages.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsAPicture(icon->geometry()); }, WaitMs))
        << "the icon's place in the tray stays blank";

    const QRect place = icon->geometry();
    test::pointerClick(place.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->isVisible(); }, WaitMs))
        << "icon at " << place.x() << "," << place.y();
    EXPECT_FALSE(icon->isVisible());
    EXPECT_FALSE(FForm->isMinimized());
    EXPECT_TRUE(FForm->converterRun()->monitor().running()) << "the run went on meanwhile";
}

TEST_F(Tray, WithoutATrayTheWindowIsMinimisedAndTheUserToldWhy) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    StartConverting();

    test::pointerClick(test::centreOf(FForm->converterRun()->convertingView()->sendToTrayButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FPrompt.messages.isEmpty(); }, WaitMs));
    EXPECT_EQ(FPrompt.captions, QStringList{QStringLiteral("Info")});
    EXPECT_EQ(FPrompt.messages,
              QStringList{QStringLiteral(
                  "This desktop has no system tray; the window is minimised instead.")});
    EXPECT_TRUE(FForm->isMinimized());
    EXPECT_FALSE(FForm->isHidden()) << "hidden with no icon to bring it back";
}

} // namespace
