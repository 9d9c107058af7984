/*
 * Runs brivantor-cli as a child process in an isolated home and collects what it prints. The
 * constructor starts it, writes all of the input and closes standard input. WaitForOutput and
 * Finish then read standard output into one buffer in turn, so text read while waiting still shows
 * in the result. The destructor kills a program that is still running, so a test that stops early
 * leaves no child behind.
 */
#include "CliRun.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace brivantor::test {

TCliProcess::TCliProcess(const QStringList& arguments, const QString& home, const QByteArray& input,
                         const QProcessEnvironment& environment)
    : FProcess(std::make_unique<QProcess>()) {
    QProcessEnvironment merged = isolatedHome(home);
    for (const QString& key : environment.keys())
        merged.insert(key, environment.value(key));
    FProcess->setProcessEnvironment(merged);
    FProcess->setWorkingDirectory(home);
    FProcess->start(builtProgram(QStringLiteral("brivantor-cli")), arguments);
    EXPECT_TRUE(FProcess->waitForStarted()) << FProcess->errorString().toStdString();
    // Written out now: nothing else may run this process's event handling before it ends.
    if (!input.isEmpty()) {
        FProcess->write(input);
        EXPECT_TRUE(FProcess->waitForBytesWritten());
    }
    // Closed even when no input was written, so a program reading standard input to its end gets
    // end of file instead of waiting.
    FProcess->closeWriteChannel();
}

TCliProcess::~TCliProcess() {
    if (FProcess->state() == QProcess::NotRunning)
        return;
    FProcess->kill();
    FProcess->waitForFinished();
}

bool TCliProcess::WaitForOutput(const QString& text, int timeoutMs) {
    const QByteArray wanted = text.toUtf8();
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        FOut += FProcess->readAllStandardOutput();
        if (FOut.contains(wanted))
            return true;
        // Each wait uses only the time left, so the whole loop keeps within timeoutMs;
        // waitForReadyRead also returns false once the program has ended.
        if (deadline.hasExpired() ||
            !FProcess->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
}

void TCliProcess::Signal(int signalNumber) const {
    ASSERT_GT(pid(), 0);
    ::kill(static_cast<pid_t>(pid()), signalNumber);
}

TCliResult TCliProcess::Finish(int timeoutMs) {
    const bool ended = FProcess->waitForFinished(timeoutMs);
    if (!ended) {
        FProcess->kill();
        FProcess->waitForFinished();
    }
    FOut += FProcess->readAllStandardOutput();
    // exitCode stays -1 unless the program ended within the timeout by itself.
    TCliResult result{-1, QString::fromUtf8(FOut),
                      QString::fromUtf8(FProcess->readAllStandardError())};
    EXPECT_TRUE(ended) << "brivantor-cli still ran after " << timeoutMs << " ms\n"
                       << result.out.toStdString() << result.err.toStdString();
    EXPECT_EQ(FProcess->exitStatus(), QProcess::NormalExit)
        << "brivantor-cli crashed or was killed\n"
        << result.out.toStdString() << result.err.toStdString();
    if (ended && FProcess->exitStatus() == QProcess::NormalExit)
        result.exitCode = FProcess->exitCode();
    return result;
}

TCliResult runCli(const QStringList& arguments, const QString& home, const QByteArray& input,
                  const QProcessEnvironment& environment, int timeoutMs) {
    return TCliProcess(arguments, home, input, environment).Finish(timeoutMs);
}

} // namespace brivantor::test
