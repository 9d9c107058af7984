// Argument lines: a line splits exactly when its double quotes balance, and the split arguments,
// written back the way the builders write arguments, split into the same list again.
#include "FuzzSupport.h"
#include "platform/ArgumentLine.h"

using namespace brivantor;
using brivantor::fuzz::describe;
using brivantor::fuzz::require;

namespace {

bool needsQuotes(const QString& argument) {
    return argument.isEmpty() || argument.contains(QLatin1Char(' ')) ||
           argument.contains(QLatin1Char('\t'));
}

// Every argument in quotes, each after a blank, as the builders write paths.
QString quotedLine(const QStringList& arguments) {
    QString line;
    for (const QString& argument : arguments)
        line += QLatin1Char(' ') + TArgumentLine::quoted(argument);
    return line;
}

// Quotes only where blanks or an empty argument need them, separated by runs of blanks and tabs.
QString sparseLine(const QStringList& arguments) {
    QString line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        line += i % 2 ? QStringLiteral("  ") : QStringLiteral("\t ");
        line += needsQuotes(arguments[i]) ? TArgumentLine::quoted(arguments[i]) : arguments[i];
    }
    return line + QLatin1Char(' ');
}

void checkRequoting(const QString& line, const QStringList& arguments) {
    for (const QString& argument : arguments)
        require(!argument.contains(QLatin1Char('"')), "no argument keeps a double quote", line);
    for (const QString& again : {quotedLine(arguments), sparseLine(arguments)}) {
        const std::optional<QStringList> split = TArgumentLine::split(again);
        require(split && *split == arguments, "re-quoted arguments split into the same list", [&] {
            return line + QLatin1Char('\n') + again + QLatin1Char('\n') + describe(arguments);
        });
    }
}

void checkCommand(const QString& line, const std::optional<QStringList>& arguments) {
    const std::optional<QStringList> command = TArgumentLine::splitCommand(line);
    const bool namesProgram = arguments && !arguments->isEmpty() && !arguments->first().isEmpty();
    require(command.has_value() == namesProgram,
            "a command splits when its line splits and names a program", line);
    if (command)
        require(*command == *arguments, "a command splits like an argument line", line);
}

// A path the builders may put on a line comes back whole from between two other arguments.
void checkPath(const QString& path) {
    if (!TArgumentLine::canCarryPath(path))
        return;
    const QString line =
        QStringLiteral(" -i ") + TArgumentLine::quoted(path) + QStringLiteral(" \"out put.mp4\"");
    const std::optional<QStringList> split = TArgumentLine::split(line);
    const QStringList expected{QStringLiteral("-i"), path, QStringLiteral("out put.mp4")};
    require(split && *split == expected, "a carried path comes back unchanged", line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString line = QString::fromUtf8(fuzz::bytesOf(data, size));
    const std::optional<QStringList> arguments = TArgumentLine::split(line);
    const bool balanced = line.count(QLatin1Char('"')) % 2 == 0;
    require(arguments.has_value() == balanced, "a line splits exactly when its quotes balance",
            line);
    if (arguments)
        checkRequoting(line, *arguments);
    checkCommand(line, arguments);
    checkPath(line);
    return 0;
}
