/*
 * Drives TMyProcess, the job runner, against a real TProgressList in a temporary folder, using
 * ffmpeg and shell jobs built by shared helpers. The tests cover several behaviours: running a
 * batch in order with one list row added as each job starts, the diagnostics when Start cannot
 * begin, and sampling progress lines per tool type. They also cover marking failures and skipping
 * dependent jobs, tools that cannot be launched, Stop with and without deleting unfinished output,
 * and removal of a muxer's hidden file. Each test starts the runner and polls with waitUntil until
 * EncoderStatus, ProcessID or AllJobsEnded shows the batch is over. ErrorLines is tested on its
 * own as a static function on captured ffmpeg text.
 */
#include "run/MyProcess.h"

#include "ConvertRunTestSupport.h"
#include "TestSupport.h"
#include "log/AppLog.h"
#include "platform/ArgumentLine.h"
#include "run/ProgressList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brivantor;
using namespace brivantor::test;

namespace {

// A runner over a progress list in a temporary folder with a short clip as source.
class MyProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // Every test here needs ffmpeg, both to make the source clip and to run the ffmpeg jobs.
        ASSERT_FALSE(ffmpegPath().isEmpty());
        // The space in the name checks that paths with spaces reach the tools intact; the same
        // name is expected as each row's caption.
        FSource = makeClip(path(QStringLiteral("source clip.mp4")), 1.0);
    }

    QString path(const QString& name) const { return FDir.filePath(name); }

    // Every percentage the row took, in order, as the window would have seen it.
    QMetaObject::Connection recordPercentages(int row) {
        // Only the first index of the change is checked, so a change spanning several rows counts
        // only for its first row.
        return QObject::connect(&FList, &TProgressList::dataChanged,
                                [this, row](const QModelIndex& from) {
                                    if (from.row() == row)
                                        FPercentages << FList.Row(row).Percentage;
                                });
    }

    QTemporaryDir FDir;
    QString FSource;
    TProgressList FList;
    // Filled by recordPercentages; looping tests clear it before each case.
    QStringList FPercentages;
};

TEST_F(MyProcessTest, RunsThreeJobsInOrderAddingEachRowWhenItsJobStarts) {
    TMyProcess runner(&FList);
    for (int index = 0; index < 3; ++index)
        runner.EncodeJobs() << ffmpegJob(FSource, path(QStringLiteral("out%1.avi").arg(index)));
    std::vector<int> rowsWhenStarted;
    QObject::connect(&runner, &TMyProcess::jobStarted,
                     [&](int row) { rowsWhenStarted.push_back(FList.Count() * 10 + row); });
    int ended = 0;
    QObject::connect(&runner, &TMyProcess::jobEnded, [&] { ++ended; });

    runner.Start();
    // Start returns before any job finishes, with the status already esEncoding and a process ID
    // set.
    EXPECT_EQ(runner.EncoderStatus(), TEncoderStatus::esEncoding);
    EXPECT_NE(runner.ProcessID(), 0);
    ASSERT_TRUE(waitUntil([&] { return runner.EncoderStatus() == TEncoderStatus::esDone; }));

    // Row k exists as the k-th row when job k starts, not before.
    EXPECT_EQ(rowsWhenStarted, (std::vector<int>{10, 21, 32}));
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(runner.FilesDone(), 3);
    EXPECT_EQ(runner.FailedCount(), 0);
    EXPECT_TRUE(runner.Failures().isEmpty());
    // Once the batch is done, the process ID and current file are cleared and the duration is
    // zero, while the type of the last job remains.
    EXPECT_EQ(runner.ProcessID(), 0);
    EXPECT_EQ(runner.CurrentFile(), QString());
    EXPECT_EQ(runner.CurrentProcessType(), TProcessType::ffmpeg);
    EXPECT_EQ(runner.CurrentDuration(), 0);
    ASSERT_EQ(FList.Count(), 3);
    for (int row = 0; row < 3; ++row) {
        const TProgressRow shown = FList.Row(row);
        EXPECT_EQ(shown.Caption, QStringLiteral("source clip.mp4"));
        EXPECT_EQ(shown.State, QStringLiteral("Done"));
        EXPECT_EQ(shown.Percentage, QStringLiteral("100"));
        EXPECT_EQ(shown.StateImage, siFinished);
        // Each job wrote its own non-empty output, out0 to out2.
        EXPECT_GT(QFileInfo(path(QStringLiteral("out%1.avi").arg(row))).size(), 0);
    }
    EXPECT_FALSE(runner.GetConsoleOutput().isEmpty());

    // ResetValues clears the counters, the console output and the current row. It leaves the
    // status at esDone and the list rows in place, as the fourth row below shows.
    runner.ResetValues();
    EXPECT_EQ(runner.CommandCount(), 0);
    EXPECT_EQ(runner.FilesDone(), 0);
    EXPECT_EQ(runner.ConsoleOutput(), QString());
    EXPECT_TRUE(runner.GetConsoleOutput().isEmpty());
    EXPECT_EQ(runner.CurrentRow(), -1);
    EXPECT_EQ(runner.EncoderStatus(), TEncoderStatus::esDone);

    // A reset runner takes a new batch.
    runner.EncodeJobs() << shellJob(QStringLiteral("exit 0"));
    runner.Start();
    ASSERT_TRUE(waitUntil([&] { return runner.EncoderStatus() == TEncoderStatus::esDone; }));
    EXPECT_EQ(runner.FilesDone(), 1);
    EXPECT_EQ(FList.Count(), 4);
}

