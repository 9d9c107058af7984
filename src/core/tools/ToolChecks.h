#pragma once

#include <QString>
#include <initializer_list>

namespace brivantor {

struct ConversionSettings;
class TUserPrompt;

// An input file a tool cannot start without, and what is said when it is missing.
struct TRequiredFile {
    QString Path;
    QString Message;
};

// The checks the tools make before a run, each saying its message when it fails.
class TToolChecks {
public:
    // What the tools that write into the output folder check first, in this order: each file,
    // the output name, then the converter's codecs. Stops at the first that fails.
    static bool Inputs(TUserPrompt& prompt, std::initializer_list<TRequiredFile> files,
                       const QString& outputName, const ConversionSettings& settings);
    // `message` ("Cannot find the video file.") as an error when `path` is no file.
    static bool FileExists(TUserPrompt& prompt, const QString& path, const QString& message);
    // "Enter a valid output name." when the name is empty.
    static bool OutputName(TUserPrompt& prompt, const QString& name);
    // The converter's codecs must be ones the tools can encode with: "Select an video encoder."
    // and "Select an audio encoder." as warnings.
    static bool Codecs(TUserPrompt& prompt, const ConversionSettings& settings);
    // `text` as an error box; false.
    static bool Refuse(TUserPrompt& prompt, const QString& text);
    // A builder's empty line is refused with its `error`, or "Cannot create command line." when
    // it gave none.
    static bool CommandLine(TUserPrompt& prompt, const QString& command, const QString& error);
    // Whether FFmpeg (`ffmpegPath`) decodes a first frame of `image`, read with `inputOptions`
    // as the tool's own line reads it, of at most `ImagePixelBudget` pixels. A picture whose
    // header is sound but whose body is not, or that is too big to decode, passes a look at the
    // header and then fails every frame of a looped run, which never ends. False as well when
    // FFmpeg takes longer than `ImageCheckMs`.
    static bool DecodableImage(const QString& ffmpegPath, const QString& inputOptions,
                               const QString& image);
    // "Cannot read the image file." when `DecodableImage` says no.
    static bool ImageDecodes(TUserPrompt& prompt, const QString& ffmpegPath,
                             const QString& inputOptions, const QString& image);
    // 8192 × 8192: a 50-megapixel photograph passes, a 30000 × 30000 claim does not.
    static constexpr qint64 ImagePixelBudget = 8192LL * 8192;
    static constexpr int ImageCheckMs = 30000;
    // MediaInfo's general length of a file in milliseconds; 0 when unknown.
    static qint64 DurationMs(const QString& path);
};

} // namespace brivantor
