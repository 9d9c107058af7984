/*
 * Tests for TBatchMonitor, all driven through a TMonitorBench. The bench's recorders (FHost,
 * FPrompt, FSession, FList) capture what the monitor shows and asks. Each test queues TEncodeJob
 * lists on numbered encoders, starts a run (mostly with runToEnd), then checks those recorders,
 * the run report and lines of the main log. Jobs are short shell scripts typed as ffmpeg jobs, or
 * real ffmpeg conversions of generated clips. Completion and the clock are driven by calling the
 * timer handlers directly, so the tests never wait for the 500 ms timer.
 */
#include "ConvertRunTestSupport.h"
#include "TestSupport.h"
#include "log/AppLog.h"
#include "platform/ConsoleProcess.h"
#include "run/DesktopNotifier.h"
#include "run/DoneSound.h"
#include "run/MyProcess.h"
#include "sources/FileInfoItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// Each test gets its own FBench as a fixture member, so recorder contents, file-list rows and
// queued jobs never carry over from another test.
class BatchMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion in SetUp makes gtest skip the test body, so no test runs without a
        // usable bench folder and an ffmpeg binary.
        ASSERT_TRUE(FBench.FDir.isValid());
        ASSERT_FALSE(ffmpegPath().isEmpty());
        // Clears the main log page so that mainLogHas and mainLogCount see only lines from the
        // current test. Checks such as exactly one "Encoding took " line rely on this.
        TAppLog::instance().clearPage(TLogPage::MainLog);
    }

    QString path(const QString& name) const { return FBench.path(name); }
    TBatchMonitor& monitor() { return *FBench.FMonitor; }
    TAppCore& core() { return *FBench.FCore; }

    // A job that writes `output` with the given shell script (default: a few bytes).
    TEncodeJob writingJob(const QString& output, int fileListIndex,
                          const QString& script = QStringLiteral("printf data > '%1'")) {
        // A script with a %1 placeholder gets the quoted output path put in. Scripts without one,
        // such as "exit 0", are used unchanged, since QString::arg warns when there is nothing to
        // replace. The default writes the four bytes "data", which is why FileSizeOf(good) is 4
        // later.
        const QString command = script.contains(QStringLiteral("%1")) ? script.arg(output) : script;
        // Every such job claims to be an ffmpeg job for FSourcePath. Log lines therefore name
        // source.avi even though that file never exists.
        TEncodeJob job = shellJob(command, TProcessType::ffmpeg, FSourcePath);
        job.EncodingOutputFilePath = output;
        // FileListIndex is set per job so that jobs sharing a runner can be told apart, as the
        // source-date callback does with index 2.
        job.FileListIndex = fileListIndex;
        return job;
    }

    // Runs write into the bench's "out" folder with the done sound off. Only the sound test
    // switches it back on, so other tests start no player process.
    TRunSettings settings() const {
        TRunSettings run;
        run.OutputFolder = FBench.path(QStringLiteral("out"));
        run.PlaySound = false;
        return run;
    }

    // What the 500 ms timer would do over a few seconds, without waiting for it: ticks, and the
    // events they may post handled.
    void tickPositionTimer(int ticks = 4) {
        // The handler is called directly, then processEvents runs whatever it posted before the
        // next tick. Four ticks stand for about two seconds of the real 500 ms timer.
        for (int tick = 0; tick < ticks; ++tick) {
            monitor().PositionTimerTimer();
            QCoreApplication::processEvents();
        }
    }

    TMonitorBench FBench;
    // The path is only a label for shell jobs and is never created or read.
    QString FSourcePath = QStringLiteral("/media/source.avi");
};

