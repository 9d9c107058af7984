#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli inspect [--user U --password-stdin] URL`: what "Add" finds for a link (its
// formats, the preselected one, subtitles and thumbnail), printed one fact a line.
class TInspectCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("inspect"); }
    QString synopsis() const override { return QStringLiteral("[--user U --password-stdin] URL"); }
    QString description() const override;
    void DefineOptions(TCommandOptions& options) const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
