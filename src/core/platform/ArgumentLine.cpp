#include "ArgumentLine.h"

namespace brivantor {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

std::optional<QStringList> TArgumentLine::split(const QString& line) {
    QStringList arguments;
    QString current;
    // An argument exists as soon as anything but a blank is seen, so `""` yields one empty
    // argument while runs of blanks yield none.
    bool inArgument = false;
    bool inQuotes = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            inArgument = true;
        } else if (isBlank(c) && !inQuotes) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (inArgument)
        arguments << current;
    return arguments;
}

std::optional<QStringList> TArgumentLine::splitCommand(const QString& command) {
    std::optional<QStringList> parts = split(command);
    if (!parts || parts->isEmpty() || parts->first().isEmpty())
        return std::nullopt;
    return parts;
}

bool TArgumentLine::canCarryPath(const QString& path) {
    return !path.contains(QLatin1Char('"')) && !path.contains(QLatin1Char('\n')) &&
           !path.contains(QLatin1Char('\r'));
}

} // namespace brivantor
