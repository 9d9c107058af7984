#pragma once

#include "CliCommand.h"

#include <QStringList>
#include <optional>

namespace brivantor {

class TCommandSession;
struct TToolContext;
struct TToolPlan;

// What the tool commands (gif, watermark, still, dub) share: "--print", the core and settings as
// the main window has them, printing the jobs, and the run with its progress and exit codes
// (0 done, 1 refused or failed, 2 usage or an unanswered question, 130 stopped by Ctrl+C).
class TToolCommand : public TCliCommand {
public:
    void DefineOptions(TCommandOptions& options) const final;
    int Run(const TCommandOptions& options, const TCliContext& context) final;

protected:
    // The tool's own options; "--print" and the arguments are declared by the base.
    virtual void DefineToolOptions(TCommandOptions& options) const = 0;
    // The names of the value options the tool cannot go without.
    virtual QStringList requiredOptions() const = 0;
    // How many arguments the tool takes at most (at least one).
    virtual qsizetype mostArguments() const { return 1; }
    // What is wrong with the options beyond their presence; empty when nothing is.
    virtual QString OptionsProblem(const TCommandOptions& options) const;
    // The tool's checks and jobs; nothing when it refused (its message given through the prompt).
    virtual std::optional<TToolPlan> Prepare(const TCommandOptions& options,
                                             TCommandSession& session,
                                             const TToolContext& context) = 0;

private:
    QString UsageProblem(const TCommandOptions& options) const;
    int UsageError(const QString& problem) const;
    // Prints each job as `commands` does.
    static void PrintPlan(const TToolPlan& plan);
    // Runs the plan to its end, printing the step and its percentage as they change; Ctrl+C
    // stops it.
    static int RunPlan(TCommandSession& session, const TToolPlan& plan);
};

} // namespace brivantor
