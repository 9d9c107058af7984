#pragma once

#include "tools/ToolContext.h"
#include "tools/ToolPlan.h"

#include <optional>

namespace brivantor {

struct ConversionSettings;
class TUserPrompt;

struct TWatermarkRequest {
    QString Video;
    QString Image;
    QString OutputName;
    int Position = 0;
    QString X = QStringLiteral("0");
    QString Y = QStringLiteral("0");
};

// The checks and the job of a watermark run, with the converter's codec choices.
class TWatermarkTool {
public:
    TWatermarkTool(const TToolContext& context, TUserPrompt& prompt)
        : FContext(context), FPrompt(prompt) {}

    std::optional<TToolPlan> Prepare(const ConversionSettings& settings,
                                     const TWatermarkRequest& request);

private:
    TToolContext FContext;
    TUserPrompt& FPrompt;
};

} // namespace brivantor
