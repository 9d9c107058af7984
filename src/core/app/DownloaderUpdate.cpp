#include "app/DownloaderUpdate.h"

#include "platform/ConsoleProcess.h"

namespace brivantor {

TDownloaderUpdate::TDownloaderUpdate(QObject* parent)
    : QObject(parent), FProcess(new TConsoleProcess(this)) {
    FProcess->setPriority(TProcessPriority::Normal);
    connect(FProcess, &TConsoleProcess::finished, this, [this](int exitCode) {
        QString answer = FProcess->consoleOutput().join(QLatin1Char('\n')).trimmed();
        if (answer.isEmpty())
            answer = QStringLiteral("The video downloader ended with exit code %1.").arg(exitCode);
        Q_EMIT finished(answer);
    });
}

bool TDownloaderUpdate::running() const {
    return FProcess->isRunning();
}

bool TDownloaderUpdate::Start(const QString& downloaderPath) {
    if (running())
        return false;
    FProcess->setProgram(downloaderPath);
    FProcess->setCommandLine(QStringLiteral(" -U"));
    if (FProcess->run())
        return true;
    Q_EMIT finished(FProcess->errorString());
    return false;
}

} // namespace brivantor
