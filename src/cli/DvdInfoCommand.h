#pragma once

#include "CliCommand.h"

namespace brivantor {

// `brivantor-cli dvd-info [--json] FOLDER`: reads a DVD folder as "Read" on the DVD Ripper tab
// does and prints what its panel would offer for each title: duration, audio tracks, subtitle
// tracks, chapters and the proposed output name. Titles, tracks and chapters count from 1.
class TDvdInfoCommand : public TCliCommand {
public:
    QString name() const override { return QStringLiteral("dvd-info"); }
    QString synopsis() const override { return QStringLiteral("[--json] FOLDER"); }
    QString description() const override;
    void DefineOptions(TCommandOptions& options) const override;
    int Run(const TCommandOptions& options, const TCliContext& context) override;
};

} // namespace brivantor
