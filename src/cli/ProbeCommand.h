#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli probe [--json] FILE|LIST.txt ...`: adds the files as the converter's source
// list would and prints what each accepted source holds; the ones not taken are listed on stderr.
class TProbeCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("probe"); }
    QString synopsis() const override { return QStringLiteral("[--json] FILE|LIST.txt ..."); }
    QString description() const override;
    void DefineOptions(TCommandOptions& options) const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
