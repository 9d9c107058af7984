#pragma once

#include <QString>

namespace brivantor {

struct ConversionSettings;

// The converter's codec, audio and container choices as the watermark and image-and-audio tools
// write them: no source-list entry, so no map, delay, trim, threads or pass log, the audio always
// built and the extension taken from the container alone. Pure text, touches no file.
class TToolCodecFragments {
public:
    // x264, ProRes and x265 options of the chosen video row.
    static QString CreateAdvancedOptions(const ConversionSettings& settings);
    // The video fragment; `withFilters` puts crop, scale and rotation (never deinterlacing)
    // between frame rate and codec options. Empty, with `errorText` set, when the bitrate
    // cannot be written.
    static QString Video(const ConversionSettings& settings, bool withFilters, QString& errorText);
    // " -f " and the container's word (empty for WMV).
    static QString Format(const ConversionSettings& settings);
    static QString Audio(const ConversionSettings& settings);
    // The container's extension with its dot.
    static QString Extension(const ConversionSettings& settings);
    // Video codec rows above ProRes (Direct Copy, None, x265) and audio "None" cannot be used.
    static bool UsableVideoCodec(const ConversionSettings& settings);
    static bool UsableAudioCodec(const ConversionSettings& settings);
};

} // namespace brivantor
