#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli tools`: where start-up found each external tool, or why it did not.
class TToolsCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("tools"); }
    QString synopsis() const override { return {}; }
    QString description() const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
