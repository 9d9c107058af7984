#pragma once

#include <QString>
#include <cstdio>

namespace brivantor {

// Every line brivantor-cli prints goes through here: UTF-8 whatever the locale, flushed at once
// so that stdout and stderr keep their order when both go to one place.
class TCliOutput {
public:
    // A line on stdout.
    static void Line(const QString& text);
    // Text on stdout as it is, without a line end added.
    static void Text(const QString& text);
    // A command as `commands` prints it: the program in double quotes, a blank and its argument
    // line; a line that names its own program (no `program`) alone.
    static void Command(const QString& program, const QString& line);
    // A line on stderr.
    static void ErrorLine(const QString& text);
    static void Write(std::FILE* stream, const QString& text);
};

} // namespace brivantor
