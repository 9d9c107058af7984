/*
 * Builds the text of one FFmpeg command line that lays an image over a video and re-encodes the
 * video with the converter's codec settings. CommandLine checks the paths, gets the video codec
 * part and then joins the inputs, the custom options, the filter from FilterArgument and the
 * format and audio parts. FilterArgument wraps an optional scale and the overlay expression from
 * PositionExpression in one quoted filter. ImageInputOptions is public so the image can be checked
 * with the same read options the finished line uses.
 */
#include "tools/WatermarkBuilder.h"

#include "cmdline/CommandLineText.h"
#include "settings/ConversionSettings.h"
#include "tools/StillVideoBuilder.h"
#include "tools/ToolCodecFragments.h"

namespace brivantor {

namespace {

// Opens and closes the filter text, so the commas and colons inside it stay one command-line
// argument.
const QLatin1Char kQuote('"');

} // namespace

QStringList TWatermarkBuilder::PositionNames() {
    // The order matters: index i here names entry i of PositionExpression's list, and index 9 is
    // CustomPosition.
    return {QStringLiteral("Top left"),     QStringLiteral("Top centre"),
            QStringLiteral("Top right"),    QStringLiteral("Centre left"),
            QStringLiteral("Centre"),       QStringLiteral("Centre right"),
            QStringLiteral("Bottom left"),  QStringLiteral("Bottom centre"),
            QStringLiteral("Bottom right"), QStringLiteral("Custom")};
}

QString TWatermarkBuilder::PositionExpression(int position, const QString& x, const QString& y) {
    // Nine fixed overlay placements, row by row from top left; for example, 4 gives
    // main_w/2-overlay_w/2:main_h/2-overlay_h/2, which centres the image.
    static const QStringList fixed = {
        QStringLiteral("overlay=0:0"),
        QStringLiteral("overlay=main_w/2-overlay_w/2:0"),
        QStringLiteral("overlay=main_w-overlay_w:0"),
        QStringLiteral("overlay=0:main_h/2-overlay_h/2"),
        QStringLiteral("overlay=main_w/2-overlay_w/2:main_h/2-overlay_h/2"),
        QStringLiteral("overlay=main_w-overlay_w:main_h/2-overlay_h/2"),
        QStringLiteral("overlay=0:main_h-overlay_h"),
        QStringLiteral("overlay=main_w/2-overlay_w/2:main_h-overlay_h"),
        QStringLiteral("overlay=main_w-overlay_w:main_h-overlay_h")};
    // x and y go into the text unchecked, so "10" and "20" give "overlay=10:20"; the caller must
    // make sure they are plain numbers.
    if (position == CustomPosition)
        return QStringLiteral("overlay=") + x + QLatin1Char(':') + y;
    // A position below 0 or above 9 gives an empty string, not an expression.
    return position >= 0 && position < fixed.size() ? fixed.at(position) : QString();
}

QString TWatermarkBuilder::FilterArgument(const ConversionSettings& settings, int position,
                                          const QString& x, const QString& y) {
    QString scale = QString(kQuote);
    // Index 0 of the size list adds no scale, so the video keeps its own size.
    if (settings.VideoSizeIndex != 0) {
        // With ForceAspect only the width is fixed, and the height is the width divided by the
        // aspect, rounded down to an even number: width 854 at 16:9 gives 480.375, then 240 after
        // halving and truncating, so 480.
        scale += settings.ForceAspect ? QStringLiteral("scale=") + settings.VWidth +
                                            QStringLiteral(":trunc(ow/a/2)*2,")
                                      : QStringLiteral("scale=") + settings.VWidth +
                                            QLatin1Char(':') + settings.VHeight + QLatin1Char(',');
    }
    // The scale, if present, comes before the overlay inside the same quoted filter, and a comma
    // separates the two.
    return QStringLiteral("-filter_complex ") + scale + PositionExpression(position, x, y) + kQuote;
}

QString TWatermarkBuilder::ImageInputOptions(const QString& image) {
    // "-pattern_type" belongs to the image sequence reader alone: FFmpeg refuses it when its
    // probe picks another reader, so that reader is named.
    if (!TCommandLineText::FileName(image).contains(QLatin1Char('%')))
        return {};
    return TStillVideoBuilder::ImageReadOptions(image);
}

QString TWatermarkBuilder::CommandLine(const ConversionSettings& settings, const QString& video,
                                       const QString& image, int position, const QString& x,
                                       const QString& y, const QString& output,
                                       QString& errorText) {
    using Text = TCommandLineText;
    // All three paths must pass before anything is built; on failure errorText comes from that
    // check.
    if (!Text::CanCarryPaths({video, image, output}, errorText))
        return {};
    // An empty video part means the codec settings cannot make a line, and the error text from
    // that call is passed on.
    const QString videoPart = TToolCodecFragments::Video(settings, false, errorText);
    if (videoPart.isEmpty())
        return {};
    // Input options apply to the next "-i", so the image's read options sit between the video
    // input and the image's own "-i".
    return QStringLiteral(" -y -threads 0 -i ") + Text::Quoted(video) + ImageInputOptions(image) +
           QStringLiteral(" -i ") + Text::Quoted(image) + QLatin1Char(' ') +
           settings.CustomFFmpegCommand + QLatin1Char(' ') +
           FilterArgument(settings, position, x, y) + QLatin1Char(' ') + videoPart +
           TToolCodecFragments::Format(settings) + TToolCodecFragments::Audio(settings) +
           QLatin1Char(' ') + Text::Quoted(output);
}

} // namespace brivantor
