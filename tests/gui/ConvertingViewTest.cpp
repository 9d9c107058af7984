/*
 * Drives the real main window through whole conversion runs made of hand-built FFmpeg jobs.
 * makeForm replaces the run's job builder, so a click on Encode or a StartBtnClick deals the
 * fixture's FJobs across encoders 0 and 1 and counts the builds. It also plugs in TNoExit, so
 * post-encode choices are recorded instead of ending the session, and it empties the sound search
 * path. The tests then watch the converting view, progress rows, window title, menus and tray icon
 * through a run, and check the prompts TRecordingPrompt records when stopping or closing mid-run.
 * Long encodes read an lavfi test source at real-time speed, so they are still running when
 * stopped.
 */
#include "run/ConvertingView.h"

#include "RecordingPrompt.h"
#include "TestSupport.h"
#include "app/AppCore.h"
#include "app/MainForm.h"
#include "log/AppLog.h"
#include "platform/ArgumentLine.h"
#include "run/BatchMonitor.h"
#include "run/ConverterRun.h"
#include "run/EncodeBar.h"
#include "run/MyProcess.h"
#include "run/ProgressList.h"
#include "run/ProgressListView.h"
#include "run/SessionControl.h"
#include "settings/ConversionPanel.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Records every exit request and always reports success, so a test can check which request the
// finished run made without the session being touched.
class TNoExit : public TSessionControl {
public:
    bool ExitSystem(TExitRequest request, QString&) override {
        requests << request;
        return true;
    }
    QList<TExitRequest> requests;
};

// extra comes before -i, so input options such as -re -f lavfi apply to the source, which is then
// a filter description rather than a file. -flush_packets 1 writes packets out as they are made,
// so the stop tests can see the output grow. SourceDuration is 1 whatever the real length.
TEncodeJob ffmpegJob(const QString& source, const QString& output, const QString& extra = {}) {
    TEncodeJob job;
    job.ProcessPath = test::toolOnPath(QStringLiteral("ffmpeg"));
    job.ProcessType = TProcessType::ffmpeg;
    job.CommandLine = QStringLiteral(" -y ") + extra + QStringLiteral(" -i ") +
                      TArgumentLine::quoted(source) +
                      QStringLiteral(" -c:v mpeg4 -b:v 200k -c:a mp2 -flush_packets 1 ") +
                      TArgumentLine::quoted(output);
    job.SourceFileName = source;
    job.SourceDuration = 1;
    job.EncodingInformation = QStringLiteral(" Encoding");
    job.EncodingOutputFilePath = output;
    return job;
}

// The main window with a job builder that deals hand-made FFmpeg jobs to the runners.
class ConvertingView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        ASSERT_TRUE(FBranding.Load(TBranding::BrandingFilePath(test::outDir())));
        FCore = test::makeBuiltCore(FPrompt, FBranding, FRoot.path());
        FSource = test::makeClip(FRoot.filePath(QStringLiteral("clip.mp4")), 0.6);
    }

    std::unique_ptr<TMainForm> makeForm(const QStringList& arguments = {}) {
        auto form = std::make_unique<TMainForm>(*FCore, FPrompt, arguments);
        TConverterRun* run = form->converterRun();
        run->setSessionControl(&FSession);
        run->setNotifier(nullptr); // the end of a run is told in the window, never the desktop
        run->monitor().setSoundSearchPath({});
        // index % 2 alternates the runners: with four jobs, jobs 0 and 2 go to encoder 0 and jobs
        // 1 and 3 to encoder 1. Each output is also added to FFilesToCheck. Returning true lets
        // the run start.
        run->setJobBuilder([this](TBatchMonitor& monitor, QString&) {
            ++FBuilds;
            monitor.ResetRun();
            for (int index = 0; index < FJobs.size(); ++index) {
                monitor.Encoder(index % 2).EncodeJobs() << FJobs.at(index);
                FCore->FFilesToCheck << FJobs.at(index).EncodingOutputFilePath;
            }
            return true;
        });
        return form;
    }

    QString output(const QString& name) const { return FRoot.filePath(name); }

    QTemporaryDir FRoot;
    TBranding FBranding;
    test::TRecordingPrompt FPrompt;
    std::unique_ptr<TAppCore> FCore;
    TNoExit FSession;
    QString FSource;
    QList<TEncodeJob> FJobs;
    int FBuilds = 0;
};

