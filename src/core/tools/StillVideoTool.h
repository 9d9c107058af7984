#pragma once

#include "tools/ToolContext.h"
#include "tools/ToolPlan.h"

#include <optional>

namespace brivantor {

struct ConversionSettings;
class TUserPrompt;

struct TStillVideoRequest {
    QString Audio;
    QString Image;
    QString OutputName;
};

// The checks and the job of an image-and-audio-to-video run: the image shown for exactly the
// length of the audio, encoded with the converter's codec choices.
class TStillVideoTool {
public:
    TStillVideoTool(const TToolContext& context, TUserPrompt& prompt)
        : FContext(context), FPrompt(prompt) {}

    // MediaInfo's "HH:MM:SS.mmm" length of an audio file; empty when unknown.
    static QString AudioLengthText(const QString& audio);

    std::optional<TToolPlan> Prepare(const ConversionSettings& settings,
                                     const TStillVideoRequest& request);

private:
    TToolContext FContext;
    TUserPrompt& FPrompt;
};

} // namespace brivantor
