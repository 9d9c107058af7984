/*
 * Runs the same start-up as the main window, with a console prompt for its messages, then prints
 * one line per checked tool: its path, or the reason it is missing. The exit code follows whether
 * start-up marked the program for ending.
 */
#include "ToolsCommand.h"

#include "CliOutput.h"
#include "ConsolePrompt.h"
#include "ExitCode.h"
#include "app/AppCore.h"

namespace brivantor {

QString TToolsCommand::description() const {
    return QStringLiteral(
        "Runs the program's start-up and prints, for each external tool, where it was found "
        "(beside the program first, then on PATH) or why it is missing.\nExit code 0 when "
        "start-up succeeded; 1 when a tool is missing or a folder cannot be made.");
}

int TToolsCommand::Run(const TCommandOptions&, const TCliContext& context) {
    TConsolePrompt prompt;
    TAppCore core(
        prompt, context.branding,
        {context.programFolder, TFolderRoots::fromSystem(), TToolLocations::systemSearchPath()});
    core.Create();
    for (const TToolLocation& tool : core.tools().checkedTools()) {
        const QString where =
            tool.found ? tool.path : QStringLiteral("(missing: ") + tool.reason + QLatin1Char(')');
        TCliOutput::Line(tool.label + QStringLiteral(": ") + where);
    }
    // Folder and MediaInfo failures also mark the program for ending, so exit 1 can come even when
    // every tool was found.
    return core.terminating() ? ExitFailed : ExitOk;
}

} // namespace brivantor