TEST_F(ConvertingView, EncodeShowsTheRunAndReturnsToTheTabsAtTheEnd) {
    for (int index = 0; index < 4; ++index)
        FJobs << ffmpegJob(FSource, output(QStringLiteral("out%1.avi").arg(index)));
    auto form = makeForm();
    form->show();
    TConverterRun* run = form->converterRun();
    TConvertingView* view = run->convertingView();
    QPushButton* encode = run->encodeBar()->encodeButton();
    EXPECT_EQ(encode->text(), QStringLiteral("Encode"));
    EXPECT_TRUE(form->converterPage()->isAncestorOf(encode));
    EXPECT_EQ(form->viewStack()->currentWidget(), form->mainPages());

    // What the window shows each time a job ends.
    QStringList shown;
    // Captures the label, title and overall bar at each job end. With four jobs this gives "1/4
    // 25% 1" up to "4/4 100% 4", so the bar counts finished jobs rather than a percentage.
    QObject::connect(&run->monitor(), &TBatchMonitor::progressChanged, [&] {
        shown << view->progressLabel()->text() + QLatin1Char(' ') + form->windowTitle() +
                     QLatin1Char(' ') + QString::number(view->overallBar()->value());
    });
    bool menusDisabledWhileRunning = false;
    // Starts true and is ANDed with each action's disabled state, so one enabled menu makes it
    // false. It also stays false if runStarted never fires.
    QObject::connect(&run->monitor(), &TBatchMonitor::runStarted, [&] {
        menusDisabledWhileRunning = true;
        for (QAction* action : form->menuBar()->actions())
            menusDisabledWhileRunning = menusDisabledWhileRunning && !action->isEnabled();
    });

    // The build and the start happen inside the click, so the checks right after it already see
    // the running state.
    QTest::mouseClick(encode, Qt::LeftButton);
    EXPECT_EQ(FBuilds, 1);
    EXPECT_TRUE(run->monitor().running());
    EXPECT_EQ(form->viewStack()->currentWidget(), view);
    EXPECT_FALSE(encode->isEnabled());
    EXPECT_TRUE(menusDisabledWhileRunning);
    EXPECT_EQ(view->progressLabel()->text(), QStringLiteral("0/4"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("0%"));
    EXPECT_GT(view->summaryTree()->topLevelItemCount(), 0);
    // One row per started job, with the file name, state text and the running image.
    ASSERT_GE(run->progressList().Count(), 2);
    const QAbstractItemModel* rows = view->progressListView()->model();
    EXPECT_EQ(rows->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File name"));
    EXPECT_EQ(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("State"));
    EXPECT_EQ(rows->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Progress (%)"));
    EXPECT_EQ(rows->index(0, 0).data().toString(), QStringLiteral("clip.mp4"));
    EXPECT_EQ(rows->index(0, 1).data().toString(), QStringLiteral(" Encoding"));
    EXPECT_FALSE(rows->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->monitor().running(); }, 60000));
    EXPECT_EQ(shown, QStringList({QStringLiteral("1/4 25% 1"), QStringLiteral("2/4 50% 2"),
                                  QStringLiteral("3/4 75% 3"), QStringLiteral("4/4 100% 4")}));
    EXPECT_EQ(form->viewStack()->currentWidget(), form->mainPages());
    EXPECT_TRUE(encode->isEnabled());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Brivantor"));
    // Once the run ends, the counter resets to 0/0 and the title goes back to the program name.
    EXPECT_EQ(view->progressLabel()->text(), QStringLiteral("0/0"));
    for (QAction* action : form->menuBar()->actions())
        EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(rows->rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(rows->index(row, 2).data().toString(), QStringLiteral("100"));
    // The icon remains after a run that ends on its own. After a stop it is hidden, as checked
    // later.
    EXPECT_TRUE(form->trayIcon()->isVisible());
    EXPECT_TRUE(FSession.requests.isEmpty());
    form->close();
}

TEST_F(ConvertingView, StopAsksAndStopsEveryTool) {
    const QString unfinished = output(QStringLiteral("slow.avi"));
    // The quick job lands on encoder 0, and the 30-second real-time source on encoder 1, so the
    // stop hits a job mid-encode.
    FJobs << ffmpegJob(FSource, output(QStringLiteral("quick.avi")))
          << ffmpegJob(QStringLiteral("testsrc=size=160x120:rate=25:duration=30"), unfinished,
                       QStringLiteral("-re -f lavfi"));
    auto form = makeForm();
    form->show();
    TConverterRun* run = form->converterRun();
    // With this set, stopping must delete the partly written slow.avi.
    form->conversionPanel()->store().program().DeleteUnfinished = true;
    run->StartBtnClick();
    // Waiting for data proves the slow encode is really running and that there is a file to
    // delete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(unfinished).size() > 0; }, 30000));

    // This prompt answers no: the question is recorded and the run must go on.
    FPrompt = test::TRecordingPrompt(false);
    QTest::mouseClick(run->convertingView()->stopButton(), Qt::LeftButton);
    EXPECT_EQ(FPrompt.questions, QStringList(QStringLiteral("Confirm: Stop encoding process?")));
    EXPECT_TRUE(run->monitor().running());

    FPrompt = test::TRecordingPrompt(true);
    QTest::mouseClick(run->convertingView()->stopButton(), Qt::LeftButton);
    EXPECT_FALSE(run->monitor().running());
    EXPECT_EQ(form->viewStack()->currentWidget(), form->mainPages());
    EXPECT_FALSE(form->trayIcon()->isVisible());
    // After the encoders have finished, encoder 1's process id reads 0, its job's file is gone,
    // and its row says Stopped.
    ASSERT_TRUE(run->monitor().WaitForEncoders(10000));
    EXPECT_EQ(run->monitor().Encoder(1).ProcessID(), 0);
    EXPECT_FALSE(QFile::exists(unfinished));
    EXPECT_EQ(run->progressList().Row(1).State, QStringLiteral("Stopped"));
    form->close();
}

TEST_F(ConvertingView, ClosingTheWindowAsksAndStopsEveryToolFirst) {
    const QString unfinished = output(QStringLiteral("slow.avi"));
    FJobs << ffmpegJob(QStringLiteral("testsrc=size=160x120:rate=25:duration=30"), unfinished,
                       QStringLiteral("-re -f lavfi"));
    auto form = makeForm();
    form->show();
    form->conversionPanel()->store().program().DeleteUnfinished = true;
    TConverterRun* run = form->converterRun();
    run->StartBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(unfinished).size() > 0; }, 30000));
    // The tool's pid is kept so the /proc check below can tell that the process ended, not just
    // that it was forgotten.
    const qint64 tool = run->monitor().Encoder(0).ProcessID();
    ASSERT_NE(tool, 0);
    const QString asked = QStringLiteral("Confirm: Files are still being converted. Stop encoding "
                                         "and close?\nThe unfinished output files will be "
                                         "deleted.");

    FPrompt = test::TRecordingPrompt(false);
    // A refused confirmation makes close return false and leaves the window and the tool as they
    // were.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(FPrompt.questions, QStringList(asked));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(run->monitor().running());
    EXPECT_EQ(run->monitor().Encoder(0).ProcessID(), tool);

    FPrompt = test::TRecordingPrompt(true);
    form->close();
    EXPECT_EQ(FPrompt.questions, QStringList(asked));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(run->monitor().Encoder(0).ProcessID(), 0);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(tool)));
    EXPECT_FALSE(QFile::exists(unfinished));
    EXPECT_EQ(run->progressList().Row(0).State, QStringLiteral("Stopped"));
}

