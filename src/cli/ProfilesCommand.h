#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli profiles`: the profile names, one a line, in the order of the main window's
// "Profiles:" list.
class TProfilesCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("profiles"); }
    QString synopsis() const override { return {}; }
    QString description() const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
