/*
 * Holds one instance of every command and dispatches the program's arguments to one of them by the
 * first argument. Run handles the help words and --version before looking a command up by name,
 * then hands the remaining arguments to that command's Execute. Unknown names and options print
 * the usage text on stderr and return the usage exit code. The order of registration is the order
 * of the usage lines.
 */
#include "CommandTable.h"

#include "CliOutput.h"
#include "CommandsCommand.h"
#include "ConvertCommand.h"
#include "DownloadCommand.h"
#include "DubCommand.h"
#include "DvdCommandsCommand.h"
#include "DvdInfoCommand.h"
#include "DvdRipCommand.h"
#include "ExitCode.h"
#include "GifCommand.h"
#include "InspectCommand.h"
#include "LogsCommand.h"
#include "PlayCommand.h"
#include "PlaylistCommand.h"
#include "ProbeCommand.h"
#include "ProfilesCommand.h"
#include "StillCommand.h"
#include "ToolsCommand.h"
#include "VersionCommand.h"
#include "WatermarkCommand.h"

namespace brivantor {

namespace {

bool isHelp(const QString& argument) {
    // The bare word "help" counts too, so "brivantor-cli help convert" shows the help for convert.
    return argument == QLatin1String("--help") || argument == QLatin1String("-h") ||
           argument == QLatin1String("help");
}

} // namespace

TCommandTable::TCommandTable() {
    // Registration order sets the order of the usage lines, and find returns the first command
    // whose name matches.
    FCommands.push_back(std::make_unique<TVersionCommand>());
    FCommands.push_back(std::make_unique<TToolsCommand>());
    FCommands.push_back(std::make_unique<TProbeCommand>());
    FCommands.push_back(std::make_unique<TProfilesCommand>());
    FCommands.push_back(std::make_unique<TCommandsCommand>());
    FCommands.push_back(std::make_unique<TConvertCommand>());
    FCommands.push_back(std::make_unique<TPlayCommand>());
    FCommands.push_back(std::make_unique<TLogsCommand>());
    FCommands.push_back(std::make_unique<TGifCommand>());
    FCommands.push_back(std::make_unique<TWatermarkCommand>());
    FCommands.push_back(std::make_unique<TStillCommand>());
    FCommands.push_back(std::make_unique<TDubCommand>());
    FCommands.push_back(std::make_unique<TInspectCommand>());
    FCommands.push_back(std::make_unique<TPlaylistCommand>());
    FCommands.push_back(std::make_unique<TDownloadCommand>());
    FCommands.push_back(std::make_unique<TDvdInfoCommand>());
    FCommands.push_back(std::make_unique<TDvdCommandsCommand>());
    FCommands.push_back(std::make_unique<TDvdRipCommand>());
}

TCliCommand* TCommandTable::find(const QString& name) const {
    for (const std::unique_ptr<TCliCommand>& command : FCommands) {
        if (command->name() == name)
            return command.get();
    }
    return nullptr;
}

QString TCommandTable::usageText() const {
    // Each command's usage line is indented seven spaces, so it lines up under the "usage: " of
    // the first line.
    QStringList lines{QStringLiteral("usage: brivantor-cli --version")};
    for (const std::unique_ptr<TCliCommand>& command : FCommands)
        lines << QStringLiteral("       ") + command->usageLine();
    lines << QString()
          << QStringLiteral("'brivantor-cli COMMAND --help' tells what a command does.")
          << QString() << QStringLiteral("Exit codes:") << QStringLiteral("  0    all good")
          << QStringLiteral("  1    some outputs failed, or inputs were not taken, or the work "
                            "could not start")
          << QStringLiteral("  2    a usage error, or a question that no option answered")
          << QStringLiteral("  130  stopped by Ctrl+C");
    return lines.join(QLatin1Char('\n'));
}

int TCommandTable::UsageError(const QString& problem) const {
    // An empty problem, as when no arguments are given at all, prints the usage alone.
    if (!problem.isEmpty())
        TCliOutput::ErrorLine(QStringLiteral("brivantor-cli: ") + problem);
    TCliOutput::ErrorLine(usageText());
    return ExitUsage;
}

int TCommandTable::Help(const QStringList& names) const {
    if (names.isEmpty()) {
        TCliOutput::Line(usageText());
        return ExitOk;
    }
    const TCliCommand* command = find(names.first());
    // More than one name is refused as well, and the error quotes every name joined by blanks, for
    // example "No such command 'convert extra'."
    if (command == nullptr || names.size() > 1)
        return UsageError(
            QStringLiteral("No such command '%1'.").arg(names.join(QLatin1Char(' '))));
    TCliOutput::Line(command->helpText());
    return ExitOk;
}

int TCommandTable::Run(const QStringList& arguments, const QString& programFolder) {
    if (arguments.isEmpty())
        return UsageError(QString());
    const QString first = arguments.first();
    // Help words are checked before command names, so a command named "help", "-h" or "--help"
    // would never be reached.
    if (isHelp(first))
        return Help(arguments.mid(1));
    // This lookup needs a registered command whose name is "version"; the remaining arguments go
    // to it as if "version" had been typed.
    if (first == QLatin1String("--version"))
        return find(QStringLiteral("version"))->Execute(arguments.mid(1), programFolder);
    if (TCliCommand* command = find(first))
        return command->Execute(arguments.mid(1), programFolder);
    // A leading dash that matched nothing is reported as an unknown option rather than an unknown
    // command.
    if (first.startsWith(QLatin1Char('-')))
        return UsageError(QStringLiteral("Unknown option '%1'.").arg(first));
    return UsageError(QStringLiteral("Unknown command '%1'.").arg(first));
}

} // namespace brivantor
