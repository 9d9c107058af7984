#include "app/TimeHelpers.h"

#include <QStringList>
#include <limits>

namespace brivantor {

namespace {

QString twoDigits(int value) {
    return value <= 9 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

} // namespace

QString IntegerToTime(int time) {
    if (time <= 0)
        return QStringLiteral("00:00:00");
    const int hours = time / 3600;
    const int minutes = time / 60 - hours * 60;
    const int seconds = time % 60;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') +
           twoDigits(seconds);
}

int TimeToInt(const QString& timeStr) {
    if (timeStr.size() != 8)
        return 0;
    const QStringList parts = timeStr.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return 0;
    auto number = [](const QString& part) {
        return IsStringNumeric(part) ? part.toLongLong() : qint64(0);
    };
    // The eight characters allow six digits of hours ("999999::"), which overflow an int once
    // multiplied; FFmpeg prints media tags beside its times, so such a text can come from a file.
    const qint64 seconds = number(parts[0]) * 3600 + number(parts[1]) * 60 + number(parts[2]);
    return seconds <= std::numeric_limits<int>::max() ? static_cast<int>(seconds) : 0;
}

bool IsStringNumeric(const QString& str) {
    if (str.isEmpty())
        return false;
    for (const QChar character : str) {
        if (character < QLatin1Char('0') || character > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace brivantor
