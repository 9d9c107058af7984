/*
 * Runs the dvd-rip command. TDvdJobSetup builds the jobs into a TDVDRun, the run is started as the
 * Start button starts it, and a TConvertProgress shows progress until WaitForRun returns. The exit
 * code then combines whether every job was taken with the run's failed outputs.
 */
#include "DvdRipCommand.h"

#include "ConvertProgress.h"
#include "DvdJobSetup.h"
#include "ExitCode.h"
#include "RunWait.h"
#include "app/AppCore.h"
#include "dvd/DVDRun.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsStore.h"

#include <unistd.h>

namespace brivantor {

QString TDvdRipCommand::synopsis() const {
    return TDvdJobSetup::Synopsis();
}

QString TDvdRipCommand::description() const {
    return TDvdJobSetup::JobsHelp() +
           QStringLiteral(
               " Every job is added as \"Add to DVD jobs list\" adds it, and the jobs are run one "
               "after another as \"Start\" runs them, with the progress shown as convert shows "
               "it. Ctrl+C stops the run as \"Stop\" does.\nExit code 0 when every job was added "
               "and every output exists and plays; 1 when a job was not added (said on stderr), "
               "an output failed or the run could not start; 2 for a usage error, an unknown "
               "profile or a question that neither --yes nor --no answered; 130 when stopped.");
}

void TDvdRipCommand::DefineOptions(TCommandOptions& options) const {
    TDvdJobSetup::DefineOptions(options);
}

int TDvdRipCommand::Run(const TCommandOptions& options, const TCliContext& context) {
    TDvdJobSetup setup(context, options.answer());
    TDVDRun run(setup.core(), setup.prompt());
    bool allTaken = false;
    const int ended = setup.AddJobs(*this, options, run, allTaken);
    // Any code from AddJobs (usage, failure, stop) ends the command before anything runs.
    if (ended >= 0)
        return ended;
    // For example, when every job was refused there is nothing to start, which counts as a
    // failure.
    if (run.jobs().Count() == 0)
        return ExitFailed;
    // The last argument tells the progress display whether stdout is a terminal.
    TConvertProgress progress(run.monitor(), stdout, ::isatty(STDOUT_FILENO) == 1);
    run.setHost(&progress);
    TDVDRunOptions runOptions;
    runOptions.OutputFolder = setup.session().store().conversion().OutputFolder;
    // No sound and no action after encoding, since nobody may be at the console.
    runOptions.PlaySound = false;
    runOptions.PostEncodeAction = peNothing;
    if (!run.DVDBatchStartBtnClick(runOptions))
        return ExitFailed;
    const bool completed = WaitForRun(run, run.monitor(), progress);
    // The host is cleared before `progress` goes out of scope at the end of Run.
    run.setHost(nullptr);
    // Temporary files are deleted whether the run finished or was stopped.
    setup.core().DeleteTempFiles();
    if (!completed)
        return ExitStopped;
    // Exit code 0 needs both conditions: every job was added, and the last report lists no failed
    // outputs.
    return allTaken && run.monitor().lastReport().FailedOutputs.isEmpty() ? ExitOk : ExitFailed;
}

} // namespace brivantor
