/*
 * Implements `convert`. It sets up a session and adds the sources, starts the batch through
 * TConvertStart, and waits while TConvertProgress reports on stdout. The outcome is then turned
 * into an exit code.
 */
#include "ConvertCommand.h"

#include "CliOutput.h"
#include "CommandOptions.h"
#include "CommandSession.h"
#include "ConvertProgress.h"
#include "ExitCode.h"
#include "RunWait.h"
#include "app/AppCore.h"
#include "run/BatchBuilder.h"
#include "run/BatchMonitor.h"
#include "run/ConvertStart.h"
#include "run/ProgressList.h"
#include "settings/SettingsStore.h"
#include "sources/SourceList.h"

#include <unistd.h>

namespace brivantor {

QString TConvertCommand::description() const {
    return QStringLiteral(
        "Adds the sources, builds the batch as the \"Encode\" button does with the settings of "
        "Settings.ini (and the profile), runs it with the same runners and shows its progress. "
        "Ctrl+C stops it as \"Stop\" does. A .txt file is read as a list of paths, one a "
        "line.\nExit code 0 when every source was taken and every expected output exists and "
        "is not empty; 1 when an output failed, a source was not taken (listed on stderr) or "
        "the batch did not start; 2 for a usage error, an unknown profile or a question that "
        "neither --yes nor --no answered; 130 when stopped.");
}

void TConvertCommand::DefineOptions(TCommandOptions& options) const {
    options.AddProfileOption();
    options.AddAnswerOptions();
    options.TakeSources();
}

int TConvertCommand::Run(const TCommandOptions& options, const TCliContext& context) {
    TCommandSession session(context, options.answer());
    if (!session.Start())
        return ExitFailed;
    if (!session.ApplyProfile(options.profile()))
        return ExitUsage;
    const int refused = session.AddSources(options.sources());
    TSourceList& sources = session.sources();
    // Checked before building, so an empty list ends with code 1 and its own message.
    if (sources.count() == 0) {
        TCliOutput::ErrorLine(QStringLiteral("No source to convert."));
        return ExitFailed;
    }

    TAppCore& core = session.core();
    TProgressList progressList;
    TBatchMonitor monitor(core, session.prompt(), progressList);
    monitor.setSourceDates(TBatchMonitor::SourceListDates(sources));
    // Terminal mode, with a redrawn progress block, is used only when stdout is a terminal; piped
    // output gets plain lines.
    TConvertProgress progress(monitor, stdout, ::isatty(STDOUT_FILENO) == 1);
    monitor.setHost(&progress);
    TBatchBuilder builder(core, sources, session.store().conversion(), session.store().program(),
                          session.prompt());
    const TConvertStart::TResult started = TConvertStart::Run(
        monitor, builder, session.store().conversion(), session.store().program(), peNothing);
    // A start refused because of an unanswered question is a usage error (2); any other failed
    // start gives 1.
    if (started != TConvertStart::TResult::Started)
        return session.prompt().unansweredQuestion() ? ExitUsage : ExitFailed;
    const bool completed = WaitForRun(monitor, monitor, progress);
    // `progress` was declared after `monitor`, so it is destroyed first; the host is cleared here,
    // once the run is over.
    monitor.setHost(nullptr);
    // Temporary files are deleted before the stopped check, so a stopped run removes them too.
    core.DeleteTempFiles();
    if (!completed)
        return ExitStopped;
    // Code 0 needs every path taken, no source dropped by building, and no failed output in the
    // monitor's last report.
    const bool allTaken = refused == 0 && builder.droppedSources() == 0;
    return allTaken && monitor.lastReport().FailedOutputs.isEmpty() ? ExitOk : ExitFailed;
}

} // namespace brivantor
