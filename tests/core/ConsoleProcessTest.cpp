/*
 * Starts real /bin/sh children through TConsoleProcess and checks what reaches its signals and
 * stored output: lineRead events with a flag telling a new line from a status rewrite, exactly one
 * finished signal with the exit code, and consoleOutput and errorOutput as a terminal would show
 * them. TRecorder connects to lineRead and finished before run is called, keeping the events in
 * order along with the process id and output seen at finish. Further tests cover arguments passed
 * without a shell, programs that cannot start, kill of the child and its helpers, the child's own
 * session, priority, standard input, and starting the next command from the finished handler.
 */
#include "platform/ConsoleProcess.h"

#include "TestSupport.h"
#include "platform/ArgumentLine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

using namespace brivantor;

namespace {

using TEvent = std::pair<std::string, bool>;
using TEvents = std::vector<TEvent>;

std::vector<std::string> toStd(const QStringList& lines) {
    std::vector<std::string> result;
    for (const QString& line : lines)
        result.push_back(line.toStdString());
    return result;
}

// Everything a console process reports, in order, with the checks every run must pass.
struct TRecorder {
    TEvents events;
    int finishedCount = 0;
    // INT_MIN is not a code any test expects, so a run that never reported finished cannot pass an
    // exit-code check.
    int exitCode = INT_MIN;
    bool lineAfterFinished = false;
    // Zero means no line was seen yet; it is set from the first line only.
    qint64 processIdWhileReading = 0;
    // Starts at -1 so it differs from the 0 that the process reports once its child has ended.
    qint64 processIdAtFinish = -1;
    std::vector<std::string> outputAtFinish;

