// On the downloader tab a turn of the real wheel anywhere in the window moves the download
// frames one line a step, over whichever part of the tab it turns; on the converter tab it
// leaves them alone.
#include "MediaServer.h"
#include "Pointer.h"
#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/MainForm.h"
#include "downloader/DownloaderPanel.h"
#include "run/ConverterRun.h"
#include "run/EncodeBar.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Counts the wheel steps the display delivers to the application's windows: each arrives once at
// its window, before the widgets pass it up their chain.
struct TWheelCounter : QObject {
    TWheelCounter() { qApp->installEventFilter(this); }
    ~TWheelCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && watched->isWindowType())
            steps += std::max(1, std::abs(static_cast<QWheelEvent*>(event)->angleDelta().y()) /
                                     QWheelEvent::DefaultDeltasPerStep);
        return false;
    }
    int steps = 0;
};

TEST(DownloaderWheel, AStepAnywhereOnTheTabMovesTheFramesOneLine) {
    // xdotool is among the packages the build installs; this suite exists to drive the real
    // pointer.
    ASSERT_TRUE(test::pointerAvailable()) << "xdotool is not installed";
    test::TMediaServer server;
    ASSERT_TRUE(server.running());
    QTemporaryDir root;
    TBranding branding;
    ASSERT_TRUE(branding.Load(TBranding::BrandingFilePath(test::outDir())));
    test::TRecordingPrompt prompt;
    const auto core = test::makeBuiltCore(prompt, branding, root.path());
    TMainForm form(*core, prompt, {});
    form.resize(900, 360);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.mainPages()->setCurrentIndex(1);
    TDownloaderPanel* panel = form.downloaderPanel();
    panel->BatchAdd({server.url(QStringLiteral("one.html")),
                     server.url(QStringLiteral("subs.html")),
                     server.url(QStringLiteral("clip.mp4"))},
                    true);
    ASSERT_EQ(panel->frames().size(), 3);
    auto* list = panel->findChild<QScrollArea*>(QStringLiteral("VideoDownloaderList"));
    // The other tabs set the window's least height; a short list area keeps three frames
    // overflowing whatever that height is.
    list->setMaximumHeight(160);
    const QScrollBar* bar = list->verticalScrollBar();
    const int line = bar->singleStep();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() >= 2 * line; }))
        << "the frames do not overflow their area: " << bar->maximum();

    struct TTurn {
        const QWidget* over;
        test::TPointerButton wheel;
        int steps;
        int lines; // where the frames are afterwards
    };
    const QList<TTurn> turns{
        {panel->OverallLabel, test::TPointerButton::WheelDown, 1, 1},
        {panel->OverallLabel, test::TPointerButton::WheelDown, 1, 2},
        {panel->StartDownloadBtn, test::TPointerButton::WheelUp, 1, 1},
    };
    for (const TTurn& turn : turns) {
        test::pointerClick(test::centreOf(turn.over), turn.wheel, turn.steps);
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == turn.lines * line; }, 5000))
            << "over " << turn.over->metaObject()->className() << ": " << bar->value();
    }

    form.mainPages()->setCurrentIndex(0);
    const QPushButton* logs = form.converterRun()->encodeBar()->logsButton();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(logs->window()));
    // Nothing moving proves something only once the turn has arrived: wait for the window to
    // receive both steps (their handling ends before the wait looks again), then look.
    TWheelCounter wheels;
    test::pointerClick(test::centreOf(logs), test::TPointerButton::WheelDown, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wheels.steps >= 2; }, 5000))
        << "the wheel never reached the window: " << wheels.steps;
    EXPECT_EQ(bar->value(), line) << "the converter tab is shown";
    form.close();
}

} // namespace
