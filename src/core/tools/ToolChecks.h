#pragma once

#include <QString>

namespace brivantor {

struct ConversionSettings;
class TUserPrompt;

// The checks the tools make before a run, each saying its message when it fails.
class TToolChecks {
public:
    // `message` ("Cannot find the video file.") as an error when `path` is no file.
    static bool FileExists(TUserPrompt& prompt, const QString& path, const QString& message);
    // "Enter a valid output name." when the name is empty.
    static bool OutputName(TUserPrompt& prompt, const QString& name);
    // The converter's codecs must be ones the tools can encode with: "Select an video encoder."
    // and "Select an audio encoder." as warnings.
    static bool Codecs(TUserPrompt& prompt, const ConversionSettings& settings);
    // `text` as an error box; false.
    static bool Refuse(TUserPrompt& prompt, const QString& text);
    // MediaInfo's general length of a file in milliseconds; 0 when unknown.
    static qint64 DurationMs(const QString& path);
};

} // namespace brivantor
