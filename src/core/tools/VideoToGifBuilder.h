#pragma once

#include <QString>

namespace brivantor {

// The choices of one video-to-GIF run.
struct TGifChoices {
    QString Source;
    // The file `convert` writes (the destination, or a name in the run folder when the
    // destination cannot be named on its line).
    QString GifFile;
    // The private folder the frames go to, with a trailing "/".
    QString FrameFolder;
    QString Width = QStringLiteral("320");
    QString Height = QStringLiteral("240");
    bool KeepAspect = false;
    QString MemoryMB = QStringLiteral("1024");
    // Hundredths of a second between frames, as `convert -delay` takes it.
    QString Delay = QStringLiteral("10");
    // Frames FFmpeg takes per second of the stretch.
    int FramesPerSecond = 10;
    int StartMs = 0;
    int DurationMs = 0;
};

// The two lines of a video-to-GIF run: FFmpeg writes the stretch as numbered PNG frames at the
// chosen rate, then ImageMagick joins them into an optimised 32-colour GIF. Pure text.
class TVideoToGifBuilder {
public:
    // Milliseconds as "HH:MM:SS.mmm"; 0 and below give "00:00:00.000".
    static QString TimeText(int milliseconds);
    // The seek stands before the input so FFmpeg jumps to the stretch instead of decoding up to it.
    static QString FramesCommand(const TGifChoices& choices);
    // The frame list follows the delay at once, so the delay applies to every frame read.
    static QString GifCommand(const TGifChoices& choices);
    // Frames a stretch gives at `framesPerSecond`.
    static qint64 FrameCount(int durationMs, int framesPerSecond);
    // Whether ImageMagick would read the name as a pattern ("%d", "[0-3]").
    static bool NameIsPattern(const QString& path);
};

} // namespace brivantor
