#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Argument lines compared as the tool gets them: split by the runner's own splitter, so a check
// sees the arguments and their order, not the blanks between them. Standard strings, so gtest
// prints a failing list argument by argument.
namespace brivantor::test {

using TArgv = std::vector<std::string>;

// `head` followed by `tail`.
TArgv operator+(TArgv head, const TArgv& tail);

// The arguments of `line`; fails the test and gives none when a quote is left open.
TArgv argv(const QString& line);
// Success when `run` stands in the arguments of `line` as consecutive arguments.
::testing::AssertionResult hasArgs(const QString& line, const TArgv& run);
// The arguments of `line` from the first that equals `first` to the end; none when it is absent.
TArgv argsFrom(const QString& line, const std::string& first);
// The argument after the first `option`; empty when there is none.
std::string argAfter(const QString& line, const std::string& option);
// How many arguments of `line` equal `argument`.
int argCount(const QString& line, const std::string& argument);

} // namespace brivantor::test
