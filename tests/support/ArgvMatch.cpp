/*
 * Test helpers that split a command line with the program's own splitter, then look for a run of
 * arguments, the argument after an option, or a count. Each helper splits the line again through
 * argv, so an open quote fails the test there and the helper then sees no arguments.
 */
#include "ArgvMatch.h"

#include "platform/ArgumentLine.h"

#include <algorithm>
#include <optional>

namespace brivantor::test {

namespace {

// Brackets each argument, so "[a b] [c]" shows which blanks belong inside an argument; an empty
// list gives an empty string.
std::string shown(const TArgv& arguments) {
    std::string text;
    for (const std::string& argument : arguments)
        text += (text.empty() ? "[" : " [") + argument + ']';
    return text;
}

} // namespace

TArgv operator+(TArgv head, const TArgv& tail) {
    head.insert(head.end(), tail.cbegin(), tail.cend());
    return head;
}

TArgv argv(const QString& line) {
    const std::optional<QStringList> split = TArgumentLine::split(line);
    if (!split) {
        ADD_FAILURE() << "a quote is left open: " << line.toStdString();
        return {};
    }
    TArgv arguments;
    for (const QString& argument : *split)
        arguments.push_back(argument.toStdString());
    return arguments;
}

::testing::AssertionResult hasArgs(const QString& line, const TArgv& run) {
    const TArgv arguments = argv(line);
    // An empty run matches at the first argument, so it succeeds whenever the line has at least
    // one argument.
    const bool found = std::search(arguments.cbegin(), arguments.cend(), run.cbegin(),
                                   run.cend()) != arguments.cend();
    return (found ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
           << shown(run) << (found ? " stands in " : " does not stand in ") << shown(arguments);
}

TArgv argsFrom(const QString& line, const std::string& first) {
    const TArgv arguments = argv(line);
    return TArgv(std::find(arguments.cbegin(), arguments.cend(), first), arguments.cend());
}

std::string argAfter(const QString& line, const std::string& option) {
    const TArgv arguments = argv(line);
    const auto at = std::find(arguments.cbegin(), arguments.cend(), option);
    // For "-o out -v" and option "-v" nothing follows, so the result is empty, the same as for an
    // absent option.
    return at == arguments.cend() || at + 1 == arguments.cend() ? std::string() : *(at + 1);
}

int argCount(const QString& line, const std::string& argument) {
    const TArgv arguments = argv(line);
    return static_cast<int>(std::count(arguments.cbegin(), arguments.cend(), argument));
}

} // namespace brivantor::test
