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
    // the user id appended, when that can be had; empty when neither can.
    static QString EnsureOwn(const QString& folder);
};

} // namespace brivantor
