#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli dvd-commands [--profile NAME] [--yes|--no] --disc FOLDER [job options] ...`:
// adds the jobs as "Add to DVD jobs list" does and prints every job's commands in run order, as
// `commands` prints a batch. Nothing is ripped.
class TDvdCommandsCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("dvd-commands"); }
    QString synopsis() const override;
    QString description() const override;
    void DefineOptions(TCommandOptions& options) const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
