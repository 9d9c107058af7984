#pragma once

#include <QString>

namespace brivantor {

// A folder that only the current user can enter, for the program's files under the shared
// temporary folder, where anyone may create a name first (a link to elsewhere, or a folder of
// their own) to catch what the program writes there.
class TPrivateFolder {
public:
    // Makes `folder` with mode 0700, or takes it when it is already there as a real folder (not
    // a link) owned by this user, narrowing its mode to 0700. False when it cannot be had.
    static bool Ensure(const QString& folder);
    // `folder` (ending with "/") when `Ensure` takes it, otherwise the same name with "-" and
    // the user id appended, when that can be had; when another user holds both, a new folder of
    // an unpredictable name beside them (made by mkdtemp). Empty when none can be had.
    static QString EnsureOwn(const QString& folder);
    // Called right before a file is written into `folder`: true when it is still a real folder
    // of this user's that no one else may enter. A folder that vanished (a cleaner of the
    // temporary folder) is made again, empty, with mode 0700; one of ours that others may only
    // read is narrowed to 0700. A link, another user's folder or one that others may write into
    // is refused and left as it is, as its files may have been placed there by someone else.
    static bool Verify(const QString& folder);

    // A file name that carries this process's id: `kind` + "-" + pid + "-" + a random part +
    // `suffix`. `RemoveOrphans` tells by the id whether its writer is still alive.
    static QString ProcessFileName(const QString& kind, const QString& suffix);
    // Deletes the files of `folder` named by `ProcessFileName` whose process has ended, when
    // they are this user's regular files; returns how many went. A program killed outright
    // cannot remove its files (a credentials file above all), so the next start does.
    static int RemoveOrphans(const QString& folder);
};

} // namespace brivantor
