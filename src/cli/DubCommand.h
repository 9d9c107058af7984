#pragma once

#include "ToolCommand.h"

namespace brivantor {

// "dub [--print] --audio AUDIO --name NAME [--format AVI|MPEG|MP4|MOV|MKV|FLV|WMV|WEBM|3GP]
// VIDEO": VIDEO's picture with AUDIO's sound, converted to FORMAT into NAME in the output folder.
class TDubCommand : public TToolCommand {
public:
    QString name() const override { return QStringLiteral("dub"); }
    QString synopsis() const override {
        return QStringLiteral("[--print] --audio AUDIO --name NAME "
                              "[--format AVI|MPEG|MP4|MOV|MKV|FLV|WMV|WEBM|3GP] VIDEO");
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
