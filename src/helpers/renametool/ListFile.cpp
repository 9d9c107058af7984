/*
 * Reads a list file into a vector of paths. The whole file is read as bytes, a leading byte-order
 * mark is dropped, and any NUL byte rejects the file. The text is then split on "\n", and one
 * trailing "\r" is trimmed from each line. Trailing empty lines are dropped before the count is
 * compared, and each remaining line must be non-empty. Every failure goes through Fail, so paths()
 * is empty whenever Load returned false.
 */
#include "ListFile.h"

#include <fstream>
#include <sstream>

namespace brivantor {

namespace {

// Stripped only at the very start of the text; the same bytes later in the file stay part of a
// path.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

bool TListFile::Load(const std::filesystem::path& listPath, std::size_t count) {
    // Both are cleared first so that a second Load on the same object keeps nothing from the
    // earlier call.
    FPaths.clear();
    FErrorText.clear();
    std::string text;
    if (!ReadAll(listPath, text))
        return Fail("cannot read the list file " + listPath.string());
    if (text.starts_with(ByteOrderMark))
        text.erase(0, ByteOrderMark.size());
    if (text.find('\0') != std::string::npos)
        return Fail("the list file " + listPath.string() + " is not a text file");

    std::vector<std::string> lines = SplitLines(text);
    // Example: "a\nb\n" splits into "a", "b" and "" because the final newline yields an empty last
    // piece; popping it leaves 2 lines to match a count of 2.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.size() != count) {
        std::ostringstream message;
        message << "the list file " << listPath.string() << " holds " << lines.size()
                << " lines, expected " << count;
        return Fail(message.str());
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only an empty line between paths can reach this check, since trailing ones were popped;
        // the reported number is 1-based.
        if (lines[i].empty()) {
            std::ostringstream message;
            message << "line " << i + 1 << " of the list file " << listPath.string() << " is empty";
            return Fail(message.str());
        }
        FPaths.emplace_back(lines[i]);
    }
    return true;
}

// The stream's own read catches what the file buffer throws on a read error (a folder gives
// EISDIR on Linux) and reports it as a bad stream; reading through a buffer iterator would let
// the exception escape.
bool TListFile::ReadAll(const std::filesystem::path& listPath, std::string& text) {
    std::ifstream stream(listPath, std::ios::binary);
    if (!stream)
        return false;
    char buffer[16384];
    // The last partial block makes read fail while gcount is still above zero, so that tail is
    // appended; the next read yields 0 and ends the loop. End of file sets failbit, not badbit, so
    // a normal end returns true.
    while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(stream.gcount()));
    return !stream.bad();
}

std::vector<std::string> TListFile::SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The `<=` makes text ending in "\n" yield a final empty line and makes empty text yield one
    // empty line; Load pops both, so an empty file gives 0 paths.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Only one "\r" is removed, so "a\r\r\n" keeps "a\r"; a final "\r" with no "\n" after it
        // is removed too.
        if (line.ends_with('\r'))
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Returns false so that callers can write `return Fail(...)` as their failure exit.
bool TListFile::Fail(const std::string& text) {
    FPaths.clear();
    FErrorText = text;
    return false;
}

} // namespace brivantor
