#include "ConvertCommand.h"

#include "CommandSetup.h"
#include "ConsolePrompt.h"
#include "ConvertProgress.h"
#include "InterruptWatcher.h"
#include "ProfilesCommand.h"
#include "app/AppCore.h"
#include "app/Branding.h"
#include "run/BatchBuilder.h"
#include "run/BatchMonitor.h"
#include "run/ConvertStart.h"
#include "run/ProgressList.h"
#include "settings/SettingsStore.h"
#include "sources/SourceList.h"

#include <QEventLoop>
#include <cstdio>
#include <unistd.h>

namespace brivantor {

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitStopped = 130;
constexpr int StopWaitMs = 30000;

int usage() {
    std::fprintf(stderr,
                 "usage: brivantor-cli convert [--profile NAME] [--yes|--no] FILE|LIST.txt ...\n");
    return ExitUsage;
}

// Takes "--yes" or "--no" out of the arguments.
TConsolePrompt::TAnswer takeAnswer(QStringList& arguments) {
    TConsolePrompt::TAnswer answer = TConsolePrompt::TAnswer::Ask;
    if (arguments.removeAll(QStringLiteral("--yes")) > 0)
        answer = TConsolePrompt::TAnswer::Yes;
    if (arguments.removeAll(QStringLiteral("--no")) > 0)
        answer = TConsolePrompt::TAnswer::No;
    return answer;
}

// Runs the started batch to its end; Ctrl+C stops it like "Stop" and waits for every tool to be
// gone (its unfinished output deleted when the setting says so).
bool waitForRun(TBatchMonitor& monitor, TConvertProgress& progress) {
    QEventLoop loop;
    TInterruptWatcher interrupts;
    bool stopped = false;
    QObject::connect(&interrupts, &TInterruptWatcher::interrupted, &loop, [&] {
        if (stopped)
            return;
        stopped = true;
        progress.WriteLine(QStringLiteral("Stopping..."));
        monitor.StopRun();
    });
    QObject::connect(&monitor, &TBatchMonitor::runEnded, &loop, &QEventLoop::quit);
    if (monitor.running())
        loop.exec();
    monitor.WaitForEncoders(StopWaitMs);
    return !stopped && monitor.lastReport().Completed;
}

} // namespace

int runConvertCommand(const QStringList& arguments, const QString& programFolder,
                      const TBranding& branding) {
    QStringList rest = arguments;
    TConsolePrompt prompt(takeAnswer(rest));
    TAppCore core(prompt, branding,
                  {programFolder, TFolderRoots::fromSystem(), TToolLocations::systemSearchPath()});
    if (!core.Create())
        return ExitFailed;
    TSettingsStore store(TSettingsStore::pathsOf(core), prompt);
    TCommandSetup::LoadSettings(store);
    if (!takeProfileOption(rest, store))
        return ExitUsage;
    if (rest.isEmpty() || rest.first().startsWith(QStringLiteral("--")))
        return usage();

    TSourceList sources;
    TCommandSetup::AddSources(core, sources, prompt, rest);
    if (sources.count() == 0) {
        std::fprintf(stderr, "No source to convert.\n");
        return ExitFailed;
    }

    TProgressList progressList;
    TBatchMonitor monitor(core, prompt, progressList);
    monitor.setSourceDates(TBatchMonitor::SourceListDates(sources));
    TConvertProgress progress(monitor, stdout, ::isatty(STDOUT_FILENO) == 1);
    monitor.setHost(&progress);
    TBatchBuilder builder(core, sources, store.conversion(), store.program(), prompt);
    const TConvertStart::TResult started =
        TConvertStart::Run(monitor, builder, store.conversion(), store.program(), peNothing);
    if (started != TConvertStart::TResult::Started)
        return prompt.unansweredQuestion() ? ExitUsage : ExitFailed;
    const bool completed = waitForRun(monitor, progress);
    monitor.setHost(nullptr);
    core.DeleteTempFiles();
    if (!completed)
        return ExitStopped;
    return monitor.lastReport().FailedOutputs.isEmpty() ? 0 : ExitFailed;
}

} // namespace brivantor
