#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli version` (or `--version`): the title and version of the branding file.
class TVersionCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("version"); }
    QString synopsis() const override { return {}; }
    QString description() const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
