/*
 * Tests TArgumentLine. split turns a line into arguments, or nullopt when a quote is left open.
 * splitCommand also demands a non-empty program as the first word. A path that canCarryPath
 * accepts, once written with quoted(), must split back to exactly the same text. toStd turns each
 * result into std types so that gtest can compare it and print a mismatch.
 */
#include "platform/ArgumentLine.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace brivantor;

namespace {

using TArguments = std::optional<std::vector<std::string>>;

// Keeps nullopt distinct from an empty list, so a refused line never equals a line with no
// arguments.
TArguments toStd(const std::optional<QStringList>& arguments) {
    if (!arguments)
        return std::nullopt;
    std::vector<std::string> result;
    for (const QString& argument : *arguments)
        result.push_back(argument.toStdString());
    return result;
}

struct TSplitCase {
    const char* line;
    TArguments expected;
};

TEST(ArgumentLineTest, SplitsLikeTheToolLines) {
    // The cases fix these rules: blanks and tabs separate arguments, and double quotes group text
    // and vanish, joining it to neighbours ("\"a b\"c" gives "a bc"). A quote pair alone gives an
    // empty argument, and backslashes and shell characters are kept literally. An odd number of
    // quotes gives nullopt; three quotes leave the last one open.
    const std::vector<TSplitCase> cases{
        TSplitCase{"", std::vector<std::string>{}},
        TSplitCase{" \t  ", std::vector<std::string>{}},
        TSplitCase{" -i \"/a b/c.mkv\" -y", std::vector<std::string>{"-i", "/a b/c.mkv", "-y"}},
        TSplitCase{"a  \t b ", std::vector<std::string>{"a", "b"}},
        TSplitCase{"\"a b\"c", std::vector<std::string>{"a bc"}},
        TSplitCase{"x\"\"y", std::vector<std::string>{"xy"}},
        TSplitCase{"\"\"", std::vector<std::string>{""}},
        TSplitCase{"a \"\" b", std::vector<std::string>{"a", "", "b"}},
        TSplitCase{"-vf \"scale=320:-2,fps=10\"  -an",
                   std::vector<std::string>{"-vf", "scale=320:-2,fps=10", "-an"}},
        TSplitCase{"\"tab\tinside\"", std::vector<std::string>{"tab\tinside"}},
        TSplitCase{"\"$HOME `ls` 'q' ;|&\"", std::vector<std::string>{"$HOME `ls` 'q' ;|&"}},
        TSplitCase{"no\\escape\\\" here\"", std::vector<std::string>{"no\\escape\\ here"}},
        TSplitCase{"\xc3\xbc \"\xc3\xb6 \xc3\xa4\"",
                   std::vector<std::string>{"\xc3\xbc", "\xc3\xb6 \xc3\xa4"}},
        TSplitCase{"\"open", std::nullopt},
        TSplitCase{"a \"b c", std::nullopt},
        TSplitCase{"\"\"\"", std::nullopt}};
    for (const TSplitCase& c : cases)
        EXPECT_EQ(toStd(TArgumentLine::split(QString::fromUtf8(c.line))), c.expected)
            << "line: [" << c.line << "]";
}

TEST(ArgumentLineTest, SplitCommandTakesTheQuotedProgramFirst) {
    // A quoted program path holding blanks comes back as one word, without its quotes.
    EXPECT_EQ(toStd(TArgumentLine::splitCommand(" \"/opt/my tools/ff\" -i \"in put.avi\"")),
              (std::vector<std::string>{"/opt/my tools/ff", "-i", "in put.avi"}));
    EXPECT_EQ(toStd(TArgumentLine::splitCommand("sh -c x")),
              (std::vector<std::string>{"sh", "-c", "x"}));
    // An empty quoted program and an unclosed quote are both refused, as is a line with no words
    // at all.
    for (const char* noProgram : {"", "   ", "\"\" -i x", "\"/opt/ff -i x"})
        EXPECT_EQ(TArgumentLine::splitCommand(QString::fromUtf8(noProgram)), std::nullopt)
            << noProgram;
}

TEST(ArgumentLineTest, CarriablePathsComeBackUnchangedFromTheirQuotedForm) {
    // The empty path is included: quoted() of it must split back to a single empty argument, as
    // "\"\"" does above.
    for (const char* path : {"", "/plain/file.mkv", "/with blanks/and\ttab/x.mp4",
                             "/odd/$HOME `id` 'q' ;&|\\.avi", "/\xc3\xbcnicode/\xe2\x82\xac.mkv"}) {
        const QString text = QString::fromUtf8(path);
        ASSERT_TRUE(TArgumentLine::canCarryPath(text)) << path;
        EXPECT_EQ(TArgumentLine::split(QStringLiteral(" -i ") + TArgumentLine::quoted(text)),
                  (QStringList{QStringLiteral("-i"), text}))
            << path;
    }
    // A double quote, a newline or a carriage return in a path makes canCarryPath refuse it.
    for (const char* path : {"/a\"b.mkv", "/a\nb.mkv", "/a\rb.mkv"})
        EXPECT_FALSE(TArgumentLine::canCarryPath(QString::fromUtf8(path))) << path;
}

} // namespace