TEST_F(MyProcessTest, StartDiagnosticsWhenNothingCanStart) {
    TMyProcess empty(&FList);
    empty.Start();
    // With no jobs, Start only writes a short diagnostic and adds no row.
    EXPECT_EQ(empty.ConsoleOutput(), QStringLiteral("0 cmd"));
    EXPECT_EQ(FList.Count(), 0);

    TMyProcess busy(&FList);
    busy.EncodeJobs() << shellJob(QStringLiteral("sleep 30"));
    busy.Start();
    ASSERT_NE(busy.ProcessID(), 0);
    // A second Start while a process is running is refused with its own diagnostic and adds no
    // row.
    busy.Start();
    EXPECT_EQ(busy.ConsoleOutput(), QStringLiteral("not 0"));
    EXPECT_EQ(FList.Count(), 1);
    // Stopping before the test ends keeps the 30-second sleep from outliving the test.
    busy.Stop();
    EXPECT_TRUE(busy.waitForFinished(10000));
}

// Sampling takes every fifth output event; the row follows the parser of the job's type and
// never goes down. Each script keeps the tool alive for a moment so the samples are read while
// it runs.
TEST_F(MyProcessTest, SamplesEveryFifthLineAndNeverLowersTheRow) {
    const QString ffmpegLine =
        QStringLiteral("frame= 9 fps=0 size= 1kB time=00:00:%1.00 bitrate=1k");
    auto lines = [](const QString& pattern, const QStringList& values) {
        QStringList printed;
        for (const QString& value : values)
            printed << QStringLiteral("echo '%1';").arg(pattern.arg(value));
        // The closing sleep keeps the shell alive after its last echo, so the runner reads the
        // samples before the job ends.
        return printed.join(QLatin1Char(' ')) + QStringLiteral(" sleep 0.3");
    };
    struct TCase {
        const char* name;
        TProcessType type;
        int duration;
        QString script;
        QStringList expected; // every value the row took
        // The line ConsoleOutput must hold at the end: the last sampled line, which is the fifth
        // or tenth line printed.
        QString lastSample;
    };
    // Worked numbers: ffmpeg time 00:00:02 over a duration of 10 gives 20, while 00:00:09 would
    // give 90; time 00:00:03 over 4 gives 75. A line without a time, or the renametool's "(50%)",
    // moves the row only to the final 100. The mencoder and mp4box cases take their percentage or
    // fraction from the fifth line.
    const std::vector<TCase> cases{
        // Lines 1-4 would read 90%; the fifth (20%) is the first sample; the tenth (10%) is
        // lower and leaves the row at 20 until "Done".
        {"ffmpeg",
         TProcessType::ffmpeg,
         10,
         lines(ffmpegLine, {"09", "09", "09", "09", "02", "09", "09", "09", "09", "01"}),
         {"20", "100"},
         ffmpegLine.arg(QStringLiteral("01"))},
        // The duration is the running job's own.
        {"ffmpeg after mencoder",
         TProcessType::ffmpeg,
         4,
         lines(ffmpegLine, {"00", "00", "00", "00", "03"}),
         {"75", "100"},
         ffmpegLine.arg(QStringLiteral("03"))},
        {"ffmpeg without time",
         TProcessType::ffmpeg,
         10,
         lines(QStringLiteral("%1"), {"a", "b", "c", "d", "e"}),
         {"100"},
         QStringLiteral("e")},
        {"mencoder",
         TProcessType::mencoder,
         0,
         lines(QStringLiteral("Pos: 1.0s 25f (%1%) 50fps Trem: 0min 1mb"),
               {"90", "90", "90", "90", "35"}),
         {"35", "100"},
         QStringLiteral("Pos: 1.0s 25f (35%) 50fps Trem: 0min 1mb")},
        {"mp4box",
         TProcessType::mp4box,
         0,
         lines(QStringLiteral("ISO File Writing: |===   | (%1/100)"), {"1", "2", "3", "4", "60"}),
         {"60", "100"},
         QStringLiteral("ISO File Writing: |===   | (60/100)")},
        {"renametool",
         TProcessType::renametool,
         0,
         lines(QStringLiteral("(%1%)"), {"1", "2", "3", "4", "50"}),
         {"100"},
         QStringLiteral("(50%)")},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The list and the recording are cleared per case, so every case starts at row 0 of an
        // empty list.
        FList.Clear();
        FPercentages.clear();
        TMyProcess runner(&FList);
        int row = 0;
        // This case first runs a mencoder job, so the ffmpeg job under test is row 1 and its
        // percentage must use its own duration of 4.
        if (std::string(test.name) == "ffmpeg after mencoder") {
            runner.EncodeJobs() << shellJob(QStringLiteral("exit 0"), TProcessType::mencoder);
            row = 1;
        }
        runner.EncodeJobs() << shellJob(test.script, test.type, FSource, test.duration);
        // Connected before Start so the first sample is not missed, and disconnected before the
        // next case so the lambda stops recording into a reused row.
        const QMetaObject::Connection recording = recordPercentages(row);
        runner.Start();
        ASSERT_TRUE(waitUntil([&] { return runner.EncoderStatus() == TEncoderStatus::esDone; }));
        QObject::disconnect(recording);
        // Any extra value would show here, such as 90 from the early lines or 10 from the tenth.
        EXPECT_EQ(toStd(FPercentages), toStd(test.expected));
        EXPECT_EQ(runner.ConsoleOutput().toStdString(), test.lastSample.toStdString());
    }
}

