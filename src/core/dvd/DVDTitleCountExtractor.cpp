/*
 * Runs MPlayer once on a DVD folder in identify mode and turns its console output into a title
 * count. The constructor sets the child process to idle priority with standard output and standard
 * error merged, and routes its finished signal to ProcessTerminate. ProcessTerminate parses the
 * output, marks the status done and emits finished. Start clears the count and the error text
 * first, so the same extractor can be started again.
 */
#include "dvd/DVDTitleCountExtractor.h"

#include "dvd/DVDIdentifyParser.h"
#include "platform/ArgumentLine.h"
#include "platform/ConsoleProcess.h"

namespace brivantor {

TDVDTitleCountExtractor::TDVDTitleCountExtractor(const QString& DVDFolder,
                                                 const QString& MplayerPath, QObject* parent)
    : QObject(parent), FProcess(new TConsoleProcess(this)), FMPlayerPath(MplayerPath),
      FDVDFolder(DVDFolder) {
    FProcess->setPriority(TProcessPriority::Idle);
    FProcess->setCaptureMode(TCaptureMode::Merged);
    connect(FProcess, &TConsoleProcess::finished, this, &TDVDTitleCountExtractor::ProcessTerminate);
}

TDVDTitleCountExtractor::~TDVDTitleCountExtractor() {
    // Cutting the connection first keeps a finished signal sent while the child process is torn
    // down with its parent from reaching this half-destroyed extractor.
    FProcess->disconnect(this);
}

QString TDVDTitleCountExtractor::CommandLine(const QString& DVDFolder) {
    return QStringLiteral(" -msglevel identify=6 -frames 0 -vo null -quiet dvd:// -dvd-device ") +
           TArgumentLine::quoted(DVDFolder);
}

bool TDVDTitleCountExtractor::Start() {
    FStatus = TStatus::fsReading;
    FTitleCount = 0;
    FErrorString.clear();
    FProcess->setProgram(FMPlayerPath);
    FProcess->setCommandLine(CommandLine(FDVDFolder));
    if (FProcess->run())
        return true;
    FErrorString = FProcess->errorString();
    FStatus = TStatus::fsDone;
    return false;
}

void TDVDTitleCountExtractor::Stop() {
    if (FProcess->isRunning())
        FProcess->kill();
}

const QStringList& TDVDTitleCountExtractor::consoleOutput() const {
    return FProcess->consoleOutput();
}

void TDVDTitleCountExtractor::ProcessTerminate() {
    // A killed run also ends here, so the count is whatever ParseDVDTitleCount finds in the
    // partial output.
    FTitleCount = ParseDVDTitleCount(FProcess->consoleOutput());
    FStatus = TStatus::fsDone;
    Q_EMIT finished();
}

} // namespace brivantor
