#pragma once

#include "CliCommand.h"
#include "CommandOptions.h"
#include "CommandSession.h"
#include "ConsolePrompt.h"

#include <QHash>
#include <QString>
#include <memory>

namespace brivantor {

class TDVDRipperTab;
class TDVDRun;

// What the DVD rip commands share: the jobs of the command line, each begun by --disc and
// followed by its own title, track, chapter and output options (titles, tracks and chapters
// counted from 1, as the DVD page lists them); the core with the settings of Settings.ini and
// the profile; every disc read as "Read" reads it; and each job added as "Add to DVD jobs list"
// adds it, with the same checks and messages.
class TDvdJobSetup {
public:
    TDvdJobSetup(const TCliContext& context, TConsolePrompt::TAnswer answer);
    ~TDvdJobSetup();

    static QString Synopsis();
    // The options of a job, the profile and --yes/--no.
    static void DefineOptions(TCommandOptions& options);
    // What the job options do, for --help.
    static QString JobsHelp();

    // Starts the core, applies the profile, reads the discs and adds the jobs to `run`. Returns
    // -1 to go on (`allTaken` false when a job was not added, said on stderr), or the exit code
    // to end with.
    int AddJobs(const TCliCommand& command, const TCommandOptions& options, TDVDRun& run,
                bool& allTaken);

    TConsolePrompt& prompt() { return FSession.prompt(); }
    TAppCore& core() { return FSession.core(); }
    TCommandSession& session() { return FSession; }

private:
    // The page with `folder` read; null when it holds no title (said on stderr). `stopped` is
    // set when Ctrl+C ended the read.
    TDVDRipperTab* ReadDisc(const QString& folder, bool& stopped);
    bool AddJob(const TCommandOptions::TOptionGroup& job, TDVDRun& run, bool& stopped);

    TCommandSession FSession;
    QHash<QString, std::shared_ptr<TDVDRipperTab>> FTabs;
};

} // namespace brivantor
