#pragma once

#include "ToolCommand.h"

namespace brivantor {

// "watermark [--print] --image IMAGE --name NAME --position 0..9 VIDEO": VIDEO with IMAGE laid
// over it at one of the ten places, encoded with the converter's saved settings into NAME in the
// output folder. Position 9 (Custom) puts the image at 0:0.
class TWatermarkCommand : public TToolCommand {
public:
    QString name() const override { return QStringLiteral("watermark"); }
    QString synopsis() const override {
        return QStringLiteral("[--print] --image IMAGE --name NAME --position 0..9 VIDEO");
    }
    QString description() const override;

protected:
    void DefineToolOptions(TCommandOptions& options) const override;
    QStringList requiredOptions() const override;
    QString OptionsProblem(const TCommandOptions& options) const override;
    std::optional<TToolPlan> Prepare(const TCommandOptions& options, TCommandSession& session,
                                     const TToolContext& context) override;
};

} // namespace brivantor