TEST_F(MyProcessTest, ToolEndingWithAnErrorIsMarkedAndTheNextJobRuns) {
    TMyProcess runner(&FList);
    // Only "broken" counts as the last line: the repeat notice, the empty line and the
    // whitespace-only line are passed over.
    TEncodeJob failing = shellJob(
        QStringLiteral(
            "echo broken; echo '    Last message repeated 1 times'; echo; echo '  '; exit 3"),
        TProcessType::ffmpeg, FSource);
    failing.EncodingOutputFilePath = path(QStringLiteral("never.avi"));
    // The second job kills its own shell, a failure by signal, and the third job must still run
    // after both failures.
    runner.EncodeJobs() << failing << shellJob(QStringLiteral("kill -9 $$"))
                        << shellJob(QStringLiteral("exit 0"));
    QStringList failedLines;
    QObject::connect(&runner, &TMyProcess::jobFailed,
                     [&](const TEncodeJob& job, const QString& line) {
                         // Builds "name: line" so the expected list shows which source each
                         // failure belongs to; the killed job printed nothing, so its line is
                         // empty.
                         failedLines << QFileInfo(job.SourceFileName).fileName() + ": " + line;
                     });
    runner.Start();
    ASSERT_TRUE(waitUntil([&] { return runner.EncoderStatus() == TEncoderStatus::esDone; }));
    EXPECT_EQ(runner.FilesDone(), 3);
    ASSERT_EQ(runner.Failures().size(), 2);
    EXPECT_EQ(runner.Failures().at(0).ExitCode, 3);
    EXPECT_EQ(runner.Failures().at(0).LastLine, QStringLiteral("broken"));
    EXPECT_FALSE(runner.Failures().at(0).NotStarted);
    // The runner reports a job killed by signal 9 as 128 + 9, following the shell convention.
    EXPECT_EQ(runner.Failures().at(1).ExitCode, 128 + 9);
    EXPECT_EQ(FList.Row(0).State, QStringLiteral("Failed"));
    EXPECT_EQ(FList.Row(0).StateImage, siStopped);
    EXPECT_EQ(FList.Row(1).State, QStringLiteral("Failed"));
    EXPECT_EQ(FList.Row(2).State, QStringLiteral("Done"));
    // The log names the tool and the source's file name, not its full path.
    EXPECT_TRUE(mainLogHas(QStringLiteral("sh ended with exit code 3 on source clip.mp4.")));
    // The last line that says something, for the report at the end of the batch.
    EXPECT_EQ(failedLines, QStringList({"source clip.mp4: broken", "clip.avi: "}));
    EXPECT_EQ(runner.LastLineOf(0), QString());
}

