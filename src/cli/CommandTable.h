#pragma once

#include "CliCommand.h"

#include <memory>
#include <vector>

namespace brivantor {

// Every brivantor-cli command, and the choice of one by the first argument. A new command is a
// class of its own and a line in the constructor.
class TCommandTable {
public:
    TCommandTable();

    // `arguments` are those after the program's name; returns the exit code.
    int Run(const QStringList& arguments, const QString& programFolder);

    TCliCommand* find(const QString& name) const;
    // Every command's usage line, a pointer to the per-command help and the exit codes.
    QString usageText() const;

private:
    int Help(const QStringList& names) const;
    int UsageError(const QString& problem) const;

    std::vector<std::unique_ptr<TCliCommand>> FCommands;
};

} // namespace brivantor
