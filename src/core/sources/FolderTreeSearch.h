#pragma once

#include <QString>
#include <functional>

namespace brivantor {

// Walks a folder and all its subfolders for source files, depth first: a folder's files (by
// name) before its subfolders (by name). A folder that cannot be read is reported and passed
// over; a folder reached a second time through a link is not searched again.
class TFolderTreeSearch {
public:
    struct THandlers {
        // Called before each entry is looked at; false ends the search.
        std::function<bool()> keepGoing;
        // Called for each matching file, at once, on being found.
        std::function<void(const QString& path)> found;
        // Called for each folder that cannot be listed.
        std::function<void(const QString& folder)> unreadable;
    };

    explicit TFolderTreeSearch(THandlers handlers) : FHandlers(std::move(handlers)) {}

    // False when `keepGoing` ended the search early.
    bool Run(const QString& root);

private:
    THandlers FHandlers;
};

} // namespace brivantor
