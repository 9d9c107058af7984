#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli dvd-rip [--profile NAME] [--yes|--no] --disc FOLDER [job options] ...`: adds
// the jobs as "Add to DVD jobs list" does and runs them as "Start" does, showing the progress as
// `convert` does. Ctrl+C stops the run as "Stop" does.
class TDvdRipCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("dvd-rip"); }
    QString synopsis() const override;
    QString description() const override;
    void DefineOptions(TCommandOptions& options) const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
