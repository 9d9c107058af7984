/*
 * Tests the batch script helpers. ShellQuote must give text that sh reads back as exactly one
 * literal word. Text must turn a list of job lists, one list per runner, into a /bin/sh script.
 * Write must produce an executable file whose output matches running each job's split arguments
 * directly. The naming helpers build the time stamp and the default script path.
 */
#include "TestSupport.h"
#include "run/BatchNames.h"
#include "run/BatchScript.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brivantor;

namespace {

// Each result is wrapped in single quotes, so $, backticks, double quotes and backslash stay
// literal. An embedded quote becomes '\'' (close, escaped quote, reopen), so it's turns into
// 'it'\''s'. An empty input still gives '' so the empty argument survives.
TEST(ScriptTest, ShellQuoting) {
    EXPECT_EQ(TBatchScript::ShellQuote(QString()), QStringLiteral("''"));
    EXPECT_EQ(TBatchScript::ShellQuote(QStringLiteral("a b")), QStringLiteral("'a b'"));
    EXPECT_EQ(TBatchScript::ShellQuote(QStringLiteral("it's")), QStringLiteral("'it'\\''s'"));
    EXPECT_EQ(TBatchScript::ShellQuote(QStringLiteral("$x `y` \"z\" \\")),
              QStringLiteral("'$x `y` \"z\" \\'"));
}

TEST(ScriptTest, TextNamesEachRunnerInOrder) {
    TEncodeJob first;
    first.ProcessPath = QStringLiteral("/usr/bin/ffmpeg");
    first.CommandLine = QStringLiteral(" -y  -i \"/a b/c.mkv\"  -an \"/o/c.mp4\"");
    TEncodeJob rename;
    rename.CommandLine = QStringLiteral("\"/opt/b/dvdrenametool\" \"/tmp/B/0.txt\"");
    // The empty middle runner gets no header, but numbering keeps each runner's index, so the
    // third one is "# Process 2". A job with ProcessPath gets that path as its first quoted word.
    // Its command line is split on blanks, with runs of blanks dropped and double quotes removed.
    // The rename job has no ProcessPath, so the first word of its own line is the program.
    const QList<QList<TEncodeJob>> runners{{first, rename}, {}, {first}};
    EXPECT_EQ(TBatchScript::Text(runners),
              QStringLiteral("#!/bin/sh\n"
                             "# Process 0\n"
                             "'/usr/bin/ffmpeg' '-y' '-i' '/a b/c.mkv' '-an' '/o/c.mp4'\n"
                             "'/opt/b/dvdrenametool' '/tmp/B/0.txt'\n"
                             "# Process 2\n"
                             "'/usr/bin/ffmpeg' '-y' '-i' '/a b/c.mkv' '-an' '/o/c.mp4'\n"));
}

// Every job of the script hands its program the same arguments the runner would: the script's
// output equals the output of the programs started directly with the split lines.
TEST(ScriptTest, TheScriptRunsTheSameArguments) {
    QTemporaryDir folder;
    const QString printf = test::toolOnPath(QStringLiteral("printf"));
    ASSERT_FALSE(printf.isEmpty());
    TEncodeJob withPath;
    withPath.ProcessPath = printf;
    withPath.CommandLine =
        QStringLiteral(R"x( "[%s]\n" "/v/$HOME `id` 'q' \ & ; | * ?.avi"  -x  "a  b" "" ü)x");
    TEncodeJob withoutPath;
    // Without ProcessPath the program comes from the quoted first word. "$(id)" must not be run.
    // '' is not a quote for the splitter, so printf receives the two quote characters themselves,
    // as the <''> line shows.
    withoutPath.CommandLine =
        QLatin1Char('"') + printf + QStringLiteral(R"x(" "<%s>\n" "$(id)" '')x");
    const QList<QList<TEncodeJob>> runners{{withPath}, {withoutPath}};
    const QString script = folder.filePath(QStringLiteral("run.sh"));
    QString error;
    ASSERT_TRUE(TBatchScript::Write(script, runners, error)) << error.toStdString();
    ASSERT_TRUE(QFileInfo(script).isExecutable());

    QString expected;
    for (const QList<TEncodeJob>& jobs : runners) {
        for (const TEncodeJob& job : jobs) {
            // JobArguments gives the same split the script is built from: the first element is the
            // program and the rest are its arguments.
            const QStringList argv = *TBatchScript::JobArguments(job);
            // printf reuses its format for every remaining argument, so one job prints one
            // bracketed line per argument.
            expected += test::runProgram(argv.first(), argv.mid(1)).output;
        }
    }
    const test::TRunResult run = test::runProgram(script, {});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, expected);
    // The literal text guards against Write and JobArguments being wrong in the same way.
    EXPECT_EQ(run.output, QStringLiteral("[/v/$HOME `id` 'q' \\ & ; | * ?.avi]\n[-x]\n[a  b]\n[]\n"
                                         "[ü]\n<$(id)>\n<''>\n"));
}

TEST(ScriptTest, StampAndPath) {
    // ScriptStamp drops blanks, colons, slashes and backslashes. For example, "12/15/24 2:05:09
    // PM" loses its slashes, blanks and colons and gives "12152420509PM". Text made only of such
    // characters comes back unchanged rather than empty.
    EXPECT_EQ(TBatchNames::ScriptStamp(QStringLiteral("15.12.2024 14:05:09")),
              QStringLiteral("15.12.2024140509"));
    EXPECT_EQ(TBatchNames::ScriptStamp(QStringLiteral("12/15/24 2:05:09 PM")),
              QStringLiteral("12152420509PM"));
    EXPECT_EQ(TBatchNames::ScriptStamp(QStringLiteral("a\\b")), QStringLiteral("ab"));
    EXPECT_EQ(TBatchNames::ScriptStamp(QStringLiteral(" /:\\")), QStringLiteral(" /:\\"));
    const QDateTime start(QDate(2024, 12, 15), QTime(14, 5, 9));
    // The German short format has a two-digit year and 24-hour time.
    const QString german = TBatchNames::StartTimeText(start, QLocale(QLocale::German));
    EXPECT_EQ(german, QStringLiteral("15.12.24 14:05:09"));
    const QString american =
        TBatchNames::StartTimeText(start, QLocale(QLocale::English, QLocale::UnitedStates));
    // Only the prefix is compared because the text after the seconds depends on the locale data.
    EXPECT_TRUE(american.startsWith(QStringLiteral("12/15/24 2:05:09"))) << american.toStdString();
    // The number picks the prefix: 0 gives (Mencoder) and 1 gives (FFMpeg). The file goes into a
    // Script subfolder of the given folder, which must end in a slash.
    EXPECT_EQ(TBatchScript::DefaultPath(QStringLiteral("/d/B/"), 0, QStringLiteral("x")),
              QStringLiteral("/d/B/Script/(Mencoder)x.sh"));
    EXPECT_EQ(TBatchScript::DefaultPath(QStringLiteral("/d/B/"), 1, QStringLiteral("x")),
              QStringLiteral("/d/B/Script/(FFMpeg)x.sh"));
}

} // namespace