// Five FFmpeg sources dealt over two runners as the batch start does: runner 0 takes sources 0, 2
// and 4, runner 1 takes 1 and 3.
TEST_F(BatchMonitorTest, FiveSourcesOverTwoProcessesCompleteOnce) {
    // The output folder is made before the run because the ffmpeg jobs write straight into out/.
    QDir().mkpath(path(QStringLiteral("out")));
    QStringList sources;
    for (int index = 0; index < 5; ++index) {
        const QString source = makeClip(path(QStringLiteral("clip%1.mp4").arg(index)), 0.6);
        const QString output = path(QStringLiteral("out/clip%1.avi").arg(index));
        TEncodeJob job = ffmpegJob(source, output);
        job.FileListIndex = index;
        // index % 2 deals the sources: 0, 2 and 4 go to encoder 0 and 1 and 3 go to encoder 1.
        // That gives the 3 and 2 command lines checked in the log below.
        monitor().Encoder(index % 2).EncodeJobs() << job;
        // FFilesToCheck is the list of outputs the end-of-run output test looks for.
        core().FFilesToCheck << output;
        sources << source;
    }
    std::vector<std::pair<int, int>> progressSignals;
    QObject::connect(&monitor(), &TBatchMonitor::progressChanged, [&](int position, int maximum) {
        progressSignals.emplace_back(position, maximum);
    });

    ASSERT_TRUE(FBench.runToEnd(settings()));
    EXPECT_EQ(FBench.FRunsEnded, 1);
    EXPECT_TRUE(FBench.FReport.Completed);
    EXPECT_TRUE(FBench.FReport.FailedOutputs.isEmpty());
    EXPECT_EQ(monitor().total(), 5);
    EXPECT_EQ(monitor().Encoder(0).FilesDone(), 3);
    EXPECT_EQ(monitor().Encoder(1).FilesDone(), 2);
    // Within a runner, job index / 2 holds source index. For example, source 3 is encoder 1's job
    // 1.
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(monitor().Encoder(index % 2).EncodeJobs().at(index / 2).SourceFileName,
                  sources.at(index));
    ASSERT_EQ(FBench.FList.Count(), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(FBench.FList.Row(row).State, QStringLiteral("Done"));
        EXPECT_EQ(FBench.FList.Row(row).StateImage, siFinished);
    }
    // The host sees "0/5" at the start and then one step per finished file. The progressChanged
    // signal carries only the five steps, so it has 5 entries against the host's 6.
    EXPECT_EQ(toStd(FBench.FHost.progress), toStd({"0/5", "1/5", "2/5", "3/5", "4/5", "5/5"}));
    ASSERT_EQ(progressSignals.size(), 5u);
    EXPECT_EQ(progressSignals.back(), std::make_pair(5, 5));
    // Captions are the finished share of 5 files, 20% per file. The application title comes back
    // once the run has ended.
    EXPECT_EQ(toStd(FBench.FHost.captions),
              toStd({"0%", "20%", "40%", "60%", "80%", "100%", core().applicationTitle()}));
    EXPECT_EQ(mainLogCount(QStringLiteral("Starting process 0 with 3 command lines.")), 1);
    EXPECT_EQ(mainLogCount(QStringLiteral("Starting process 1 with 2 command lines.")), 1);
    // Only two encoders have jobs, so no third process may start.
    EXPECT_EQ(mainLogCount(QStringLiteral("Starting process 2")), 0);
    EXPECT_EQ(toStd(FBench.FHost.calls),
              toStd({"encode off", "tray on", "converting view", "normal view", "encode on",
                     "tray on", "notice", "restore", "save settings"}));
    EXPECT_EQ(toStd(FBench.FHost.notices),
              toStd({"info: Brivantor | Brivantor finished converting your files."}));
    EXPECT_TRUE(mainLogHas(QStringLiteral("Brivantor could locate all output files.")));

    // More ticks after the end change nothing: the completion ran once.
    tickPositionTimer();
    EXPECT_EQ(FBench.FRunsEnded, 1);
    EXPECT_EQ(mainLogCount(QStringLiteral("Encoding took ")), 1);
    EXPECT_FALSE(monitor().running());
}

