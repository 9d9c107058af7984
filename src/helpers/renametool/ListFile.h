#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace brivantor {

// The list file a renaming step is given: UTF-8 text, with or without a byte-order mark, one path
// a line, lines ending in "\n" or "\r\n". Paths are taken exactly as written (blanks included).
class TListFile {
public:
    // Reads exactly `count` paths. Empty lines after the last path are ignored; an empty line
    // before it, a different number of paths or a NUL character make the list malformed.
    // False, with `errorText()` set, when the file cannot be read (a folder among others) or is
    // malformed.
    bool Load(const std::filesystem::path& listPath, std::size_t count);

    const std::vector<std::filesystem::path>& paths() const { return FPaths; }
    const std::string& errorText() const { return FErrorText; }

private:
    static bool ReadAll(const std::filesystem::path& listPath, std::string& text);
    static std::vector<std::string> SplitLines(const std::string& text);
    bool Fail(const std::string& text);

    std::vector<std::filesystem::path> FPaths;
    std::string FErrorText;
};

} // namespace brivantor
