/*
 * Implements the `commands` command. It sets up a session as convert does, builds the batch
 * without running it, and prints each built job; --script also exports the jobs as a shell script.
 * The exit code combines the results of start-up, the profile, any unanswered question, the build
 * and any refused sources.
 */
#include "CommandsCommand.h"

#include "CliOutput.h"
#include "CommandOptions.h"
#include "CommandSession.h"
#include "ExitCode.h"
#include "app/AppCore.h"
#include "run/BatchBuilder.h"
#include "settings/SettingsStore.h"
#include "sources/SourceList.h"

#include <QDateTime>

namespace brivantor {

namespace {

const QString kScript = QStringLiteral("script");

bool exportScript(TBatchBuilder& builder, const QString& scriptFile) {
    QString error;
    // ExportScript gives an empty string on failure, with the reason in `error`; any other result
    // counts as written.
    if (!builder.ExportScript(scriptFile, QDateTime::currentDateTime(), error).isEmpty())
        return true;
    TCliOutput::ErrorLine(QStringLiteral("Cannot write the script ") + scriptFile +
                          QStringLiteral(": ") + error);
    return false;
}

} // namespace

QString TCommandsCommand::description() const {
    return QStringLiteral(
        "Adds the sources, applies the settings of Settings.ini (and the profile), runs the "
        "checks, corrections and job building of \"Encode\", and prints every job in runner "
        "order, one a line: the program in double quotes, a blank and its argument line. Nothing "
        "is encoded. A .txt file is read as a list of paths, one a line.\nExit code 0 when every "
        "source was taken; 1 when a source was not taken (listed on stderr), the start stopped, "
        "building failed or the script could not be written; 2 for a usage error, an unknown "
        "profile or a question that neither --yes nor --no answered.");
}

void TCommandsCommand::DefineOptions(TCommandOptions& options) const {
    options.AddProfileOption();
    options.AddAnswerOptions();
    options.AddValue(kScript, QStringLiteral("FILE"),
                     QStringLiteral("Also write the jobs as a shell script to FILE."));
    options.TakeSources();
}

int TCommandsCommand::Run(const TCommandOptions& options, const TCliContext& context) {
    TCommandSession session(context, options.answer());
    if (!session.Start())
        return ExitFailed;
    if (!session.ApplyProfile(options.profile()))
        return ExitUsage;
    // Refused sources do not stop the command; their count only affects the exit code at the end.
    const int refused = session.AddSources(options.sources());
    TBatchBuilder builder(session.core(), session.sources(), session.store().conversion(),
                          session.store().program(), session.prompt());
    const TBatchBuilder::TOutcome outcome = builder.Build();
    // A question nobody answered ends the command, whatever building made of the "No".
    if (session.prompt().unansweredQuestion())
        return ExitUsage;
    if (outcome == TBatchBuilder::TOutcome::Failed) {
        TCliOutput::ErrorLine(QStringLiteral("Error: ") + builder.errorText());
        return ExitFailed;
    }
    // A stopped build ends with code 1 and writes no error line here.
    if (outcome == TBatchBuilder::TOutcome::Stopped)
        return ExitFailed;
    // Jobs are printed runner by runner, with each runner's jobs in their list order.
    for (const QList<TEncodeJob>& jobs : builder.runners()) {
        for (const TEncodeJob& job : jobs)
            TCliOutput::Command(job.ProcessPath, job.CommandLine);
    }
    // The script is written after the jobs are printed, so a write failure still leaves the
    // printed jobs and returns 1.
    const QString scriptFile = options.value(kScript);
    if (!scriptFile.isEmpty() && !exportScript(builder, scriptFile))
        return ExitFailed;
    // Returns code 1 when any path was refused while adding or any source was dropped during
    // building, even though jobs were printed.
    return refused > 0 || builder.droppedSources() > 0 ? ExitFailed : ExitOk;
}

} // namespace brivantor
