#pragma once

#include <filesystem>
#include <string>

namespace brivantor {

// The file steps of the renaming tools. A replace is one rename(2) over the target, so the target
// always names either its old file or the new one, never nothing.
class TFileReplace {
public:
    // True when `path` names a regular file with content. An empty file is refused: putting it
    // in place of a finished file would throw that file away for nothing.
    static bool CheckContent(const std::filesystem::path& path, std::string& errorText);
    // True when both paths name the same existing file.
    static bool SameFile(const std::filesystem::path& first, const std::filesystem::path& second);
    // Moves `source` over `target`; afterwards `target` holds what `source` held and `source` is
    // gone. Nothing to do when both name the same file. On failure nothing has changed.
    static bool ReplaceBy(const std::filesystem::path& target, const std::filesystem::path& source,
                          std::string& errorText);
    // Deletes a file that is no longer wanted; a file that is already gone is fine.
    static bool RemoveLeftover(const std::filesystem::path& path, std::string& errorText);
};

} // namespace brivantor
