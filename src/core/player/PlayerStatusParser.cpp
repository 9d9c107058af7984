#include "player/PlayerStatusParser.h"

#include "app/TimeHelpers.h"

#include <QStringList>
#include <cmath>

namespace brivantor {

namespace {

const QString kClearToEnd = QStringLiteral("\x1b[J");
const QString kAnswerPrefix = QStringLiteral("ANS_");
// 2^31: the first whole second an int cannot hold.
constexpr double kMaxSeconds = 2147483648.0;

QString between(const QString& text, qsizetype from, qsizetype to) {
    return text.mid(from, to - from).trimmed();
}

QString firstToken(const QString& text, qsizetype from) {
    return text.mid(from).trimmed().section(QLatin1Char(' '), 0, 0);
}

} // namespace

QString TPlayerStatusParser::StripTerminalCodes(const QString& text) {
    QString result = text;
    result.remove(kClearToEnd);
    return result;
}

bool TPlayerStatusParser::IsFontCacheLine(const QString& text) {
    return text.startsWith(QLatin1String("Scanning dir")) ||
           text.startsWith(QLatin1String("Scanning file"));
}

// MPlayer prints positions with one decimal ("12.7"); the tenths are dropped, as the gauges
// count whole seconds.
std::optional<int> TPlayerStatusParser::WholeSeconds(const QString& number) {
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? number : number.left(point);
    if (!IsStringNumeric(whole) || (point >= 0 && !IsStringNumeric(number.mid(point + 1))))
        return std::nullopt;
    bool ok = false;
    const int value = whole.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> TPlayerStatusParser::GetPlayerPosition(const QString& text) {
    const QString line = StripTerminalCodes(text);
    const qsizetype video = line.indexOf(QLatin1String("V:"));
    const qsizetype sync = line.indexOf(QLatin1String("A-V:"));
    if (video >= 0 && sync >= 0 && video < sync)
        return WholeSeconds(between(line, video + 2, sync));
    const qsizetype audio = line.indexOf(QLatin1String("A:"));
    const qsizetype bracket = line.indexOf(QLatin1Char('('));
    if (audio >= 0 && bracket >= 0 && audio < bracket)
        return WholeSeconds(between(line, audio + 2, bracket));
    // Without audio the line is "V:" with the time, then the frame counters.
    if (video == 0 || (video > 0 && line.at(video - 1) == QLatin1Char(' ')))
        return WholeSeconds(firstToken(line, video + 2));
    return std::nullopt;
}

bool TPlayerStatusParser::ParseAnswer(const QString& text, QString& name, QString& value) {
    if (!text.startsWith(kAnswerPrefix))
        return false;
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    name = text.mid(kAnswerPrefix.size(), equals - kAnswerPrefix.size());
    value = text.mid(equals + 1).trimmed();
    return !name.isEmpty();
}

std::optional<int> TPlayerStatusParser::AnswerPosition(const QString& text) {
    QString name;
    QString value;
    if (!ParseAnswer(text, name, value) || name != QLatin1String("time_pos"))
        return std::nullopt;
    bool ok = false;
    const double seconds = value.toDouble(&ok);
    // The range check comes before the conversion: an int cannot hold 2^31 seconds, and a NaN
    // passes every comparison but this one.
    if (!ok || !(seconds >= 0 && seconds < kMaxSeconds))
        return std::nullopt;
    return static_cast<int>(std::floor(seconds));
}

} // namespace brivantor