// A sleep 30 job keeps the run alive while the clock is stepped by hand.
TEST_F(BatchMonitorTest, ClockShowsTheElapsedTimeWhileRunning) {
    monitor().Encoder(0).EncodeJobs() << shellJob(QStringLiteral("sleep 30"));
    ASSERT_TRUE(monitor().StartRun(settings(), peNothing));
    // 3724 seconds is 1 h 2 min 4 s. The tick below adds one second and shows 01:02:05.
    core().FTimePassed = 3724;
    monitor().ClockTick();
    EXPECT_EQ(FBench.FHost.elapsed.last(), QStringLiteral("01:02:05"));
    monitor().StopRun();
    // After StopRun a tick still advances FTimePassed to 3726 but no longer updates the shown
    // time, which stays at 01:02:05.
    monitor().ClockTick();
    EXPECT_EQ(core().FTimePassed, 3726);
    EXPECT_EQ(FBench.FHost.elapsed.last(), QStringLiteral("01:02:05"));
    // The stopped sleep must be gone within the 10000 wait, so that no child outlives the test.
    EXPECT_TRUE(monitor().WaitForEncoders(10000));
}

// What the output test finds after a run whose tools all ended.
TEST_F(BatchMonitorTest, OutputTestReportsMissingEmptyAndUnreliableOutputs) {
    const QString good = path(QStringLiteral("good.avi"));
    const QString missing = path(QStringLiteral("missing.avi"));
    const QString empty = path(QStringLiteral("empty.avi"));
    const QString broken = path(QStringLiteral("broken.avi"));
    // The four jobs are: good writes "data", missing exits 0 without writing, empty truncates its
    // file to zero bytes, and broken writes "half" and then exits 1.
    monitor().Encoder(0).EncodeJobs()
        << writingJob(good, 0) << writingJob(missing, 1, QStringLiteral("exit 0"))
        << writingJob(empty, 2, QStringLiteral(": > '%1'"))
        << writingJob(broken, 3, QStringLiteral("printf half > '%1'; exit 1"));
    core().FFilesToCheck << good << missing << empty << broken;

    ASSERT_TRUE(FBench.runToEnd(settings()));
    // Failed outputs keep the order of FFilesToCheck. good is absent because it exists and holds
    // data.
    EXPECT_EQ(toStd(FBench.FReport.FailedOutputs), toStd({missing, empty, broken}));
    EXPECT_TRUE(mainLogHas(QStringLiteral("Missing output file ") + missing + QLatin1Char('.')));
    EXPECT_TRUE(mainLogHas(QStringLiteral("Output file ") + empty + QStringLiteral(" is empty.")));
    // A failed tool's output goes by the unfinished-output rule; the failure is the reason.
    EXPECT_TRUE(mainLogHas(QStringLiteral("Deleted unfinished file: broken.avi")));
    // broken is gone although it held four bytes, because its tool failed.
    EXPECT_FALSE(QFileInfo::exists(broken));
    // Only the three failed outputs get details. The third, broken, carries the shell's exit code
    // as its reason.
    ASSERT_EQ(FBench.FReport.FailureDetails.size(), 3);
    EXPECT_EQ(FBench.FReport.FailureDetails.at(2).Reason,
              QStringLiteral("sh ended with exit code 1"));
    EXPECT_FALSE(mainLogHas(QStringLiteral("could locate all output files")));
    EXPECT_EQ(
        toStd(FBench.FHost.notices),
        toStd({"error: Brivantor | Brivantor failed to convert 3 files. Please check logs."}));
    // FileSizeOf gives 0 for a path that does not exist and 4 for the "data" file.
    EXPECT_EQ(TBatchMonitor::FileSizeOf(missing), 0);
    EXPECT_EQ(TBatchMonitor::FileSizeOf(good), 4);
}

