/*
 * Works out how long an encoder's output will be, given the user's custom options. Seconds reads
 * one time value in FFmpeg's or MEncoder's notation. OutputSeconds scans the split arguments for
 * start, length and end options and trims the source duration with them. UserTexts gathers the
 * option texts that apply. nullopt means the length cannot be known.
 */
#include "cmdline/CustomTimeOptions.h"

#include "platform/ArgumentLine.h"
#include "settings/ConversionSettings.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace brivantor {

namespace {

bool isOneOf(const QString& option, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (option == QLatin1String(name))
            return true;
    }
    return false;
}

// FFmpeg takes "-t" and its kin per stream as well ("-t:v"); the stream part changes nothing here.
QString optionName(const QString& argument) {
    // "-t:v" gives "-t".
    return argument.section(QLatin1Char(':'), 0, 0);
}

} // namespace

std::optional<double> TCustomTimeOptions::Seconds(const QString& text, bool mencoder) {
    static const QRegularExpression clock(
        QStringLiteral("^(-)?(?:(\\d+):)?(\\d+):(\\d+(?:\\.\\d*)?)$"));
    static const QRegularExpression plain(QStringLiteral("^(-)?(\\d+(?:\\.\\d*)?)(s|ms|us)?$"));
    const QRegularExpressionMatch onClock = clock.match(text);
    if (onClock.hasMatch()) {
        // "1:02:03.5" gives 3723.5; an empty hour group reads as 0, so "-0:30" gives -30.
        const double seconds = onClock.captured(2).toDouble() * 3600 +
                               onClock.captured(3).toDouble() * 60 + onClock.captured(4).toDouble();
        return onClock.capturedLength(1) > 0 ? -seconds : seconds;
    }
    const QRegularExpressionMatch asNumber = plain.match(text);
    // MEncoder takes bare seconds only, so a unit suffix makes the value unknown there.
    if (!asNumber.hasMatch() || (mencoder && asNumber.capturedLength(3) > 0))
        return std::nullopt;
    double seconds = asNumber.captured(2).toDouble();
    // "1500ms" gives 1.5.
    if (asNumber.captured(3) == QLatin1String("ms"))
        seconds /= 1000;
    else if (asNumber.captured(3) == QLatin1String("us"))
        seconds /= 1000000;
    if (!std::isfinite(seconds))
        return std::nullopt;
    return asNumber.capturedLength(1) > 0 ? -seconds : seconds;
}

std::optional<double> TCustomTimeOptions::OutputSeconds(const QString& options, bool mencoder,
                                                        double sourceSeconds) {
    const std::optional<QStringList> arguments = TArgumentLine::split(options);
    // An option text that cannot be split leaves the source duration unchanged.
    if (!arguments)
        return sourceSeconds;
    double start = 0;
    std::optional<double> length;
    std::optional<double> end;
    // Each argument is paired with the next one, so the last argument is never checked as a name;
    // a later option overrides an earlier one.
    for (qsizetype index = 0; index + 1 < arguments->size(); ++index) {
        const QString name = optionName(arguments->at(index));
        const QString& value = arguments->at(index + 1);
        // A frame count limits the output without any time value, so its length is unknown here.
        if (isOneOf(name, mencoder ? std::initializer_list<const char*>{"-frames"}
                                   : std::initializer_list<const char*>{"-frames", "-vframes"}))
            return std::nullopt;
        const std::optional<double> seconds = Seconds(value, mencoder);
        // A -ss with an unreadable value is ignored, and a negative start is clamped to 0.
        if (name == QLatin1String("-ss") && seconds)
            start = qMax(0.0, *seconds);
        else if (name == QLatin1String(mencoder ? "-endpos" : "-t")) {
            if (!seconds)
                return std::nullopt; // MEncoder's -endpos also takes a size ("10mb")
            length = qMax(0.0, *seconds);
        } else if (!mencoder && name == QLatin1String("-to") && seconds)
            end = *seconds;
    }
    // For a 120-second source and "-ss 30 -t 60 -to 50": 90 remains, the end gives min(90, 20) =
    // 20, and the length of 60 keeps 20.
    double seconds = qMax(0.0, sourceSeconds - start);
    if (end)
        seconds = qMin(seconds, qMax(0.0, *end - start));
    if (length)
        seconds = qMin(seconds, *length);
    return seconds;
}

QString TCustomTimeOptions::UserTexts(const ConversionSettings& settings, bool mencoder) {
    QStringList texts;
    if (mencoder) {
        if (settings.CustomMEncoderVideoOn)
            texts << settings.CustomMEncoderVideo;
        if (settings.CustomMEncoderAudioOn)
            texts << settings.CustomMEncoderAudio;
        // The command text is always joined; video and audio texts that are switched off are left
        // out.
        texts << settings.CustomMEncoderCommand;
    } else {
        if (settings.CustomFFmpegVideoOn)
            texts << settings.CustomFFmpegVideo;
        if (settings.CustomFFmpegAudioOn)
            texts << settings.CustomFFmpegAudio;
        texts << settings.CustomFFmpegCommand;
    }
    return texts.join(QLatin1Char(' '));
}

} // namespace brivantor
