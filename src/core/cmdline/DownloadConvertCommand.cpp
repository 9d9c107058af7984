/*
 * Builds the one FFmpeg argument line that converts a downloaded file, and the default output path
 * that line writes. OutputFile places the source's file name in the output folder, with an
 * extension picked from the codec and container settings. CreateDownloadConvertCMD checks the
 * video bitrate and then both paths, and stops at the first failure with an empty line and the
 * error text. Otherwise it joins the input, the user's whole-command text, a video fragment built
 * from TFFmpegFragments pieces, the format, the audio and the quoted output.
 */
#include "cmdline/DownloadConvertCommand.h"

#include "cmdline/CommandLineText.h"
#include "cmdline/FFmpegFragments.h"
#include "settings/ConversionLists.h"
#include "settings/ConversionSettings.h"

namespace brivantor {

namespace {

using Text = TCommandLineText;
const QLatin1Char kBlank(' ');

// The user's video options behind a blank. When they are off this gives an empty text, not the
// lone blank that TFFmpegFragments::customVideo gives.
QString customVideo(const ConversionSettings& settings) {
    return settings.CustomFFmpegVideoOn ? kBlank + settings.CustomFFmpegVideo : QString();
}

// Crop, size and rotation; a rotation alone starts without a blank (the blank before it in the
// video fragment separates it).
QString filters(const ConversionSettings& settings, const TFFmpegFragments& fragments) {
    const QString chain = fragments.filters(false);
    const bool rotationOnly = !settings.Crop && settings.VideoSizeIndex == 0;
    // Example: with no crop, size "Original" and only a rotation, " -vf transpose=1" loses its
    // leading blank and becomes "-vf transpose=1".
    return rotationOnly && !chain.isEmpty() ? chain.mid(1) : chain;
}

QString video(const ConversionSettings& settings, const TFFmpegFragments& fragments,
              const QString& bitrate) {
    const QString tail = kBlank + fragments.aspect() + kBlank + fragments.frameRate() + kBlank +
                         filters(settings, fragments) + kBlank + fragments.codecOptions() + kBlank +
                         customVideo(settings);
    // Direct copy gets " -c:v copy " alone, so no filter, codec option or custom video text
    // reaches a copied stream.
    return fragments.video(bitrate, tail, fragments.crf(), QStringLiteral(" -c:v copy "));
}

// Direct copy keeps the source's extension. Video "None" takes the audio codec's own extension
// when the table has one for that row. Everything else takes the container's extension.
QString extension(const ConversionSettings& settings, const QString& source) {
    if (settings.VideoCodecIndex == vcDirectCopy)
        return Text::Extension(source);
    if (settings.VideoCodecIndex == vcNone) {
        const QString audioExtension =
            TFFmpegFragments::AudioOnlyExtension(settings.AudioCodecIndex);
        if (!audioExtension.isEmpty())
            return audioExtension;
    }
    return TFFmpegFragments::ContainerExtension(settings.ContainerIndex);
}

void setError(QString* errorText, const QString& text) {
    if (errorText)
        *errorText = text;
}

} // namespace

QString TDownloadConvertCommand::OutputFile(const ConversionSettings& settings,
                                            const QString& source) {
    QString folder = settings.OutputFolder;
    // Trailing slashes are dropped but a lone "/" is kept, so "/out//" becomes "/out" and the root
    // stays "/".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return Text::Join(folder,
                      Text::ChangeFileExt(Text::FileName(source), extension(settings, source)));
}

QString TDownloadConvertCommand::CreateDownloadConvertCMD(const ConversionSettings& settings,
                                                          const QString& source,
                                                          QString* errorText) {
    return CreateDownloadConvertCMD(settings, source, OutputFile(settings, source), errorText);
}

QString TDownloadConvertCommand::CreateDownloadConvertCMD(const ConversionSettings& settings,
                                                          const QString& source,
                                                          const QString& output,
                                                          QString* errorText) {
    const TFFmpegFragments fragments(settings);
    QString bitrateError;
    // An empty bitrate is a success: CRF, a quality mode, or a codec without a bitrate. Only a
    // constant bitrate that cannot be used gives nullopt.
    const std::optional<QString> bitrate = fragments.codecBitrate(bitrateError);
    if (!bitrate) {
        setError(errorText, bitrateError);
        return {};
    }
    QString pathError;
    if (!Text::CanCarryPaths({source, output}, pathError)) {
        setError(errorText, pathError);
        return {};
    }
    return QStringLiteral(" -y -threads 0 -i ") + Text::Quoted(source) + kBlank +
           settings.CustomFFmpegCommand + video(settings, fragments, *bitrate) +
           fragments.format() + fragments.audio() + kBlank + Text::Quoted(output);
}

} // namespace brivantor
