#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli commands [--profile NAME] [--yes|--no] [--script FILE] FILE|LIST.txt ...`: adds
// the sources, applies the settings of `Settings.ini` (and the profile), runs the checks,
// corrections and job building of "Encode", and prints every job in runner order, one a line:
// the program path in double quotes, a blank and the argument line as built (a job without a
// program path prints its line alone). Nothing is encoded.
class TCommandsCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("commands"); }
    QString synopsis() const override {
        return QStringLiteral("[--profile NAME] [--yes|--no] [--script FILE] FILE|LIST.txt ...");
    }
    QString description() const override;
    void DefineOptions(TCommandOptions& options) const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