// A job marked to run only after success is passed over when an earlier job of its own source
// failed; other sources, and unmarked jobs, run on.
TEST_F(MyProcessTest, FailureSkipsTheMarkedLaterJobsOfItsSourceOnly) {
    // Cleared first so the count of skip messages below includes only this test's messages.
    TAppLog::instance().clearPage(TLogPage::MainLog);
    const QString ran = path(QStringLiteral("ran"));
    // Each job appends its name to a shared file and exits with its code, so the file records
    // which jobs really ran and in what order.
    const auto job = [&](int source, const char* name, int exitCode, bool onlyAfterSuccess) {
        TEncodeJob result = shellJob(
            QStringLiteral("echo %1 >>'%2'; exit %3").arg(QLatin1String(name), ran).arg(exitCode),
            TProcessType::ffmpeg, path(QStringLiteral("source%1.mp4").arg(source)));
        // FileListIndex groups jobs by source; a failure affects only marked jobs with the same
        // index.
        result.FileListIndex = source;
        result.RunOnlyAfterSuccess = onlyAfterSuccess;
        return result;
    };
    TMyProcess runner(&FList);
    // Source 1 fails at 1a, so 1b and 1d are skipped even though the unmarked 1c runs between
    // them. 0b runs because source 0 has no failure.
    runner.EncodeJobs() << job(0, "0a", 0, false) << job(1, "1a", 4, false) << job(0, "0b", 0, true)
                        << job(1, "1b", 0, true) << job(1, "1c", 0, false) << job(1, "1d", 0, true);
    int ended = 0;
    QObject::connect(&runner, &TMyProcess::jobEnded, [&] { ++ended; });
    runner.Start();
    ASSERT_TRUE(waitUntil([&] { return runner.EncoderStatus() == TEncoderStatus::esDone; }));
    // Source 1's failure passes over its marked jobs, also after an unmarked one ran.
    EXPECT_EQ(readTextFile(ran).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({"0a", "1a", "0b", "1c"}));
    // Skipped jobs still count as done and still signal jobEnded, so all six are reported with
    // only one failure.
    EXPECT_EQ(runner.FilesDone(), 6);
    EXPECT_EQ(ended, 6);
    EXPECT_EQ(runner.Failures().size(), 1);
    // One skip message per passed-over job: 1b and 1d.
    EXPECT_EQ(mainLogCount(QStringLiteral("Skipped sh for source1.mp4 because an earlier step "
                                          "failed.")),
              2);
}