// "Stop" during the second of three jobs: asked first; No changes nothing, Yes stops.
TEST_F(BatchMonitorTest, StopAsksThenStopsTheRunWithoutCompletion) {
    const QString source = makeClip(path(QStringLiteral("source.mp4")), 0.6);
    // The digest taken now shows at the end that stopping never touched the source clip.
    const QByteArray sourceDigest = fileDigest(source);
    const QString unfinished = path(QStringLiteral("second.avi"));
    const QString temporary = path(QStringLiteral("intermediate.h264"));
    writeTextFile(temporary, QStringLiteral("x"));
    // A temporary file registered for deletion must be removed by the stop as well.
    core().FTempFilesToDelete << temporary;
    // Three jobs on one runner, with the slow middle job running for 30, so the stop lands during
    // the second job.
    monitor().Encoder(0).EncodeJobs() << ffmpegJob(source, path(QStringLiteral("first.avi")))
                                      << slowFfmpegJob(source, unfinished, 30)
                                      << ffmpegJob(source, path(QStringLiteral("third.avi")));
    TRunSettings run = settings();
    run.DeleteUnfinished = true;
    // peShutdown is chosen so the end of the test can show that a stopped run never asks the
    // session to power off.
    ASSERT_TRUE(monitor().StartRun(run, peShutdown));
    // Waits until the first job is done and the second has begun writing. Only then does a deleted
    // file prove DeleteUnfinished worked.
    ASSERT_TRUE(waitUntil(
        [&] { return monitor().Encoder(0).FilesDone() == 1 && QFileInfo(unfinished).size() > 0; }));

    // The prompt answers No. StopBtnClick then returns false and the tool process keeps running.
    FBench.FPrompt = TRecordingPrompt(false);
    EXPECT_FALSE(monitor().StopBtnClick());
    EXPECT_TRUE(monitor().running());
    EXPECT_NE(monitor().Encoder(0).ProcessID(), 0);
    EXPECT_EQ(toStd(FBench.FPrompt.questions), toStd({"Confirm: Stop encoding process?"}));

    FBench.FPrompt = TRecordingPrompt(true);
    // Only the host calls made by the confirmed stop are compared, so the count before it is kept.
    const int callsBefore = static_cast<int>(FBench.FHost.calls.size());
    EXPECT_TRUE(monitor().StopBtnClick());
    EXPECT_FALSE(monitor().running());
    EXPECT_EQ(FBench.FRunsEnded, 1);
    EXPECT_FALSE(FBench.FReport.Completed);
    EXPECT_EQ(toStd(FBench.FHost.calls.mid(callsBefore)),
              toStd({"encode on", "normal view", "tray off"}));
    EXPECT_EQ(FBench.FHost.captions.last(), core().applicationTitle());
    EXPECT_EQ(FBench.FHost.hints.last(), QString());
    EXPECT_TRUE(mainLogHas(QStringLiteral("Encoding stopped by user.")));
    EXPECT_FALSE(QFile::exists(temporary));

    ASSERT_TRUE(monitor().WaitForEncoders(10000));
    // Only two rows exist: the finished first job and the stopped second. The third job never
    // started and never added a row.
    EXPECT_EQ(FBench.FList.Count(), 2);
    EXPECT_EQ(FBench.FList.Row(1).State, QStringLiteral("Stopped"));
    EXPECT_FALSE(QFile::exists(unfinished));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("third.avi"))));
    EXPECT_EQ(fileDigest(source), sourceDigest);
    // Ticks after a stop must not run the completion: no second run end and no "Encoding took"
    // line.
    tickPositionTimer();
    EXPECT_EQ(FBench.FRunsEnded, 1);
    EXPECT_FALSE(mainLogHas(QStringLiteral("Encoding took")));
    EXPECT_TRUE(FBench.FSession.requests.isEmpty());
}

// A runner whose tool is missing still lets the run end; the other runner's work is done, the
// failure is reported and no post-encode action follows.
TEST_F(BatchMonitorTest, MissingToolEndsTheRunWithoutPostEncodeAction) {
    const QString converted = path(QStringLiteral("converted.avi"));
    const QString lost = path(QStringLiteral("lost.avi"));
    TEncodeJob missingTool = writingJob(lost, 1);
    // The tool path points into a folder that is never created, so this job cannot start.
    missingTool.ProcessPath = path(QStringLiteral("nowhere/ffmpeg"));
    monitor().Encoder(0).EncodeJobs() << writingJob(converted, 0);
    // Runner 1 holds the unstartable job and then a second job that would write lost.
    monitor().Encoder(1).EncodeJobs() << missingTool << writingJob(lost, 1);
    core().FFilesToCheck << converted << lost;

    // The longer limit of 20000 gives room for runner 1's start failure as well as runner 0's job.
    ASSERT_TRUE(FBench.runToEnd(settings(), peShutdown, 20000));
    EXPECT_TRUE(FBench.FReport.Completed);
    // Both of runner 1's jobs count as not started. lost appearing among the failed outputs shows
    // the second job never ran.
    EXPECT_EQ(FBench.FReport.NotStartedJobs, 2);
    EXPECT_TRUE(FBench.FReport.PostEncodeActionSkipped);
    EXPECT_TRUE(FBench.FSession.requests.isEmpty());
    EXPECT_TRUE(mainLogHas(QStringLiteral("Cannot start ffmpeg for source.avi")));
    EXPECT_TRUE(mainLogHas(
        QStringLiteral("Post-encode action skipped because 2 jobs could not be started.")));
    EXPECT_EQ(toStd(FBench.FReport.FailedOutputs), toStd({lost}));
    EXPECT_EQ(
        toStd(FBench.FHost.notices),
        toStd({"error: Brivantor | Brivantor failed to convert 1 files. Please check logs."}));
    // Progress still reaches 3/3, so the jobs that were never started count toward the end.
    EXPECT_EQ(FBench.FHost.progress.last(), QStringLiteral("3/3"));
}

