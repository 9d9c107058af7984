/*
 * Runs the downloader with its update switch through a console process, then turns the output into
 * one answer and a failure flag.
 */
#include "app/DownloaderUpdate.h"

#include "platform/ConsoleProcess.h"

#include <algorithm>

namespace brivantor {

TDownloaderUpdate::TDownloaderUpdate(QObject* parent)
    : QObject(parent), FProcess(new TConsoleProcess(this)) {
    FProcess->setPriority(TProcessPriority::Normal);
    connect(FProcess, &TConsoleProcess::finished, this, [this](int exitCode) {
        const QStringList lines = FProcess->consoleOutput();
        // The output lines, joined and trimmed, form the answer; with no output, the exit code is
        // reported instead.
        QString answer = lines.join(QLatin1Char('\n')).trimmed();
        if (answer.isEmpty())
            answer = QStringLiteral("The video downloader ended with exit code %1.").arg(exitCode);
        // A line starting with ERROR: marks the run as failed even when the exit code is 0.
        const bool reportedError = std::any_of(lines.begin(), lines.end(), [](const QString& line) {
            return line.trimmed().startsWith(QLatin1String("ERROR:"));
        });
        Q_EMIT finished(answer, exitCode != 0 || reportedError);
    });
}

bool TDownloaderUpdate::running() const {
    return FProcess->isRunning();
}

bool TDownloaderUpdate::Start(const QString& downloaderPath) {
    // A second Start while one is running returns false without sending finished.
    if (running())
        return false;
    FProcess->setProgram(downloaderPath);
    FProcess->setCommandLine(QStringLiteral(" -U"));
    if (FProcess->run())
        return true;
    // When the process cannot start, finished is sent before Start returns false.
    Q_EMIT finished(FProcess->errorString(), true);
    return false;
}

} // namespace brivantor
