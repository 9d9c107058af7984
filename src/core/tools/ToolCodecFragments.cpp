/*
 * Builds the FFmpeg text fragments a tool's command line needs from the converter's settings. Each
 * method wraps the settings in a fresh TFFmpegFragments and returns one of its pieces; only the
 * video fragment is put together here from several pieces. No state is kept between calls, so they
 * may be made in any order.
 */
#include "tools/ToolCodecFragments.h"

#include "cmdline/FFmpegFragments.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

namespace brivantor {

namespace {

// Unlike the converter's, nothing at all when switched off.
QString customVideo(const ConversionSettings& settings) {
    // The leading space separates the user's options from the codec options that come before them
    // in the video tail.
    return settings.CustomFFmpegVideoOn ? QLatin1Char(' ') + settings.CustomFFmpegVideo : QString();
}

} // namespace

QString TToolCodecFragments::CreateAdvancedOptions(const ConversionSettings& settings) {
    return TFFmpegFragments(settings).codecOptions();
}

QString TToolCodecFragments::Video(const ConversionSettings& settings, bool withFilters,
                                   QString& errorText) {
    const TFFmpegFragments fragments(settings);
    // When the bitrate cannot be written, the method stops here with an empty fragment, and the
    // reason codecBitrate put in `errorText` is left for the caller.
    const std::optional<QString> bitrate = fragments.codecBitrate(errorText);
    if (!bitrate)
        return {};
    const QString filters = withFilters ? fragments.filters(false) : QString();
    // The order of these pieces is their order on the command line.
    const QString tail = fragments.aspect() + fragments.frameRate() + filters +
                         fragments.codecOptions() + customVideo(settings);
    // FFmpeg reads the CRF only with a decimal point, whatever separator the user typed.
    return fragments.video(*bitrate, tail, fragments.crf(), QStringLiteral(" -c:v copy "));
}

QString TToolCodecFragments::Format(const ConversionSettings& settings) {
    return TFFmpegFragments(settings).format();
}

QString TToolCodecFragments::Audio(const ConversionSettings& settings) {
    return TFFmpegFragments(settings).audio();
}

QString TToolCodecFragments::Extension(const ConversionSettings& settings) {
    return TFFmpegFragments::ContainerExtension(settings.ContainerIndex);
}

bool TToolCodecFragments::UsableVideoCodec(const ConversionSettings& settings) {
    return settings.VideoCodecIndex >= 0 && settings.VideoCodecIndex <= vcProRes;
}

bool TToolCodecFragments::UsableAudioCodec(const ConversionSettings& settings) {
    return settings.AudioCodecIndex != acNone;
}

} // namespace brivantor