TEST_F(BatchMonitorTest, PostEncodeActionsDoWhatTheirLabelsSay) {
    const QString output = path(QStringLiteral("out/result.avi"));
    struct TCase {
        const char* name;
        int action;
        bool sameAsSource;
        bool outputFolderExists;
        std::vector<std::string> callsAfterEnd; // after "encode on"
        QList<TExitRequest> requests;
        QStringList messages;
    };
    const QString folder = path(QStringLiteral("out"));
    // Each case gives the host calls after "encode on" and the session requests and prompt
    // messages it expects. Exit actions end with "save settings" and nothing shown to the user.
    const std::vector<TCase> cases{
        {"nothing",
         peNothing,
         false,
         true,
         {"tray on", "notice", "restore", "save settings"},
         {},
         {}},
        {"close", peClose, false, true, {"save settings", "close"}, {}, {}},
        {"open output folder",
         peOpenOutputFolder,
         false,
         true,
         {"save settings", "tray on", "notice", "restore", ("open " + folder).toStdString()},
         {},
         {}},
        {"open output folder, same as source",
         peOpenOutputFolder,
         true,
         true,
         {"save settings", "tray on", "notice", "restore"},
         {},
         {}},
        {"open missing output folder",
         peOpenOutputFolder,
         false,
         false,
         {"save settings", "tray on", "notice", "restore"},
         {},
         {QStringLiteral("Cannot open output folder because it does not exist!")}},
        {"shutdown", peShutdown, false, true, {"save settings"}, {TExitRequest::PowerOff}, {}},
        {"log off", peLogOff, false, true, {"save settings"}, {TExitRequest::LogOff}, {}},
        {"restart", peRestart, false, true, {"save settings"}, {TExitRequest::Reboot}, {}},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The output folder is removed for every case and made again only where the case wants it
        // to exist.
        QDir(folder).removeRecursively();
        if (test.outputFolderExists)
            QDir().mkpath(folder);
        // Recorders are replaced rather than appended to, so each case compares only its own
        // calls, requests and messages.
        FBench.FHost = TRecordingHost();
        FBench.FSession.requests.clear();
        FBench.FPrompt = TRecordingPrompt();
        monitor().ResetRun();
        // With no output folder the job writes x.avi in the bench root instead, so the run itself
        // still succeeds.
        const QString written = test.outputFolderExists ? output : path(QStringLiteral("x.avi"));
        monitor().Encoder(0).EncodeJobs() << writingJob(written, 0);
        core().FFilesToCheck << written;
        TRunSettings run = settings();
        run.UseSourceFolder = test.sameAsSource;
        ASSERT_TRUE(FBench.runToEnd(run, test.action));
        const QStringList& calls = FBench.FHost.calls;
        // Only calls after "encode on" are compared. If "encode on" were missing, indexOf would
        // give -1 and the whole list would be compared, which then fails.
        EXPECT_EQ(toStd(calls.mid(calls.indexOf(QStringLiteral("encode on")) + 1)),
                  test.callsAfterEnd);
        EXPECT_EQ(FBench.FSession.requests, test.requests);
        EXPECT_EQ(toStd(FBench.FPrompt.messages), toStd(test.messages));
    }

    // A refused request is said, not swallowed.
    FBench.FSession.refuse = true;
    // The loop's last case left the output folder in place, so this restart run writes its output
    // normally. The session's refusal must come back as a message.
    FBench.FPrompt = TRecordingPrompt();
    monitor().ResetRun();
    monitor().Encoder(0).EncodeJobs() << writingJob(output, 0);
    ASSERT_TRUE(FBench.runToEnd(settings(), peRestart));
    EXPECT_EQ(toStd(FBench.FPrompt.messages), toStd({"Cannot restart: refused"}));
}

