#pragma once

#include <QString>
#include <optional>

namespace brivantor {

struct ConversionSettings;

// How long an output should play when the user's own option texts cut it. The output test
// compares every stream's length with what is expected, so a user who adds "-t 2" to a five-second
// source must not be told that the two-second output is too short. Pure: no I/O.
class TCustomTimeOptions {
public:
    // The seconds an output keeps of `sourceSeconds` under `options` (FFmpeg's -ss, -t, -to, or
    // MEncoder's -ss, -endpos); `sourceSeconds` when they do not cut it. nullopt when they end it
    // by a frame count or a byte size, which say nothing of its length in time.
    static std::optional<double> OutputSeconds(const QString& options, bool mencoder,
                                               double sourceSeconds);
    // The user's own option texts that the settings put onto an FFmpeg or a MEncoder line.
    static QString UserTexts(const ConversionSettings& settings, bool mencoder);
    // A time as FFmpeg ("[-][HH:]MM:SS[.m]", "S[.m][s|ms|us]") or MEncoder ("[[hh:]mm:]ss[.ms]")
    // reads it, in seconds; nullopt when it is not one.
    static std::optional<double> Seconds(const QString& text, bool mencoder);
};

} // namespace brivantor
