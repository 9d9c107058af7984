#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

class TBranding;
class TCommandOptions;

// What every command runs with.
struct TCliContext {
    QString programFolder;
    const TBranding& branding;
};

// One brivantor-cli command. A command names itself, tells its synopsis and what it does,
// declares its options and runs; `Execute` does the rest alike for all: it parses the options,
// answers --help with the synopsis on stdout, refuses an unknown option or a wrong argument with
// the synopsis on stderr and exit code 2, and loads the branding file before `Run`.
class TCliCommand {
public:
    virtual ~TCliCommand() = default;

    virtual QString name() const = 0;
    // What follows "brivantor-cli NAME" on the usage line; empty for a command without arguments.
    virtual QString synopsis() const = 0;
    // What the command does and what its exit codes say, for --help.
    virtual QString description() const = 0;
    // Declares the command's options and arguments; the default takes none.
    virtual void DefineOptions(TCommandOptions& options) const;
    // Runs the command with its parsed options; returns the exit code.
    virtual int Run(const TCommandOptions& options, const TCliContext& context) = 0;

    // "brivantor-cli NAME SYNOPSIS".
    QString usageLine() const;
    QString helpText() const;
    // Parses `arguments` (those after the command's name) and runs; returns the exit code.
    int Execute(const QStringList& arguments, const QString& programFolder);
};

} // namespace brivantor
