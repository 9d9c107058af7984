/*
 * Implements `dvd-commands`, which adds the DVD jobs through TDvdJobSetup exactly as the rip flow
 * would, then prints every job's commands instead of running them.
 */
#include "DvdCommandsCommand.h"

#include "CliOutput.h"
#include "DvdJobSetup.h"
#include "ExitCode.h"
#include "dvd/DVDRun.h"

namespace brivantor {

QString TDvdCommandsCommand::synopsis() const {
    return TDvdJobSetup::Synopsis();
}

QString TDvdCommandsCommand::description() const {
    return TDvdJobSetup::JobsHelp() +
           QStringLiteral(
               " Every job is added as \"Add to DVD jobs list\" adds it, and its commands are "
               "printed in run order, one a line: the program in double quotes, a blank and its "
               "argument line (a command that names its own program stands alone). Nothing is "
               "ripped.\nExit code 0 when every job was added; 1 when a job was not added (said "
               "on stderr) or the start-up failed; 2 for a usage error, an unknown profile or a "
               "question that neither --yes nor --no answered; 130 when stopped.");
}

void TDvdCommandsCommand::DefineOptions(TCommandOptions& options) const {
    TDvdJobSetup::DefineOptions(options);
}

int TDvdCommandsCommand::Run(const TCommandOptions& options, const TCliContext& context) {
    TDvdJobSetup setup(context, options.answer());
    TDVDRun run(setup.core(), setup.prompt());
    bool allTaken = false;
    // AddJobs returns an exit code of 0 or more when the command must end now, and a negative
    // value to go on; it also sets allTaken.
    const int ended = setup.AddJobs(*this, options, run, allTaken);
    if (ended >= 0)
        return ended;
    for (const TDVDJob* job : run.jobs().Jobs()) {
        // Each job's encoder path and command line are paired by index, so jobs print in list
        // order and commands in run order.
        for (qsizetype index = 0; index < job->CMDs.size(); ++index)
            TCliOutput::Command(job->EncoderPaths.at(index), job->CMDs.at(index));
    }
    return allTaken ? ExitOk : ExitFailed;
}

} // namespace brivantor
