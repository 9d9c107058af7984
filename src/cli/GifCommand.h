#pragma once

#include "ToolCommand.h"

namespace brivantor {

// "gif [--print] [--width W] [--height H] [--keep-aspect|--no-keep-aspect] [--delay D]
// [--start MS] [--end MS] SOURCE [DEST]": a stretch of a video as an animated GIF, the fields
// defaulting to the window's stored ones, the stretch to the whole video and DEST to SOURCE with
// ".gif".
class TGifCommand : public TToolCommand {
public:
    QString name() const override { return QStringLiteral("gif"); }
    QString synopsis() const override {
        return QStringLiteral("[--print] [--width W] [--height H] "
                              "[--keep-aspect|--no-keep-aspect] [--delay D] [--start MS] "
                              "[--end MS] SOURCE [DEST]");
    }
    QString description() const override;

protected:
    void DefineToolOptions(TCommandOptions& options) const override;
    QStringList requiredOptions() const override { return {}; }
    qsizetype mostArguments() const override { return 2; }
    QString OptionsProblem(const TCommandOptions& options) const override;
    std::optional<TToolPlan> Prepare(const TCommandOptions& options, TCommandSession& session,
                                     const TToolContext& context) override;
};

} // namespace brivantor
