#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli convert [--profile NAME] [--yes|--no] FILE|LIST.txt ...`: adds the sources,
// builds the batch as the "Encode" button does with the saved settings, runs it with the same
// runners and shows its progress. Ctrl+C stops it as "Stop" does.
class TConvertCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("convert"); }
    QString synopsis() const override {
        return QStringLiteral("[--profile NAME] [--yes|--no] FILE|LIST.txt ...");
    }
    QString description() const override;
    void DefineOptions(TCommandOptions& options) const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