// Dates go onto every output, the muxed file included, and a file whose dates cannot be set
// neither stops nor repeats the completion.
TEST_F(BatchMonitorTest, CopiesSourceDatesAndCompletesOnceWhenOneFails) {
    const QString plain = path(QStringLiteral("plain.avi"));
    const QString intermediate = path(QStringLiteral("muxed.avi"));
    const QString muxed = path(QStringLiteral("muxed.mp4"));
    const QString undated = path(QStringLiteral("undated.avi"));
    TEncodeJob encode = writingJob(intermediate, 1);
    // The mux job writes muxed.mp4 but names the intermediate as its encoding output. The dates
    // must still end up on the muxed file.
    TEncodeJob mux = writingJob(muxed, 1);
    mux.EncodingOutputFilePath = intermediate;
    monitor().Encoder(0).EncodeJobs()
        << writingJob(plain, 0) << encode << mux << writingJob(undated, 2);
    core().FFilesToCheck << plain << muxed << undated;
    // The intermediate is not in FFilesToCheck and is instead listed for deletion, which the last
    // check confirms.
    core().FTempFilesToDelete << intermediate;
    const QDateTime modified(QDate(2019, 5, 17), QTime(10, 20, 31, 400));
    // The date source returns no dates for FileListIndex 2, the undated job. The other files get a
    // creation time three days before the modification time.
    monitor().setSourceDates([&](const TEncodeJob& job) -> std::optional<TFileDatePair> {
        if (job.FileListIndex == 2)
            return std::nullopt;
        return TFileDatePair{modified.addDays(-3), modified};
    });
    TRunSettings run = settings();
    run.CopyDate = true;

    ASSERT_TRUE(FBench.runToEnd(run));
    tickPositionTimer();
    EXPECT_EQ(FBench.FRunsEnded, 1);
    EXPECT_EQ(mainLogCount(QStringLiteral("Encoding took ")), 1);
    // The source's 10:20:31.400 is expected to arrive as 10:20:30, 1.4 s earlier. This pins down
    // how the monitor rounds copied times.
    const QDateTime expected(QDate(2019, 5, 17), QTime(10, 20, 30));
    EXPECT_EQ(QFileInfo(plain).lastModified(), expected);
    EXPECT_EQ(QFileInfo(muxed).lastModified(), expected);
    // The undated file keeps the time of its own write, so its year is not 2019.
    EXPECT_NE(QFileInfo(undated).lastModified().date().year(), 2019);
    EXPECT_TRUE(mainLogHas(QStringLiteral("Cannot copy dates to ") + undated));
    EXPECT_FALSE(QFile::exists(intermediate));
}

