#pragma once

#include "tools/ToolContext.h"
#include "tools/ToolPlan.h"

#include <optional>

namespace brivantor {

struct ConversionSettings;
class TUserPrompt;

struct TDubRequest {
    QString Video;
    QString Audio;
    QString OutputName;
    int Format = 4; // MKV
};

// The checks and the two jobs of a dub: the video copied alone into a private temporary Matroska
// file, then muxed with the new audio, both streams copied.
class TDubTool {
public:
    TDubTool(const TToolContext& context, TUserPrompt& prompt)
        : FContext(context), FPrompt(prompt) {}

    std::optional<TToolPlan> Prepare(const ConversionSettings& settings,
                                     const TDubRequest& request);

private:
    QString MakeTempFile();

    TToolContext FContext;
    TUserPrompt& FPrompt;
};

} // namespace brivantor
