#include "dvd/DVDTitle.h"

#include <limits>
#include <optional>

namespace brivantor {

namespace {

QString twoDigits(qint64 value) {
    return value <= 9 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

bool allDigits(QStringView text) {
    for (const QChar character : text) {
        if (character < QLatin1Char('0') || character > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

// MPlayer writes a title length as seconds with a point and three decimals. Read as a decimal
// number (digits, then optionally a point and more digits), so a length written with fewer
// decimals is not taken for milliseconds; nullopt for anything else, a sign included.
std::optional<qint64> milliseconds(const QString& durationStr) {
    const qsizetype point = durationStr.indexOf(QLatin1Char('.'));
    const QStringView whole = QStringView(durationStr).left(point < 0 ? durationStr.size() : point);
    const QStringView fraction =
        point < 0 ? QStringView() : QStringView(durationStr).mid(point + 1);
    if (!allDigits(whole) || (point >= 0 && !allDigits(fraction)))
        return std::nullopt;
    bool ok = false;
    const qint64 seconds = whole.toLongLong(&ok);
    if (!ok || seconds > std::numeric_limits<int>::max())
        return std::nullopt;
    const QString thousandths = (fraction.left(3).toString() + QStringLiteral("000")).left(3);
    return seconds * 1000 + thousandths.toLongLong();
}

} // namespace

int TTitle::DurationInt() const {
    return static_cast<int>(milliseconds(DurationStr).value_or(0) / 1000);
}

QString TTitle::DurationFormatedStr() const {
    const std::optional<qint64> value = milliseconds(DurationStr);
    if (!value)
        return QStringLiteral("00:00:00.000");
    const qint64 s = *value / 1000;
    const qint64 hours = s / 3600;
    const qint64 minutes = s / 60 - hours * 60;
    const qint64 seconds = s % 60;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') +
           twoDigits(seconds) + QLatin1Char('.') +
           QStringLiteral("%1").arg(*value % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace brivantor