// A tool that cannot be started: named in the log; its job and every later one are marked and
// counted as failed, so the runner still comes to its end.
TEST_F(MyProcessTest, ToolThatCannotStartFailsTheRemainingJobs) {
    // Written without the execute permission, unlike the muxer script in the later test, so
    // launching it fails as not executable.
    const QString notExecutable = path(QStringLiteral("ffmpeg-copy"));
    writeTextFile(notExecutable, QStringLiteral("#!/bin/sh\nexit 0\n"));
    struct TCase {
        const char* name;
        int failingJob;
        QString program;
        QString diagnostic;
        QString logged;
    };
    // The first case fails at job 0. The second lets job 0 succeed and fails at job 1. Only the
    // first case checks the "encoder" diagnostic.
    const std::vector<TCase> cases{
        {"missing first tool", 0, path(QStringLiteral("missing/ffmpeg")), QStringLiteral("encoder"),
         QStringLiteral("Cannot start ffmpeg for source clip.mp4: Program not found")},
        {"second tool not executable", 1, notExecutable, QString(),
         QStringLiteral("Cannot start ffmpeg-copy for source clip.mp4: Program is not executable")},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        FList.Clear();
        TMyProcess runner(&FList);
        int failedSignalled = 0;
        QObject::connect(&runner, &TMyProcess::jobsFailed,
                         [&](int count) { failedSignalled += count; });
        for (int index = 0; index < 3; ++index) {
            TEncodeJob job = shellJob(QStringLiteral("exit 0"), TProcessType::ffmpeg, FSource);
            // Only the chosen job gets the unusable program; the other jobs keep the working
            // shell.
            if (index == test.failingJob)
                job.ProcessPath = test.program;
            runner.EncodeJobs() << job;
        }
        runner.Start();
        // Waits on AllJobsEnded rather than esDone, because after a launch failure the status is
        // only required not to be esEncoding.
        ASSERT_TRUE(waitUntil([&] { return runner.AllJobsEnded(); }, 20000));
        // Jobs before the failing one complete. Failing at job 1 gives one done and two failed;
        // failing at job 0 gives none done and three failed.
        EXPECT_EQ(runner.FilesDone(), test.failingJob);
        EXPECT_EQ(runner.FailedCount(), 3 - test.failingJob);
        EXPECT_EQ(failedSignalled, 3 - test.failingJob);
        EXPECT_EQ(runner.ProcessID(), 0);
        EXPECT_NE(runner.EncoderStatus(), TEncoderStatus::esEncoding);
        if (!test.diagnostic.isEmpty())
            EXPECT_EQ(runner.ConsoleOutput(), test.diagnostic);
        EXPECT_TRUE(mainLogHas(test.logged)) << test.logged.toStdString();
        ASSERT_EQ(FList.Count(), 3);
        for (int row = test.failingJob; row < 3; ++row) {
            EXPECT_EQ(FList.Row(row).State, QStringLiteral("Failed"));
            EXPECT_EQ(FList.Row(row).StateImage, siStopped);
        }
        // Every failure recorded here is a launch failure, never a tool that ran and then exited
        // badly.
        for (const TJobFailure& failure : runner.Failures())
            EXPECT_TRUE(failure.NotStarted);
    }
}

// "Stop" in the middle of the second of three jobs.
TEST_F(MyProcessTest, StopDuringTheSecondJobAbandonsTheRest) {
    struct TCase {
        const char* name;
        bool deleteUnfinished;
        bool outputNamesTheSource;
        bool outputKept;
    };
    const std::vector<TCase> cases{
        {"delete unfinished", true, false, false},
        {"keep unfinished", false, false, true},
        {"output named like the source", true, true, true},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        FList.Clear();
        // The source's digest is taken before the run to show that Stop leaves the source
        // untouched, even when the output path names the source.
        const QByteArray sourceDigest = fileDigest(FSource);
        const QString unfinished = path(QStringLiteral("second.avi"));
        QFile::remove(unfinished);
        TMyProcess runner(&FList);
        runner.setDeleteUnfinished(test.deleteUnfinished);
        // A slow job, so that Stop lands while this job is still writing.
        TEncodeJob second = slowFfmpegJob(FSource, unfinished, 30);
        if (test.outputNamesTheSource)
            second.EncodingOutputFilePath = FSource;
        runner.EncodeJobs() << ffmpegJob(FSource, path(QStringLiteral("first.avi"))) << second
                            << ffmpegJob(FSource, path(QStringLiteral("third.avi")));
        runner.Start();
        // Waiting until the first job is done and the second's output is non-empty ensures Stop
        // interrupts the second job mid-write.
        ASSERT_TRUE(
            waitUntil([&] { return runner.FilesDone() == 1 && QFileInfo(unfinished).size() > 0; }));
        runner.Stop();
        // Stop sets StoppedByUser and esStopped at once, before the process has finished.
        EXPECT_TRUE(runner.StoppedByUser());
        EXPECT_EQ(runner.EncoderStatus(), TEncoderStatus::esStopped);
        // waitForFinished must return true within ten seconds, so the stopped tool does not
        // linger.
        ASSERT_TRUE(runner.waitForFinished(10000));

        EXPECT_EQ(runner.FilesDone(), 1);
        EXPECT_EQ(runner.ProcessID(), 0);
        ASSERT_EQ(FList.Count(), 2); // the third job never started
        EXPECT_EQ(FList.Row(1).State, QStringLiteral("Stopped"));
        EXPECT_EQ(FList.Row(1).Percentage, QStringLiteral("0"));
        EXPECT_EQ(FList.Row(1).StateImage, siStopped);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("third.avi"))));
        EXPECT_EQ(fileDigest(FSource), sourceDigest);
        // Keeping or deleting is only checked when the output is its own file; when it names the
        // source, the digest check above covers it.
        if (!test.outputNamesTheSource)
            EXPECT_EQ(QFile::exists(unfinished), test.outputKept);
        if (test.deleteUnfinished && !test.outputNamesTheSource)
            EXPECT_TRUE(mainLogHas(QStringLiteral("Deleted unfinished file: second.avi")));
    }
}

} // namespace

