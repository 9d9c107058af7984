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
    // A line on stderr.
    static void ErrorLine(const QString& text);
    static void Write(std::FILE* stream, const QString& text);
};

} // namespace brivantor
