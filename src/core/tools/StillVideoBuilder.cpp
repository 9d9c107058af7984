/*
 * Builds FFmpeg argument text for an image input and for the whole image-plus-audio encode. The
 * options read from the image are shared with the decode check, so that check reads the image
 * exactly as the encode will. CommandLine refuses with `errorText` before any text is built when
 * the length, the paths or the video codec part fail.
 */
#include "tools/StillVideoBuilder.h"

#include "cmdline/CommandLineText.h"
#include "settings/ConversionSettings.h"
#include "tools/ToolCodecFragments.h"

namespace brivantor {

QString TStillVideoBuilder::ImageInputOptions(const QString& image) {
    QString options;
    // The comparison ignores case, so "A.GIF" gets the decoder too.
    if (TCommandLineText::Extension(image).compare(QStringLiteral(".gif"), Qt::CaseInsensitive) ==
        0)
        options += QStringLiteral(" -c:v gif");
    // Only the file name is looked at; a "%" in a folder name does not add the option.
    if (TCommandLineText::FileName(image).contains(QLatin1Char('%')))
        options += QStringLiteral(" -pattern_type none");
    return options;
}

QString TStillVideoBuilder::ImageReadOptions(const QString& image) {
    return QStringLiteral(" -f image2") + ImageInputOptions(image);
}

QString TStillVideoBuilder::CommandLine(const ConversionSettings& settings, const QString& image,
                                        const QString& audio, const QString& length,
                                        const QString& output, QString& errorText) {
    using Text = TCommandLineText;
    if (length.trimmed().isEmpty()) {
        errorText = QStringLiteral("Cannot read the audio file's length.");
        return {};
    }
    if (!Text::CanCarryPaths({image, audio, output}, errorText))
        return {};
    const QString videoPart = TToolCodecFragments::Video(settings, true, errorText);
    if (videoPart.isEmpty())
        return {};
    // "-loop 1" and the image options come before the image's "-i" so they apply to that input.
    // "-t", after both inputs, limits the output.
    return QStringLiteral(" -y -threads 0 -f image2 -loop 1") + ImageInputOptions(image) +
           QStringLiteral(" -i ") + Text::Quoted(image) + QStringLiteral(" -i ") +
           Text::Quoted(audio) + QLatin1Char(' ') + settings.CustomFFmpegCommand +
           QStringLiteral(" -t ") + length + QLatin1Char(' ') + videoPart +
           TToolCodecFragments::Format(settings) + TToolCodecFragments::Audio(settings) +
           QLatin1Char(' ') + Text::Quoted(output);
}

} // namespace brivantor
