/*
 * File checks and moves on std::filesystem paths: CheckContent accepts only an existing, non-empty
 * regular file, ReplaceBy renames a source over a target, and RemoveLeftover deletes a stray path
 * that is not a folder.
 */
#include "FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace brivantor {

namespace fs = std::filesystem;

bool TFileReplace::CheckContent(const fs::path& path, std::string& errorText) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
        errorText = "the file " + path.string() + " does not exist";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        errorText = path.string() + " is not a file";
        return false;
    }
    const auto size = fs::file_size(path, error);
    if (error) {
        errorText = "cannot read " + path.string() + ": " + error.message();
        return false;
    }
    if (size == 0) {
        errorText = "the file " + path.string() + " is empty";
        return false;
    }
    return true;
}

bool TFileReplace::SameFile(const fs::path& first, const fs::path& second) {
    std::error_code error;
    // A missing path or any error makes the two count as different files.
    return fs::equivalent(first, second, error) && !error;
}

bool TFileReplace::ReplaceBy(const fs::path& target, const fs::path& source,
                             std::string& errorText) {
    // Renaming a file onto itself is skipped and counts as done.
    if (SameFile(target, source))
        return true;
    // On POSIX, rename replaces an existing target in one step, but fails across file systems.
    if (std::rename(source.c_str(), target.c_str()) != 0) {
        errorText = "cannot rename " + source.string() + " to " + target.string() + ": " +
                    std::strerror(errno);
        return false;
    }
    return true;
}

bool TFileReplace::RemoveLeftover(const fs::path& path, std::string& errorText) {
    std::error_code error;
    // symlink_status makes a link be removed itself rather than what it points to; a path that is
    // not there needs no removal.
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status))
        return true;
    if (fs::is_directory(status)) {
        errorText = "cannot remove " + path.string() + ": it is a folder";
        return false;
    }
    if (!fs::remove(path, error)) {
        errorText = "cannot remove " + path.string() + ": " + error.message();
        return false;
    }
    return true;
}

} // namespace brivantor