namespace {

// A mux killed by "Stop", or one that crashed, leaves the hidden file it was writing beside its
// output; the runner removes it and nothing else.
TEST_F(MyProcessTest, StoppedOrFailedMuxLeavesNoHiddenFile) {
    // Stands in for a muxer that dies before its final rename: it reserves its hidden file
    // beside "-new OUT" as the MP4 muxer does, then waits for "Stop" or crashes.
    const QString muxer = writeTextFile(
        path(QStringLiteral("stand-in mux")),
        QStringLiteral("#!/bin/sh\nout=\"$4\"\nprintf x > \"$(dirname \"$out\")/.$(basename "
                       "\"$out\").Ab12Cd\"\nif [ \"$5\" = crash ]; then kill -9 $$; fi\n"
                       "exec sleep 30\n"));
    // The script must be executable for the runner to launch it as the job's program.
    ASSERT_TRUE(QFile::setPermissions(muxer, QFile::permissions(muxer) | QFileDevice::ExeOwner));
    const QString folder = path(QStringLiteral("Out"));
    QDir().mkpath(folder);
    // The space and brackets check that the hidden name is built from the exact output file name.
    const QString output = folder + QStringLiteral("/clip [1].mp4");
    const QString hidden = folder + QStringLiteral("/.clip [1].mp4.Ab12Cd");
    // A hidden file of another output, and one whose name only extends the expected hidden name,
    // must both survive. The runner removes only the one file belonging to this output.
    const QString otherHidden = writeTextFile(folder + QStringLiteral("/.other.mp4.Zz99Zz"), "x");
    const QString longerName = writeTextFile(hidden + QStringLiteral("7"), "x");

    // Runs twice: once stopped by the user after the hidden file appears, and once where the
    // script kills itself right after creating it.
    for (const bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "crashed" : "stopped");
        TMyProcess runner(&FList);
        TEncodeJob mux;
        mux.ProcessPath = muxer;
        mux.ProcessType = TProcessType::mp4box;
        // The arguments land as $1 -add, $2 source, $3 -new, $4 output and $5 crash, matching the
        // script's use of $4 and $5.
        mux.CommandLine = QStringLiteral(" -add ") + TArgumentLine::quoted(FSource) +
                          QStringLiteral(" -new ") + TArgumentLine::quoted(output) +
                          (crash ? QStringLiteral(" crash") : QString());
        mux.SourceFileName = FSource;
        runner.EncodeJobs() << mux;
        runner.Start();
        if (!crash) {
            // Stop comes only after the hidden file exists; otherwise there would be nothing to
            // remove and the check would pass trivially.
            ASSERT_TRUE(waitUntil([&] { return QFile::exists(hidden); }));
            runner.Stop();
        }
        // A process ID of 0 marks the job as ended, whether by Stop or by the crash.
        ASSERT_TRUE(waitUntil([&] { return runner.ProcessID() == 0; }));
        EXPECT_FALSE(QFile::exists(hidden));
        EXPECT_TRUE(mainLogHas(QStringLiteral("Deleted the muxer's temporary file ") + hidden));
        EXPECT_TRUE(QFile::exists(otherHidden));
        EXPECT_TRUE(QFile::exists(longerName));
        EXPECT_TRUE(QFile::exists(FSource));
    }
}

} // namespace

