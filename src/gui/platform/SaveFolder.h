#pragma once

#include <QString>

namespace brivantor {

// Where the program's save dialogs open: the folder the user last saved into, and before the
// first save the user's documents folder — never the folder the program happened to start in.
class TSaveFolder {
public:
    // `fileName` in that folder.
    static QString proposed(const QString& fileName);
    // A save to `path` went through: the next dialog opens in its folder.
    static void remember(const QString& path);
    // Forgets the last folder (each test starts like a new program).
    static void reset();
};

} // namespace brivantor