TEST_F(BatchMonitorTest, PlaysDoneSoundOnlyWhenAskedAndPresent) {
    const QString players = path(QStringLiteral("players"));
    QDir().mkpath(players);
    const QString heard = path(QStringLiteral("heard.txt"));
    // The fake paplay writes its arguments to heard.txt, so a played sound leaves the sound path
    // as its mark.
    const QString player =
        writeTextFile(players + QStringLiteral("/paplay"),
                      QStringLiteral("#!/bin/sh\nprintf '%s' \"$*\" > '%1'\n").arg(heard));
    // Owner read and execute are needed for the script to be found and run as a player.
    QFile::setPermissions(player, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The search is limited to the players folder so that no real player on the machine is used.
    monitor().setSoundSearchPath({players});
    const QString sound = FBench.programFolder() + QStringLiteral("/done.wav");
    struct TCase {
        const char* name;
        bool playSound;
        bool soundPresent;
        bool heard;
    };
    // A player counts as running while the monitor has a TConsoleProcess child whose program is
    // the fake script.
    const auto playerRunning = [&] {
        const QList<TConsoleProcess*> children = monitor().findChildren<TConsoleProcess*>();
        return std::any_of(children.begin(), children.end(), [&](const TConsoleProcess* process) {
            return process->program() == player;
        });
    };
    for (const TCase& test : std::vector<TCase>{{"asked, present", true, true, true},
                                                {"asked, no done.wav", true, false, false},
                                                {"not asked", false, true, false}}) {
        SCOPED_TRACE(test.name);
        // Waits for any player left from the previous case, so that it cannot write heard.txt
        // after the file is cleared.
        ASSERT_TRUE(waitUntil([&] { return !playerRunning(); }, 10000));
        QFile::remove(heard);
        QFile::remove(sound);
        if (test.soundPresent)
            QFile::copy(outDir() + QStringLiteral("/done.wav"), sound);
        monitor().ResetRun();
        monitor().Encoder(0).EncodeJobs() << shellJob(QStringLiteral("exit 0"));
        TRunSettings run = settings();
        run.PlaySound = test.playSound;
        ASSERT_TRUE(FBench.runToEnd(run));
        if (test.heard)
            ASSERT_TRUE(waitUntil([&] { return QFile::exists(heard); }, 10000));
        // The run has ended, so a player it started is still a child of the monitor or has
        // left its mark already: nothing to wait for.
        const bool running = playerRunning();
        // Either state is enough: the player still running or heard.txt already written.
        EXPECT_EQ(running || QFile::exists(heard), test.heard);
        if (test.heard)
            EXPECT_EQ(readTextFile(heard), sound);
    }

    // The first player found wins; ffplay plays without a window.
    const QString ffplay = writeTextFile(players + QStringLiteral("/ffplay"), QString());
    QFile::setPermissions(ffplay, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // With both paplay and ffplay present, paplay is used with just the sound path.
    EXPECT_EQ(TDoneSound({players}).PlayerCommand(sound), QStringList({player, sound}));
    QFile::remove(player);
    EXPECT_EQ(TDoneSound({players}).PlayerCommand(sound),
              QStringList({ffplay, QStringLiteral("-nodisp"), QStringLiteral("-autoexit"),
                           QStringLiteral("-loglevel"), QStringLiteral("quiet"), sound}));
    // An empty search path finds no player at all and gives an empty command.
    EXPECT_TRUE(TDoneSound({}).PlayerCommand(sound).isEmpty());
}

// A run with nothing to start, or whose jobs could not be built, never reaches a completion.
TEST_F(BatchMonitorTest, FailedStartsLeaveEverythingIdle) {
    // With no jobs queued StartRun fails and leaves the monitor idle.
    EXPECT_FALSE(monitor().StartRun(settings(), peShutdown));
    EXPECT_FALSE(monitor().running());
    tickPositionTimer();
    EXPECT_EQ(FBench.FRunsEnded, 0);

    monitor().Encoder(3).EncodeJobs() << shellJob(QStringLiteral("exit 0"));
    core().FFilesToCheck << path(QStringLiteral("a.avi"));
    // AbortStart empties the queued commands and FFilesToCheck, restores the window and shows the
    // reason as a message.
    monitor().AbortStart(QStringLiteral("Cannot build the command lines of a.mkv"));
    EXPECT_EQ(monitor().Encoder(3).CommandCount(), 0);
    EXPECT_TRUE(core().FFilesToCheck.isEmpty());
    EXPECT_EQ(toStd(FBench.FHost.calls), toStd({"normal view", "encode on", "tray off"}));
    EXPECT_EQ(toStd(FBench.FPrompt.messages), toStd({"Cannot build the command lines of a.mkv"}));
    EXPECT_TRUE(mainLogHas(QStringLiteral("Conversion could not start: ")));
    tickPositionTimer();
    EXPECT_EQ(FBench.FRunsEnded, 0);
    EXPECT_TRUE(FBench.FSession.requests.isEmpty());
}

// Records the notices the desktop's notification service would show.
class TRecordingNotifier : public TDesktopNotifier {
public:
    bool Notify(TNoticeKind kind, const QString& title, const QString& text) override {
        // Each notice is stored as "error: " or "info: ", then the title, " | " and the text,
        // which matches the strings the host records.
        notices << (kind == TNoticeKind::Error ? QStringLiteral("error: ")
                                               : QStringLiteral("info: ")) +
                       title + QStringLiteral(" | ") + text;
        // Returning accept lets a case act as a notification service that refuses the notice.
        return accept;
    }
    QStringList notices;
    bool accept = true;
};

// The end of a run reaches the user without a tray: through the desktop's notification service,
// else as a message in the window. A failure is always a message too, listing each failed file
// with its tool's last console line.
TEST_F(BatchMonitorTest, EndOfRunReachesTheUserWithoutATray) {
    const QString success = QStringLiteral("Brivantor finished converting your files.");
    struct TCase {
        const char* name;
        bool tray;
        bool notifier;
        bool accepts;
        bool fails;
        QStringList notices;      // of the notification service
        QStringList messageHeads; // first line of each message
    };
    const QString failed =
        QStringLiteral("Brivantor failed to convert 1 files. Please check logs.");
    // Cases cover a tray, a service that accepts, a service that refuses, no service, and failures
    // with and without a tray. A tray takes success notices itself. A refusal falls back to a
    // message, and a failure is always a message.
    const std::vector<TCase> cases{
        {"tray", true, true, true, false, {}, {}},
        {"no tray, notification service",
         false,
         true,
         true,
         false,
         {"info: Brivantor | " + success},
         {}},
        {"no tray, service refuses",
         false,
         true,
         false,
         false,
         {"info: Brivantor | " + success},
         {success}},
        {"no tray, no service", false, false, false, false, {}, {success}},
        {"failure with a tray", true, true, true, true, {}, {failed}},
        {"failure without a tray",
         false,
         true,
         true,
         true,
         {"error: Brivantor | " + failed},
         {failed}},
    };
    // One notifier serves all cases and is reset in each, and the monitor is given its address
    // only when the case has a service.
    TRecordingNotifier notifier;
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        FBench.FHost = TRecordingHost();
        FBench.FHost.showsNotices = test.tray;
        FBench.FPrompt = TRecordingPrompt();
        notifier = TRecordingNotifier();
        notifier.accept = test.accepts;
        monitor().setNotifier(test.notifier ? &notifier : nullptr);
        monitor().ResetRun();
        const QString output = path(QStringLiteral("out/clip.avi"));
        QDir().mkpath(path(QStringLiteral("out")));
        QFile::remove(output);
        // The failing script prints one line and exits 1 without writing, so "Invalid data found"
        // is the tool's last console line.
        monitor().Encoder(0).EncodeJobs()
            << writingJob(output, 0,
                          test.fails ? QStringLiteral("echo 'Invalid data found'; exit 1")
                                     : QStringLiteral("printf data > '%1'"));
        core().FFilesToCheck << output;
        ASSERT_TRUE(FBench.runToEnd(settings()));
        EXPECT_EQ(toStd(notifier.notices), toStd(test.notices));
        QStringList heads;
        for (const QString& message : FBench.FPrompt.messages)
            heads << message.section(QLatin1Char('\n'), 0, 0);
        EXPECT_EQ(toStd(heads), toStd(test.messageHeads));
        if (test.fails) {
            EXPECT_EQ(FBench.FPrompt.captions, QStringList(QStringLiteral("Error")));
            // The failure message ends with a blank line, the output path, the reason in
            // parentheses and the indented last console line.
            EXPECT_TRUE(FBench.FPrompt.messages.first().endsWith(
                QStringLiteral("\n\n") + output +
                QStringLiteral(" (sh ended with exit code 1)\n    Invalid data found")))
                << FBench.FPrompt.messages.first().toStdString();
            ASSERT_EQ(FBench.FReport.FailureDetails.size(), 1);
            EXPECT_EQ(FBench.FReport.FailureDetails.first().LastLine,
                      QStringLiteral("Invalid data found"));
        }
    }
    // The pointer is cleared so the monitor is not left with the address of this local notifier
    // after the test.
    monitor().setNotifier(nullptr);
}

} // namespace