// FFmpeg 5.1's own words, as captured: the quote is the error after the stream map, without
// the listings, the progress line and its summary.
TEST(ErrorLinesTest, QuoteTheErrorNotTheStreamMapOrProgress) {
    const QStringList webm{
        QStringLiteral("Input #0, avi, from 'rgb.avi':"),
        QStringLiteral("  Duration: 00:00:00.40, start: 0.000000, bitrate: 1963 kb/s"),
        QStringLiteral("  Stream #0:0: Video: rawvideo, bgr24, 64x48, 2048 kb/s, SAR 1:1 DAR 4:3"),
        QStringLiteral("Stream mapping:"),
        QStringLiteral("  Stream #0:0 -> #0:0 (rawvideo (native) -> mpeg4 (native))"),
        QStringLiteral("Press [q] to stop, [?] for help"),
        QStringLiteral("[webm @ 0x561baf211c40] Only VP8 or VP9 or AV1 video and Vorbis or Opus "
                       "audio and WebVTT subtitles are supported for WebM."),
        QStringLiteral("Could not write header for output file #0 (incorrect codec parameters ?): "
                       "Invalid argument"),
        QStringLiteral("Error initializing output stream 0:0 -- "),
        QStringLiteral("Conversion failed!")};
    // The expected text is everything from the WebM complaint on, joined with newlines. Trailing
    // spaces are trimmed, so the " -- " line ends in "--". The input listing, the stream map and
    // the "Press [q]" line are left out.
    EXPECT_EQ(TMyProcess::ErrorLines(webm),
              webm.mid(6)
                  .join(QLatin1Char('\n'))
                  .replace(QStringLiteral(" -- \n"), QStringLiteral(" --\n")));
    const QStringList noStream{
        QStringLiteral("Input #0, lavfi, from 'testsrc=d=1':"),
        QStringLiteral("  Duration: N/A, start: 0.000000, bitrate: N/A"),
        QStringLiteral("  Stream #0:0: Video: rawvideo (RGB[24] / 0x18424752), rgb24, 320x240"),
        QStringLiteral("Output #0, mp3, to 'x.mp3':"),
        QStringLiteral("Output file #0 does not contain any stream")};
    // With no stream map, the input and output listings are dropped and only the final complaint
    // remains.
    EXPECT_EQ(TMyProcess::ErrorLines(noStream),
              QStringLiteral("Output file #0 does not contain any stream"));
    const QStringList copy{
        QStringLiteral("Press [q] to stop, [?] for help"),
        QStringLiteral("[matroska @ 0x56233ec39600] Can't write packet with unknown timestamp"),
        QStringLiteral("av_interleaved_write_frame(): Invalid argument"),
        QStringLiteral("frame=    1 fps=0.0 q=-1.0 Lsize=       6kB time=00:00:00.57 "
                       "bitrate=  87.7kbits/s speed=1.51e+03x    "),
        QStringLiteral("video:3kB audio:5kB subtitle:0kB other streams:0kB global headers:0kB "
                       "muxing overhead: unknown"),
        QStringLiteral("Conversion failed!")};
    // The progress line and its summary are dropped, while the lines before them and the
    // "Conversion failed!" after them are kept.
    EXPECT_EQ(TMyProcess::ErrorLines(copy),
              QStringLiteral("[matroska @ 0x56233ec39600] Can't write packet with unknown "
                             "timestamp\nav_interleaved_write_frame(): Invalid argument\n"
                             "Conversion failed!"));
    // Many lines of complaint: the last ones.
    QStringList many{QStringLiteral("Press [q] to stop, [?] for help")};
    for (int line = 1; line <= 8; ++line)
        many << QStringLiteral("error %1").arg(line);
    // Eight error lines yield only the last five, error 4 through error 8.
    EXPECT_EQ(TMyProcess::ErrorLines(many),
              QStringLiteral("error 4\nerror 5\nerror 6\nerror 7\nerror 8"));
    // Only a listing: its last line still says where the tool stopped.
    EXPECT_EQ(TMyProcess::ErrorLines({QStringLiteral("Stream mapping:"),
                                      QStringLiteral("  Stream #0:0 -> #0:0 (copy)")}),
              QStringLiteral("Stream #0:0 -> #0:0 (copy)"));
    // Empty input gives an empty string; the listing-only case above shows that leading spaces are
    // trimmed as well.
    EXPECT_EQ(TMyProcess::ErrorLines({}), QString());
}
