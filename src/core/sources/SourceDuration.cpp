/*
 * Turns a source's length into whole seconds. It prefers the probe's duration text and falls back
 * to MediaInfo's millisecond value when that text is empty.
 */
#include "sources/SourceDuration.h"

#include "app/TimeHelpers.h"
#include "platform/MediaInfoLibrary.h"

#include <cmath>
#include <limits>

namespace brivantor {

int TSourceDuration::Seconds(const QString& durationStr, const QString& filePath) {
    // An empty text means the probe gave no duration, so MediaInfo is asked instead.
    if (durationStr.isEmpty())
        return MediaInfoSeconds(filePath);
    return TimeToInt(durationStr);
}

int TSourceDuration::MediaInfoSeconds(const QString& filePath) {
    const TMediaInfoLibrary& library = TMediaInfoLibrary::instance();
    const QString duration = QStringLiteral("Duration");
    // The first video stream's duration is tried first; when it is empty, the general stream's
    // duration is used.
    QString value = library.get(filePath, TMediaInfoStream::Video, 0, duration);
    if (value.isEmpty())
        value = library.get(filePath, TMediaInfoStream::General, 0, duration);
    return MillisecondsToSeconds(value);
}

int TSourceDuration::MillisecondsToSeconds(const QString& milliseconds) {
    // Some formats give several values ("2000 / 2000"); the first one counts.
    const QString first = milliseconds.section(QLatin1Char('/'), 0, 0).trimmed();
    bool ok = false;
    const double value = first.toDouble(&ok);
    // Unparsable, infinite, NaN or negative text gives 0.
    if (!ok || !std::isfinite(value) || value < 0)
        return 0;
    // Rounds down: "2500.7" gives 2 and "999" gives 0, so anything shorter than a second becomes
    // 0.
    const double seconds = std::floor(value / 1000.0);
    // Clamped so that a huge value cannot overflow the int cast.
    return seconds >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                      : static_cast<int>(seconds);
}

} // namespace brivantor
