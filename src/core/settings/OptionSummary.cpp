/*
 * Turns the conversion and program settings into three summary nodes, Video, Audio and Subtitle,
 * each a list of text lines. The two public entry points differ only in the flag they pass to
 * VideoLines. For Direct Copy and None, the run summary adds the bitrate and size lines, and for
 * Direct Copy it adds a second codec line; the main window's summary leaves these out. Lines are
 * built from list labels and the settings' own texts, and no setting is changed.
 */
#include "settings/OptionSummary.h"

#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"

namespace brivantor {

namespace {

using L = TConversionLists;

// Size row 0 prints " Original " with its blanks. Any other row prints the typed fields, so 352
// and 288 give "352x288".
QString sizeText(const ConversionSettings& settings) {
    return settings.VideoSizeIndex != 0 ? settings.VWidth + QLatin1Char('x') + settings.VHeight
                                        : QStringLiteral(" Original ");
}

} // namespace

TSummary TOptionSummary::UpdateSummary(const ConversionSettings& settings,
                                       const ProgramSettings& program) {
    return {{QStringLiteral("Video"), VideoLines(settings, false)},
            {QStringLiteral("Audio"), AudioLines(settings)},
            {QStringLiteral("Subtitle"), SubtitleLines(settings, program)}};
}

TSummary TOptionSummary::UpdateRunSummary(const ConversionSettings& settings,
                                          const ProgramSettings& program) {
    return {{QStringLiteral("Video"), VideoLines(settings, true)},
            {QStringLiteral("Audio"), AudioLines(settings)},
            {QStringLiteral("Subtitle"), SubtitleLines(settings, program)}};
}

QStringList TOptionSummary::VideoLines(const ConversionSettings& settings, bool runSummary) {
    const int row = settings.VideoCodecIndex;
    QStringList lines{QStringLiteral("Codec: ") + L::label(L::VideoCodecs(), row)};
    // The main summary leaves out bitrate and size for Direct Copy and None, while the run summary
    // always has them. For Xvid in the main summary the lines are: codec, bitrate, size, aspect,
    // force aspect, FPS and container.
    if (runSummary || (row != vcDirectCopy && row != vcNone))
        lines << QualityLines(settings);
    // None is tested first, so it never gets picture lines. Direct Copy in the main summary
    // matches no branch and keeps only the lines above.
    if (row == vcNone)
        lines << QStringLiteral("Method: Audio-only encoding");
    else if (row == vcDirectCopy && runSummary)
        lines << QStringLiteral("Codec: Direct Stream Copy");
    else if (row != vcDirectCopy)
        lines << PictureLines(settings);
    return lines;
}

QStringList TOptionSummary::QualityLines(const ConversionSettings& settings) {
    // The bitrate line is the default case. useCRF and useQuality test different codec rows, so at
    // most one of them replaces it. For example, VP9 with its quality switch on and CRF 31 gives
    // "CRF: 31".
    QString quality = QStringLiteral("Bitrate: ") + settings.VideoBitrate + QStringLiteral(" kbps");
    if (settings.useCRF())
        quality = QStringLiteral("CRF: ") + settings.X264CRF;
    else if (settings.useQuality())
        quality =
            QStringLiteral("CRF: ") +
            QString::number(settings.VideoCodecIndex == vcVP9 ? settings.VP9CRF : settings.AV1CRF);
    return {quality, QStringLiteral("Size: ") + sizeText(settings)};
}

QStringList TOptionSummary::PictureLines(const ConversionSettings& settings) {
    return {QStringLiteral("Aspect ratio: ") +
                L::label(L::VideoAspects(), settings.VideoAspectIndex),
            QStringLiteral("Force aspect ratio: ") +
                (settings.ForceAspect ? QStringLiteral("True") : QStringLiteral("False")),
            QStringLiteral("FPS: ") + L::label(L::VideoFPS(), settings.VideoFPSIndex),
            QStringLiteral("Container: ") + L::label(L::Containers(), settings.ContainerIndex)};
}

QStringList TOptionSummary::AudioLines(const ConversionSettings& settings) {
    const int row = settings.AudioCodecIndex;
    // Direct Copy and None each give a single line with no codec label.
    if (row == acDirectCopy)
        return {QStringLiteral("Codec: Direct Stream Copy")};
    if (row == acNone)
        return {QStringLiteral("Method: Video-only encoding")};
    QStringList lines{QStringLiteral("Codec: ") + L::label(L::AudioCodecs(), row)};
    // FLAC shows only its codec line. Other codecs add bitrate, sample rate and channels, for
    // example "Bitrate: 128 kbps".
    if (row != acFlac) {
        lines << QStringLiteral("Bitrate: ") + settings.AudioBitrate + QStringLiteral(" kbps")
              << QStringLiteral("Sample rate: ") +
                     L::label(L::AudioSampleRates(), settings.AudioSampleRateIndex)
              << QStringLiteral("Channels: ") +
                     L::label(L::AudioChannels(), settings.AudioChannelsIndex);
    }
    return lines;
}

QStringList TOptionSummary::SubtitleLines(const ConversionSettings& settings,
                                          const ProgramSettings& program) {
    // Subtitles are summarised only when they are switched on and the encoder is MEncoder. With
    // FFmpeg the node reads "Disabled" even when the switch is on.
    if (!settings.EnableSubtitles || settings.EncoderIndex != enMEncoder)
        return {QStringLiteral("Disabled")};
    // Code page, font, scale and position come from the program settings, not from the conversion
    // record. The auto-scale line is its list label with no caption.
    return {QStringLiteral("Language: ") +
                L::label(L::SubtitleCodePages(), program.SubtitleCodePageIndex),
            QStringLiteral("Font: ") + program.fontName(),
            L::label(L::SubtitleAutoScales(), program.SubtitleAutoScale),
            QStringLiteral("Default scale: ") + program.SubtitleDefaultScale,
            QStringLiteral("Position: ") + QString::number(program.SubtitlePosition)};
}

} // namespace brivantor