TEST_F(ConvertingView, PostEncodeChoiceComesFromAndGoesBackToTheSetting) {
    FJobs << ffmpegJob(FSource, output(QStringLiteral("out.avi")));
    auto form = makeForm();
    form->show();
    TConverterRun* run = form->converterRun();
    QComboBox* list = run->convertingView()->postEncodeList();
    QStringList labels;
    for (int row = 0; row < list->count(); ++row)
        labels << list->itemText(row);
    EXPECT_EQ(labels,
              QStringList({QStringLiteral("Nothing"), QStringLiteral("Close"),
                           QStringLiteral("Open Output Folder"), QStringLiteral("Shutdown PC"),
                           QStringLiteral("Log Off"), QStringLiteral("Restart")}));
    // The setting seeds the list's selection when the run starts: 5 shows as Restart.
    form->conversionPanel()->store().program().PostEncodeAction = 5;
    run->StartBtnClick();
    EXPECT_EQ(list->currentIndex(), 5);
    // Changed during the run: the new choice is carried out and kept.
    list->setCurrentIndex(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->monitor().running(); }, 60000));
    EXPECT_EQ(FSession.requests, QList<TExitRequest>({TExitRequest::PowerOff}));
    EXPECT_EQ(form->conversionPanel()->store().program().PostEncodeAction, 3);
    form->close();
}

TEST_F(ConvertingView, RunAsapStartsWhenTheWindowIsFirstShown) {
    FJobs << ffmpegJob(FSource, output(QStringLiteral("out.avi")));
    // With the RunAsap argument, nothing is built at construction. The first show starts the run
    // even though the listed file is missing.
    auto form = makeForm({QStringLiteral("missing.mkv"), QStringLiteral("RunAsap")});
    EXPECT_EQ(FBuilds, 0);
    form->show();
    EXPECT_EQ(FBuilds, 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFile::exists(output(QStringLiteral("out.avi"))); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->converterRun()->monitor().running(); }, 60000));
    form->close();

    // Without the argument, showing the window builds nothing, so the count stays at 1.
    auto withoutArgument = makeForm({QStringLiteral("missing.mkv")});
    withoutArgument->show();
    EXPECT_EQ(FBuilds, 1);
    withoutArgument->close();
}

} // namespace
