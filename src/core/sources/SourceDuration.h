#pragma once

#include <QString>

namespace brivantor {

// The length of a source in whole seconds, as the source list keeps it.
class TSourceDuration {
public:
    // From the probe's duration text "HH:MM:SS"; when that text is empty (FFmpeg said N/A), from
    // MediaInfo's duration of the first video stream, else of the general stream.
    static int Seconds(const QString& durationStr, const QString& filePath);
    // MediaInfo's duration of a file, in whole seconds; 0 when it does not know it.
    static int MediaInfoSeconds(const QString& filePath);
    // A MediaInfo duration text (milliseconds, maybe with decimals) in whole seconds, rounded
    // down; 0 for an empty or unreadable text.
    static int MillisecondsToSeconds(const QString& milliseconds);
};

} // namespace brivantor
