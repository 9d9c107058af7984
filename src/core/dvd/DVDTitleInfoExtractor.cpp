/*
 * Runs MPlayer once for one title of a DVD folder and fills a TTitle from its merged console
 * output. The constructor wires the child process's finished signal to ProcessTerminate, which
 * clears the held title, parses the output into it, keeps the first unreadable stream line as the
 * parse error, marks the status done and emits finished. Start clears both error texts before each
 * run. TakeTitle moves the result out and leaves an empty title behind.
 */
#include "dvd/DVDTitleInfoExtractor.h"

#include "dvd/DVDIdentifyParser.h"
#include "platform/ArgumentLine.h"
#include "platform/ConsoleProcess.h"

namespace brivantor {

TDVDTitleInfoExtractor::TDVDTitleInfoExtractor(const QString& DVDFolder, const QString& MplayerPath,
                                               int TitleIndex, QObject* parent)
    : QObject(parent), FProcess(new TConsoleProcess(this)), FMPlayerPath(MplayerPath),
      FDVDFolder(DVDFolder), FTitleIndex(TitleIndex), FTitle(std::make_unique<TTitle>()) {
    FProcess->setPriority(TProcessPriority::Idle);
    FProcess->setCaptureMode(TCaptureMode::Merged);
    connect(FProcess, &TConsoleProcess::finished, this, &TDVDTitleInfoExtractor::ProcessTerminate);
}

TDVDTitleInfoExtractor::~TDVDTitleInfoExtractor() {
    FProcess->disconnect(this);
}

QString TDVDTitleInfoExtractor::CommandLine(const QString& DVDFolder, int TitleIndex) {
    return QStringLiteral(" -msglevel identify=6 -frames 0 -vo null -quiet dvd://") +
           QString::number(TitleIndex) + QStringLiteral(" -dvd-device ") +
           TArgumentLine::quoted(DVDFolder);
}

bool TDVDTitleInfoExtractor::Start() {
    FStatus = TStatus::fsReading;
    FErrorString.clear();
    FParseError.clear();
    FProcess->setProgram(FMPlayerPath);
    FProcess->setCommandLine(CommandLine(FDVDFolder, FTitleIndex));
    if (FProcess->run())
        return true;
    FErrorString = FProcess->errorString();
    FStatus = TStatus::fsDone;
    return false;
}

void TDVDTitleInfoExtractor::Stop() {
    if (FProcess->isRunning())
        FProcess->kill();
}

std::unique_ptr<TTitle> TDVDTitleInfoExtractor::TakeTitle() {
    // The caller gets the filled title and a fresh empty one takes its place, so Title() stays
    // valid afterwards.
    return std::exchange(FTitle, std::make_unique<TTitle>());
}

const QStringList& TDVDTitleInfoExtractor::consoleOutput() const {
    return FProcess->consoleOutput();
}

void TDVDTitleInfoExtractor::ProcessTerminate() {
    *FTitle = TTitle();
    FParseError = ParseDVDTitleInfo(FProcess->consoleOutput(), FTitleIndex, *FTitle);
    FStatus = TStatus::fsDone;
    Q_EMIT finished();
}

} // namespace brivantor
