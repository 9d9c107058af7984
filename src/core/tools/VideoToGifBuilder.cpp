/*
 * Turns the choices of a video-to-GIF run into its two command lines, with the small sums and
 * checks around them: time text, frame count and whether a name is a pattern.
 */
#include "tools/VideoToGifBuilder.h"

#include "cmdline/CommandLineText.h"

namespace brivantor {

namespace {

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString TVideoToGifBuilder::TimeText(int milliseconds) {
    if (milliseconds <= 0)
        return QStringLiteral("00:00:00.000");
    const qint64 ms = milliseconds;
    const qint64 hours = ms / 3600000;
    // Minutes and seconds are taken within the larger unit: 3723456 ms gives 01:02:03.456, and
    // more than 99 hours only widens the first field.
    const qint64 minutes = ms / 60000 - 60 * hours;
    const qint64 seconds = (ms / 1000) % 60;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') +
           twoDigits(seconds) + QLatin1Char('.') +
           QStringLiteral("%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString TVideoToGifBuilder::FramesCommand(const TGifChoices& choices) {
    using Text = TCommandLineText;
    const QString scale =
        choices.KeepAspect
            ? QStringLiteral(" -vf scale=") + choices.Width + QStringLiteral(":-1")
            : QStringLiteral(" -vf scale=") + choices.Width + QLatin1Char(':') + choices.Height;
    return QStringLiteral(" -y -ss ") + TimeText(choices.StartMs) + QStringLiteral(" -i ") +
           Text::Quoted(choices.Source) + scale + QStringLiteral(" -f image2 -r ") +
           QString::number(choices.FramesPerSecond) + QStringLiteral(" -t ") +
           TimeText(choices.DurationMs) + QLatin1Char(' ') +
           Text::Quoted(choices.FrameFolder + QStringLiteral("%05d.png"));
}

QString TVideoToGifBuilder::GifCommand(const TGifChoices& choices) {
    using Text = TCommandLineText;
    return QStringLiteral(" -monitor -limit memory ") + choices.MemoryMB +
           QStringLiteral("MB -delay ") + choices.Delay + QLatin1Char(' ') +
           Text::Quoted(choices.FrameFolder + QStringLiteral("*.png")) +
           QStringLiteral(" +dither -layers optimizeplus -colors 32 ") +
           Text::Quoted(choices.GifFile);
}

qint64 TVideoToGifBuilder::FrameCount(int durationMs, int framesPerSecond) {
    // Rounds up, so a part frame counts: 2550 ms at 10 fps gives (25500 + 999) / 1000 = 26. The
    // 64-bit product cannot overflow for any int inputs.
    return (static_cast<qint64>(durationMs) * framesPerSecond + 999) / 1000;
}

bool TVideoToGifBuilder::NameIsPattern(const QString& path) {
    // Only the file name is checked, so brackets or percent signs in folder names do not count.
    const QString name = TCommandLineText::FileName(path);
    return name.contains(QLatin1Char('%')) || name.contains(QLatin1Char('[')) ||
           name.contains(QLatin1Char(']'));
}

} // namespace brivantor