    explicit TRecorder(TConsoleProcess& process) {
        QObject::connect(&process, &TConsoleProcess::lineRead,
                         [this, &process](const QString& text, bool startsNewLine) {
                             // The flag latches: once a line arrives after finished it stays true.
                             lineAfterFinished = lineAfterFinished || finishedCount > 0;
                             if (processIdWhileReading == 0)
                                 processIdWhileReading = process.processId();
                             events.emplace_back(text.toStdString(), startsNewLine);
                         });
        QObject::connect(&process, &TConsoleProcess::finished, [this, &process](int code) {
            ++finishedCount;
            exitCode = code;
            processIdAtFinish = process.processId();
            // The output is copied at finish so the test can compare it with what consoleOutput
            // returns later.
            outputAtFinish = toStd(process.consoleOutput());
        });
    }
};

// Runs a /bin/sh script; the script must not hold double quotes.
void setScript(TConsoleProcess& process, const QString& script) {
    process.setProgram(QStringLiteral("/bin/sh"));
    // The command text is the argument part after the program and starts with a blank; the script
    // is placed inside double quotes as a single argument after -c.
    process.setCommandLine(QStringLiteral(" -c \"%1\"").arg(script));
}

void runToEnd(TConsoleProcess& process) {
    ASSERT_TRUE(process.run()) << process.errorString().toStdString();
    ASSERT_TRUE(process.waitForFinished(60000));
}

TEST(ConsoleProcessTest, CutsLinesAndStatusRewritesOfARealChild) {
    TConsoleProcess process;
    TRecorder recorder(process);
    // How the pipe splits the output is the cutter's business (LineCutterTest); this is the
    // whole path from a child's output to the events and the screen.
    setScript(process, QStringLiteral("printf 'alpha\\n'; printf ' 10%%\\r'; "
                                      "printf ' 2'; printf '0%%\\r'; "
                                      "printf 'done\\r\\n'; printf 'split\\r'; "
                                      "printf '\\nafter\\n\\n'; printf '\\r\\rwin\\r\\n'; "
                                      "printf 'tail'; exit 3"));
    runToEnd(process);

    // " 10%" ends with "\r", so " 20%" rewrites it and is flagged false, and "done\r\n" rewrites "
    // 20%" again; "\n\n" gives one empty line and "\r\r" before "win" adds no events.
    EXPECT_EQ(recorder.events, (TEvents{{"alpha", true},
                                        {" 10%", true},
                                        {" 20%", false},
                                        {"done", false},
                                        {"split", true},
                                        {"after", true},
                                        {"", true},
                                        {"win", true},
                                        {"tail", true}}));
    EXPECT_EQ(recorder.finishedCount, 1);
    EXPECT_EQ(recorder.exitCode, 3);
    EXPECT_FALSE(recorder.lineAfterFinished);
    EXPECT_NE(recorder.processIdWhileReading, 0);
    // The id is already 0 when finished is emitted, so a handler cannot act on a process that has
    // ended.
    EXPECT_EQ(recorder.processIdAtFinish, 0);
    // A status rewrite replaces the entry it rewrites, as a terminal would show it.
    const std::vector<std::string> screen{"alpha", "done", "split", "after", "", "win", "tail"};
    // The two status lines are gone from the screen, replaced by "done", the line that rewrote
    // them.
    EXPECT_EQ(recorder.outputAtFinish, screen);
    EXPECT_EQ(toStd(process.consoleOutput()), screen);
}

TEST(ConsoleProcessTest, DecodesUtf8AndFallsBackToLatin1PerLine) {
    TConsoleProcess process;
    TRecorder recorder(process);
    // A tool echoing a file saved with a byte-order mark prints the mark first.
    setScript(process, QStringLiteral("printf 'caf\\303\\251 \\342\\202\\254\\n'; "
                                      "printf 'caf\\351\\n'; printf '\\357\\273\\277list\\n'; "
                                      "printf '\\357\\273\\277caf\\351\\n'; printf 'cut \\303'"));
    runToEnd(process);
    EXPECT_EQ(recorder.events, (TEvents{{"caf\xc3\xa9 \xe2\x82\xac", true},
                                        {"caf\xc3\xa9", true},
                                        {"list", true},
                                        {"caf\xc3\xa9", true},
                                        {"cut \xc3\x83", true}}));
}

// A handler that waits inside an event (as the probe's callers do) sees the rest of the output
// delivered from within its wait, once each and in order, and nothing after `finished`.
TEST(ConsoleProcessTest, HandlerThatWaitsInsideAnEventKeepsTheOrder) {
    TConsoleProcess process;
    TRecorder recorder(process);
    bool waited = false;
    QObject::connect(&process, &TConsoleProcess::lineRead, [&](const QString& text, bool) {
        if (text == QLatin1String("a") && !waited) {
            waited = true;
            // The wait runs inside the lineRead handler, so the remaining lines are delivered from
            // within this call.
            process.waitForFinished(60000);
        }
    });
    // The pause makes the rest of the output arrive while the handler is waiting.
    setScript(process, QStringLiteral("printf 'a\\nb\\rb2\\r'; sleep 0.2; printf '\\nc\\nd\\ne'"));
    runToEnd(process);
    EXPECT_EQ(
        recorder.events,
        (TEvents{{"a", true}, {"b", true}, {"b2", false}, {"c", true}, {"d", true}, {"e", true}}));
    EXPECT_EQ(recorder.finishedCount, 1);
    EXPECT_FALSE(recorder.lineAfterFinished);
    // "b" is rewritten by "b2" on the screen but stays in the events.
    EXPECT_EQ(toStd(process.consoleOutput()), (std::vector<std::string>{"a", "b2", "c", "d", "e"}));
}

TEST(ConsoleProcessTest, ReportsExitCodes) {
    const std::vector<std::pair<const char*, int>> cases{
        {"exit 0", 0}, {"exit 7", 7}, {"kill -9 $$", 128 + 9}};
    for (const auto& [script, code] : cases) {
        TConsoleProcess process;
        TRecorder recorder(process);
        setScript(process, QString::fromUtf8(script));
        runToEnd(process);
        EXPECT_EQ(recorder.exitCode, code) << script;
    }
}

TEST(ConsoleProcessTest, MergesStandardErrorOrLeavesItOut) {
    const QString script = QStringLiteral("echo out1; echo err1 >&2; echo out2");
    // Merged puts standard error lines into consoleOutput where they came; StandardOutputOnly
    // keeps them apart in errorOutput.
    for (const auto& [mode, expected] :
         std::vector<std::pair<TCaptureMode, std::vector<std::string>>>{
             {TCaptureMode::Merged, {"out1", "err1", "out2"}},
             {TCaptureMode::StandardOutputOnly, {"out1", "out2"}}}) {
        TConsoleProcess process;
        process.setCaptureMode(mode);
        setScript(process, script);
        runToEnd(process);
        EXPECT_EQ(toStd(process.consoleOutput()), expected);
        EXPECT_EQ(toStd(process.errorOutput()), mode == TCaptureMode::Merged
                                                    ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"err1"});
    }
}

