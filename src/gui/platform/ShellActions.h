#pragma once

#include <QString>

namespace brivantor {

// Hands files, folders and web addresses to the desktop.
class TShellActions {
public:
    // Opens a document, folder or web address with its default handler under the busy cursor.
    static bool OpenLink(const QString& target);
};

} // namespace brivantor
