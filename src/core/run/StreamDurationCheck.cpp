/*
 * Reads the duration of every video and audio stream in a file through the loaded MediaInfo
 * library. It reports the streams that play less than MinimumShare of an expected length. Streams
 * gathers the duration list for each kind, converts milliseconds to seconds and drops values it
 * cannot read. ShortStreams compares each stream's length against the limit and joins the ones
 * that fall short into a single phrase.
 */
#include "run/StreamDurationCheck.h"

#include "cmdline/CommandLineText.h"
#include "platform/MediaInfoLibrary.h"

#include <QStringList>
#include <cmath>

namespace brivantor {

namespace {

// A MediaInfo duration (milliseconds, perhaps "2000 / 2000" for a stream given twice) in
// seconds; negative when it is not a number.
double seconds(const QString& milliseconds) {
    bool ok = false;
    // section keeps only the text before the first "/", so "2000 / 2000" reads as 2000 ms.
    const double value = milliseconds.section(QLatin1Char('/'), 0, 0).trimmed().toDouble(&ok);
    // A negative result marks an unreadable value; Streams skips it, so such a stream is never
    // reported as short.
    return ok && std::isfinite(value) && value >= 0 ? value / 1000.0 : -1;
}

QString rounded(double value) {
    // Rounds to hundredths before formatting, so 0.0417 becomes 0.04.
    return TCommandLineText::Number(std::round(value * 100) / 100);
}

} // namespace

QList<TStreamDurationCheck::TStream> TStreamDurationCheck::Streams(const QString& path) {
    const TMediaInfoLibrary& library = TMediaInfoLibrary::instance();
    QList<TStream> streams;
    // Without MediaInfo no stream is known, so ShortStreams then reports nothing.
    if (!library.isLoaded())
        return streams;
    const QList<std::pair<TMediaInfoStream, QString>> kinds{
        {TMediaInfoStream::Video, QStringLiteral("video")},
        {TMediaInfoStream::Audio, QStringLiteral("audio")}};
    for (const auto& [kind, name] : kinds) {
        const QStringList durations = library.getEach(path, kind, QStringLiteral("Duration"));
        // number counts streams within one kind, so the first audio stream is 0 even when video
        // streams came before it.
        for (int number = 0; number < durations.size(); ++number) {
            const double length = seconds(durations.at(number));
            if (length >= 0)
                streams.append({name, number, length});
        }
    }
    return streams;
}

QString TStreamDurationCheck::ShortStreams(const QString& path, double expectedSeconds) {
    if (expectedSeconds <= 0)
        return {};
    QStringList shortOnes;
    for (const TStream& stream : Streams(path)) {
        // With 4 s expected the limit is 2 s: a video stream of 0.04 s is listed, and one of 3.9 s
        // is not.
        if (stream.Seconds >= expectedSeconds * MinimumShare)
            continue;
        QString which = QStringLiteral("its ") + stream.Kind + QStringLiteral(" stream");
        // Only the second and later streams of a kind get a number, shown 1-based, so index 1
        // prints as "its audio stream 2".
        if (stream.Number > 0)
            which += QLatin1Char(' ') + QString::number(stream.Number + 1);
        shortOnes << which + QStringLiteral(" plays ") + rounded(stream.Seconds) +
                         QStringLiteral(" s of ") + rounded(expectedSeconds) + QStringLiteral(" s");
    }
    return shortOnes.join(QStringLiteral(", "));
}

} // namespace brivantor
