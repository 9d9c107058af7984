#include "settings/FrameSize.h"

#include "platform/MediaInfoLibrary.h"

#include <QFileInfo>

namespace brivantor {

namespace {

bool allDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString frameValue(const QString& fileName, const QString& parameter, const QString& fallback) {
    const TMediaInfoLibrary& library = TMediaInfoLibrary::instance();
    if (!QFileInfo::exists(fileName) || !library.isLoaded())
        return {};
    QString streamCount =
        library.get(fileName, TMediaInfoStream::Video, 0, QStringLiteral("StreamCount"));
    if (!allDigits(streamCount))
        streamCount = QStringLiteral("0");
    if (streamCount.toLongLong() == 0)
        return fallback;
    const QString value = library.get(fileName, TMediaInfoStream::Video, 0, parameter);
    return allDigits(value) ? value : fallback;
}

} // namespace

QString GetWidth(const QString& fileName) {
    return frameValue(fileName, QStringLiteral("Width"), QStringLiteral("600"));
}

QString GetHeight(const QString& fileName) {
    return frameValue(fileName, QStringLiteral("Height"), QStringLiteral("292"));
}

} // namespace brivantor
