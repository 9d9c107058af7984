#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace brivantor {

// Turns one argument text into argv the way the tools' lines are written: blanks separate
// arguments, double quotes group and are removed ("a b"c is the one argument `a bc`). Blanks are
// spaces and tabs; runs of them make no empty arguments, but `""` is one empty argument. There is
// no escape character: a backslash is an ordinary character.
class TArgumentLine {
public:
    // The arguments of the line; nullopt when a quote is left open.
    static std::optional<QStringList> split(const QString& line);
    // The program and its arguments for a command whose program path is empty: the first token
    // (normally quoted) is the program. nullopt when a quote is left open or no program is named.
    static std::optional<QStringList> splitCommand(const QString& command);
    // True when `path` can stand in double quotes on an argument line and come back unchanged
    // from `split`: it holds no double quote and no line break.
    static bool canCarryPath(const QString& path);
    // The path in double quotes, as every builder writes paths.
    static QString quoted(const QString& path) {
        return QLatin1Char('"') + path + QLatin1Char('"');
    }
};

} // namespace brivantor
