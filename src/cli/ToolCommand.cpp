/*
 * Runs the tool commands, whose work is a TToolPlan of encode jobs. DefineOptions adds --print,
 * then the subclass's own options, then the sources. Run checks usage, starts a settings session
 * and asks the subclass's Prepare for a plan. It then prints that plan's command lines or runs it.
 * RunPlan drives a TToolRun in an event loop and ends it on Ctrl+C or when the run ends, reporting
 * progress as it goes.
 */
#include "ToolCommand.h"

#include "CliOutput.h"
#include "CommandOptions.h"
#include "CommandSession.h"
#include "ExitCode.h"
#include "platform/InterruptWatcher.h"
#include "run/MyProcess.h"
#include "tools/ToolContext.h"
#include "tools/ToolPlan.h"
#include "tools/ToolRun.h"

#include <QEventLoop>

namespace brivantor {

namespace {

const QString kPrint = QStringLiteral("print");

} // namespace

void TToolCommand::DefineOptions(TCommandOptions& options) const {
    options.AddFlag(kPrint, QStringLiteral("Print the jobs as \"commands\" does; create nothing."));
    DefineToolOptions(options);
    options.TakeSources();
}

QString TToolCommand::OptionsProblem(const TCommandOptions&) const {
    return QString();
}

// Checks come in a fixed order. Too many arguments names the last one, then the first required
// option that is missing, and only then the subclass's own OptionsProblem check. An empty result
// means the usage is fine.
QString TToolCommand::UsageProblem(const TCommandOptions& options) const {
    if (options.sources().size() > mostArguments())
        return QStringLiteral("Unexpected argument '%1'.").arg(options.sources().last());
    for (const QString& name : requiredOptions()) {
        if (!options.isSet(name))
            return QStringLiteral("--%1 is missing.").arg(name);
    }
    return OptionsProblem(options);
}

// Prints the problem, the usage line and a help hint on standard error, and returns the usage exit
// code.
int TToolCommand::UsageError(const QString& problem) const {
    TCliOutput::ErrorLine(QStringLiteral("brivantor-cli ") + name() + QStringLiteral(": ") +
                          problem);
    TCliOutput::ErrorLine(QStringLiteral("usage: ") + usageLine());
    TCliOutput::ErrorLine(QStringLiteral("Try 'brivantor-cli ") + name() +
                          QStringLiteral(" --help' for more."));
    return ExitUsage;
}

int TToolCommand::Run(const TCommandOptions& options, const TCliContext& context) {
    const QString problem = UsageProblem(options);
    if (!problem.isEmpty())
        return UsageError(problem);
    TCommandSession session(context, TConsolePrompt::TAnswer::Ask);
    if (!session.Start())
        return ExitFailed;
    const bool printOnly = options.isSet(kPrint);
    // The print-only flag goes into the tool context, so Prepare knows nothing is to be created.
    const std::optional<TToolPlan> plan =
        Prepare(options, session, TToolContext::of(session.core(), printOnly));
    if (!plan)
        return session.prompt().unansweredQuestion() ? ExitUsage : ExitFailed;
    if (printOnly) {
        PrintPlan(*plan);
        return ExitOk;
    }
    return RunPlan(session, *plan);
}

void TToolCommand::PrintPlan(const TToolPlan& plan) {
    for (const TEncodeJob& job : plan.Jobs)
        TCliOutput::Command(job.ProcessPath, job.CommandLine);
}

int TToolCommand::RunPlan(TCommandSession& session, const TToolPlan& plan) {
    TToolRun run(session.prompt());
    QEventLoop loop;
    TInterruptWatcher interrupts;
    QString shown;
    QObject::connect(&interrupts, &TInterruptWatcher::interrupted, &loop, [&] {
        TCliOutput::Line(QStringLiteral("Stopping..."));
        run.Stop();
    });
    // A line is printed only when it differs from the last one, so repeated polls at the same
    // percentage stay quiet.
    QObject::connect(&run, &TToolRun::polled, &loop, [&] {
        // Only FFmpeg's lines tell how far a step is; ImageMagick's assembly shows its name.
        const QString line = run.runner().CurrentProcessType() == TProcessType::ffmpeg
                                 ? run.Info() + QStringLiteral(": ") +
                                       QString::number(run.Percentage()) + QLatin1Char('%')
                                 : run.Info();
        if (line != shown)
            TCliOutput::Line(line);
        shown = line;
    });
    QObject::connect(&run, &TToolRun::ended, &loop, &QEventLoop::quit);
    // When Start fails the loop is never entered and the outcome alone decides the exit code.
    if (run.Start(plan))
        loop.exec();
    switch (run.outcome()) {
    case TToolRun::TOutcome::Done:
        // A finished run prints the plan's Destination, or its Output when no Destination is set.
        TCliOutput::Line(plan.Destination.isEmpty() ? plan.Output : plan.Destination);
        return ExitOk;
    case TToolRun::TOutcome::Stopped:
        return ExitStopped;
    default:
        return ExitFailed;
    }
}

} // namespace brivantor
