#pragma once

#include "ToolCommand.h"

namespace brivantor {

// "still [--print] --image IMAGE --name NAME AUDIO": a video of IMAGE as long as AUDIO, encoded
// with the converter's saved settings into NAME in the output folder.
class TStillCommand : public TToolCommand {
public:
    QString name() const override { return QStringLiteral("still"); }
    QString synopsis() const override {
        return QStringLiteral("[--print] --image IMAGE --name NAME AUDIO");
    }
    QString description() const override;

protected:
    void DefineToolOptions(TCommandOptions& options) const override;
    QStringList requiredOptions() const override;
    std::optional<TToolPlan> Prepare(const TCommandOptions& options, TCommandSession& session,
                                     const TToolContext& context) override;
};

} // namespace brivantor
