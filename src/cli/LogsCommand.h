#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli logs --bundle [PATH]`: the support bundle that "Generate logs" writes, without
// the screenshot, so a user without windows can send it.
class TLogsCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("logs"); }
    QString synopsis() const override { return QStringLiteral("--bundle [PATH]"); }
    QString description() const override;
    void DefineOptions(TCommandOptions& options) const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