TEST(ConsoleProcessTest, CapturesMegabytesOfOutputInOrder) {
    // The tail of a million 'y' characters has no line end, so it reaches the handler only through
    // the final flush at the child's end.
    constexpr int LineCount = 700000; // about 4.9 MB of numbered lines
    constexpr int TailLength = 1000000;
    TConsoleProcess process;
    int next = 1;
    bool inOrder = true;
    bool flagsRight = true;
    QString last;
    QObject::connect(&process, &TConsoleProcess::lineRead,
                     [&](const QString& text, bool startsNewLine) {
                         // The output holds no carriage return, so every event must start a new
                         // line.
                         flagsRight = flagsRight && startsNewLine;
                         if (next <= LineCount)
                             inOrder = inOrder && text == QString::number(next);
                         else
                             last = text;
                         ++next;
                     });
    setScript(process, QStringLiteral("seq 1 %1; head -c %2 /dev/zero | tr '\\0' y")
                           .arg(LineCount)
                           .arg(TailLength));
    runToEnd(process);
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(flagsRight);
    // next counts the 700000 numbered lines plus the tail, ending at LineCount + 2.
    EXPECT_EQ(next, LineCount + 2);
    EXPECT_EQ(last, QString(TailLength, QLatin1Char('y')));
    EXPECT_EQ(process.consoleOutput().size(), LineCount + 1);
}

TEST(ConsoleProcessTest, KillEndsTheChildAndItsHelpersWithExitCodeZero) {
    TConsoleProcess process;
    TRecorder recorder(process);
    // The shell prints the id of a helper it started and waits for it.
    setScript(process, QStringLiteral("sleep 30 & echo $!; wait"));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(process.run()) << process.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.events.empty(); }, 10000));
    EXPECT_NE(process.processId(), 0);
    const qint64 helper = QString::fromStdString(recorder.events.front().first).toLongLong();
    ASSERT_GT(helper, 0);

    // kill ends the shell and its sleeping helper; finishing well under the 30 s the sleep would
    // take shows the wait did not run to its end.
    process.kill();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_LT(clock.elapsed(), 20000);
    // A killed run is reported with exit code 0, unlike a child killed from inside, which gives
    // 137 above.
    EXPECT_EQ(recorder.exitCode, 0);
    EXPECT_EQ(recorder.finishedCount, 1);
    EXPECT_EQ(process.processId(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::processEnded(helper); }, 5000));
}

// Fields of /proc/<pid>/stat after the command name: state, ppid, pgrp, session, tty_nr.
QStringList statFields(const QString& line) {
    // The command name may hold blanks or parentheses, so the fields are taken after the last ')'
    // and the blank that follows it.
    return line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
}

TEST(ConsoleProcessTest, ChildRunsInItsOwnSessionWithoutTerminal) {
    TConsoleProcess process;
    qint64 pid = 0;
    QObject::connect(&process, &TConsoleProcess::started, [&] { pid = process.processId(); });
    setScript(process, QStringLiteral("cat /proc/$$/stat; readlink /proc/$$/fd/0"));
    runToEnd(process);
    ASSERT_EQ(process.consoleOutput().size(), 2);
    const QStringList fields = statFields(process.consoleOutput().at(0));
    ASSERT_GE(fields.size(), 5);
    // Group and session ids equal to the child's own id show that it leads a new session; tty_nr 0
    // means it has no controlling terminal.
    EXPECT_EQ(fields.at(2).toLongLong(), pid) << "process group";
    EXPECT_EQ(fields.at(3).toLongLong(), pid) << "session";
    EXPECT_EQ(fields.at(4), QStringLiteral("0")) << "controlling terminal";
    // The child's standard input is a pipe, not the test's terminal or a file.
    EXPECT_TRUE(process.consoleOutput().at(1).startsWith(QStringLiteral("pipe:")));
}

