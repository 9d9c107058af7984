#pragma once

#include "tools/ToolContext.h"
#include "tools/ToolPlan.h"
#include "tools/VideoToGifBuilder.h"

#include <optional>

namespace brivantor {

class TSettingsFile;
class TUserPrompt;

// What the video-to-GIF window and command hold: the fields as typed and the stretch.
struct TGifRequest {
    QString Source;
    QString Destination;
    QString Width = QStringLiteral("320");
    QString Height = QStringLiteral("240");
    bool KeepAspect = false;
    QString MemoryMB = QStringLiteral("1024");
    // Hundredths of a second between frames; 10 plays the 10 frames a second at real speed.
    QString Delay = QStringLiteral("10");
    // Frames taken per second of the stretch; 10 matches the default delay.
    QString FramesPerSecond = QStringLiteral("10");
    int StartMs = 0;
    int EndMs = 0;

    // The `gif` section of the settings file.
    void Load(const TSettingsFile& file);
    void Save(TSettingsFile& file) const;
};

// The checks and jobs of a video-to-GIF run.
class TVideoToGifTool {
public:
    // The memory Debian's ImageMagick policy allows, whatever "-limit memory" asks.
    static constexpr qint64 PolicyMemoryBytes = 256LL * 1024 * 1024;
    // Bytes ImageMagick holds per pixel of a frame (16-bit RGBA).
    static constexpr qint64 BytesPerPixel = 8;
    // The largest width or height taken: any pair up to it passes FFmpeg's picture size check
    // ((width + 128) × (height + 128) below 2^28) and GIF's 16-bit sizes.
    static constexpr int MaxFrameSide = 16000;
    // GIF delays count hundredths of a second: more frames than that cannot be shown.
    static constexpr int MaxFramesPerSecond = 100;

    TVideoToGifTool(const TToolContext& context, TUserPrompt& prompt)
        : FContext(context), FPrompt(prompt) {}

    // The length of a video in milliseconds: its video stream's, else the whole file's; 0 when
    // unknown.
    static int SourceDurationMs(const QString& path);
    // Whether the source is a non-empty file we may read, whose length MediaInfo finds.
    static bool ReadableSource(const QString& path);
    // The destination proposed for a source: the same name ending in ".gif".
    static QString ProposedDestination(const QString& source);
    // The frame height the GIF gets (from the source's aspect when it is kept); 0 when unknown.
    static int FrameHeight(const TGifRequest& request);

    // The checks in order, each with its message; then the plan. nullopt when a check refused or
    // a question was answered No.
    std::optional<TToolPlan> Prepare(const TGifRequest& request);

private:
    bool CheckFields(const TGifRequest& request);
    bool MakeDestinationFolder(const QString& destination);
    bool ConfirmOverwrite(const QString& destination);
    void WarnAboutMemory(const TGifRequest& request);
    QString MakeRunFolder();

    TToolContext FContext;
    TUserPrompt& FPrompt;
};

} // namespace brivantor
