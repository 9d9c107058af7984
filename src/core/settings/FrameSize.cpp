/*
 * Reads the width or height of the first video stream through MediaInfo, falling back to fixed
 * numbers when there is no video stream or the value is not numeric.
 */
#include "settings/FrameSize.h"

#include "app/TimeHelpers.h"
#include "platform/MediaInfoLibrary.h"

#include <QFileInfo>

namespace brivantor {

namespace {

QString frameValue(const QString& fileName, const QString& parameter, const QString& fallback) {
    const TMediaInfoLibrary& library = TMediaInfoLibrary::instance();
    // An empty text, not the fallback, marks a missing file or a missing library, so callers can
    // tell "unknown" apart from "no video".
    if (!QFileInfo::exists(fileName) || !library.isLoaded())
        return {};
    QString streamCount =
        library.get(fileName, TMediaInfoStream::Video, 0, QStringLiteral("StreamCount"));
    // A stream count that is not numeric is taken as zero streams, which gives the fallback.
    if (!IsStringNumeric(streamCount))
        streamCount = QStringLiteral("0");
    if (streamCount.toLongLong() == 0)
        return fallback;
    const QString value = library.get(fileName, TMediaInfoStream::Video, 0, parameter);
    return IsStringNumeric(value) ? value : fallback;
}

} // namespace

QString GetWidth(const QString& fileName) {
    return frameValue(fileName, QStringLiteral("Width"), QStringLiteral("600"));
}

QString GetHeight(const QString& fileName) {
    return frameValue(fileName, QStringLiteral("Height"), QStringLiteral("292"));
}

} // namespace brivantor