TEST(ConsoleProcessTest, IdlePriorityLowersCpuAndIoPriority) {
    const bool haveIonice = !test::toolOnPath(QStringLiteral("ionice")).isEmpty();
    // Normal must leave the child at the test's own niceness, while Idle must give 19; without
    // ionice only the CPU side is checked.
    const QString ownNice = QString::number(getpriority(PRIO_PROCESS, 0));
    for (const TProcessPriority priority : {TProcessPriority::Idle, TProcessPriority::Normal}) {
        TConsoleProcess process;
        process.setPriority(priority);
        setScript(process, haveIonice ? QStringLiteral("nice; ionice") : QStringLiteral("nice"));
        runToEnd(process);
        const QStringList& output = process.consoleOutput();
        ASSERT_EQ(output.size(), haveIonice ? 2 : 1);
        const bool idle = priority == TProcessPriority::Idle;
        EXPECT_EQ(output.at(0), idle ? QStringLiteral("19") : ownNice);
        if (haveIonice)
            EXPECT_EQ(output.at(1) == QStringLiteral("idle"), idle) << output.at(1).toStdString();
    }
}

TEST(ConsoleProcessTest, WritesLinesToStandardInput) {
    TConsoleProcess process;
    TRecorder recorder(process);
    // writeLine returns false when no child is running, both before run and after the child has
    // ended.
    EXPECT_FALSE(process.writeLine(QStringLiteral("nobody listens")));
    process.setProgram(QStringLiteral("/usr/bin/head"));
    process.setCommandLine(QStringLiteral(" -n 2"));
    ASSERT_TRUE(process.run()) << process.errorString().toStdString();
    // The text goes out as UTF-8, so "ö" comes back as the two bytes 0xc3 0xb6.
    EXPECT_TRUE(process.writeLine(QStringLiteral("hello w\u00f6rld")));
    EXPECT_TRUE(process.writeLine(QStringLiteral("second")));
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(recorder.events, (TEvents{{"hello w\xc3\xb6rld", true}, {"second", true}}));
    EXPECT_EQ(recorder.exitCode, 0);
    EXPECT_FALSE(process.writeLine(QStringLiteral("too late")));
}

class ConsoleProcessFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FFolder = FDir.path() + QStringLiteral("/dir with blanks");
        ASSERT_TRUE(QDir().mkpath(FFolder));
    }

    // Writes the file into the folder whose name holds blanks, then sets exactly the given
    // permissions, which decide whether it can run.
    QString makeFile(const QString& name, const QString& text, QFile::Permissions permissions) {
        const QString path = FFolder + QLatin1Char('/') + name;
        test::writeTextFile(path, text);
        EXPECT_TRUE(QFile::setPermissions(path, permissions));
        return path;
    }

    // A program that prints each of its arguments in brackets, one per line.
    QString makeEchoScript() {
        return makeFile(QStringLiteral("my tool.sh"),
                        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; "
                                       "done\n"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir FDir;
    QString FFolder;
};

TEST_F(ConsoleProcessFilesTest, ArgumentsReachTheProgramUnchangedWithoutAShell) {
    const QString tool = makeEchoScript();
    // Double quotes group a word with blanks; $HOME, backticks and ;|& reach the tool unchanged
    // because no shell reads them, "" becomes one empty argument, and single quotes are kept as
    // plain characters.
    const QString arguments = QStringLiteral(
        " \"name with blanks $HOME `echo hi` ;|&.mkv\" plain \"\" 'single' \u00fcn\u00ef");
    const TEvents expected{{"[name with blanks $HOME `echo hi` ;|&.mkv]", true},
                           {"[plain]", true},
                           {"[]", true},
                           {"['single']", true},
                           {"[\xc3\xbcn\xc3\xaf]", true}};
    // The program given apart, or quoted at the head of the command text.
    for (const auto& [program, commandLine] : std::vector<std::pair<QString, QString>>{
             {tool, arguments}, {QString(), TArgumentLine::quoted(tool) + arguments}}) {
        TConsoleProcess process;
        TRecorder recorder(process);
        process.setProgram(program);
        process.setCommandLine(commandLine);
        runToEnd(process);
        EXPECT_EQ(recorder.events, expected) << commandLine.toStdString();
    }
}

TEST_F(ConsoleProcessFilesTest, ProgramInTheCommandTextIsLookedUpOnPath) {
    TConsoleProcess process;
    // A bare program name at the head of the command text is looked up on PATH.
    process.setCommandLine(QStringLiteral("sh -c \"printf '[%s]\\n' ok\""));
    runToEnd(process);
    EXPECT_EQ(toStd(process.consoleOutput()), std::vector<std::string>{"[ok]"});
}

TEST_F(ConsoleProcessFilesTest, ProgramsThatCannotRunFailAtOnceAndReportNothing) {
    const QString plain = makeFile(QStringLiteral("plain.txt"), QStringLiteral("text\n"),
                                   QFile::ReadOwner | QFile::WriteOwner);
    const QString badInterpreter =
        makeFile(QStringLiteral("bad interpreter.sh"), QStringLiteral("#!/no/such/shell\n"),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString missing = FFolder + QStringLiteral("/no such tool");
    struct TCase {
        QString program;
        QString commandLine;
        QString named; // what the error must name
    };
    // Each case must fail inside run itself: a missing file, a folder, a file without execute
    // permission, a script naming a missing interpreter, an unclosed quote with or without a
    // separate program, and text that holds no program; the error must name what failed.
    const std::vector<TCase> cases{
        {missing, QStringLiteral(" -x"), missing},
        {FFolder, QStringLiteral(" -x"), FFolder},
        {plain, QStringLiteral(" -x"), plain},
        {badInterpreter, QStringLiteral(" -x"), badInterpreter},
        {QStringLiteral("/bin/echo"), QStringLiteral(" \"open"), QStringLiteral("/bin/echo")},
        {QString(), QStringLiteral(" \"") + missing + QStringLiteral("\" -x"), missing},
        {QString(), QStringLiteral(" \"/bin/echo -x"), QStringLiteral("\"/bin/echo -x")},
        {QString(), QStringLiteral("  "), QStringLiteral("No program")},
    };
    for (const TCase& c : cases) {
        TConsoleProcess process;
        TRecorder recorder(process);
        bool started = false;
        QObject::connect(&process, &TConsoleProcess::started, [&] { started = true; });
        process.setProgram(c.program);
        process.setCommandLine(c.commandLine);
        EXPECT_FALSE(process.run()) << c.program.toStdString();
        EXPECT_TRUE(process.errorString().contains(c.named))
            << process.errorString().toStdString() << " should name " << c.named.toStdString();
        EXPECT_EQ(process.processId(), 0);
        // The short wait lets any queued started, lineRead or finished signal arrive before the
        // checks below.
        QTest::qWait(50);
        EXPECT_FALSE(started);
        EXPECT_TRUE(recorder.events.empty());
        EXPECT_EQ(recorder.finishedCount, 0) << c.program.toStdString();
    }
}

TEST(ConsoleProcessTest, NextCommandCanRunFromTheFinishedHandler) {
    TConsoleProcess process;
    TRecorder recorder(process);
    std::vector<std::vector<std::string>> outputs;
    bool secondStarted = false;
    QObject::connect(&process, &TConsoleProcess::finished, [&](int) {
        outputs.push_back(toStd(process.consoleOutput()));
        // Only the first finish starts another command, so the handler runs exactly twice.
        if (outputs.size() == 1) {
            setScript(process, QStringLiteral("echo second"));
            secondStarted = process.run();
        }
    });
    setScript(process, QStringLiteral("echo first; exit 1"));
    ASSERT_TRUE(process.run());
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputs.size() == 2; }, 20000));
    EXPECT_TRUE(secondStarted);
    EXPECT_EQ(outputs, (std::vector<std::vector<std::string>>{{"first"}, {"second"}}));
    EXPECT_EQ(recorder.events, (TEvents{{"first", true}, {"second", true}}));
    // The recorder keeps the last code, 0 from "echo second", which replaces the 1 from the first
    // command.
    EXPECT_EQ(recorder.exitCode, 0);
    EXPECT_EQ(process.processId(), 0);
}

TEST(ConsoleProcessTest, RunRefusesWhileAChildIsRunning) {
    TConsoleProcess process;
    setScript(process, QStringLiteral("sleep 30"));
    ASSERT_TRUE(process.run());
    // A second run while the first child lives is refused with an error text; kill and wait then
    // end the 30 s sleep so it does not outlive the test.
    EXPECT_FALSE(process.run());
    EXPECT_FALSE(process.errorString().isEmpty());
    process.kill();
    EXPECT_TRUE(process.waitForFinished(10000));
}

} // namespace
