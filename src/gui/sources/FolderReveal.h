#pragma once

#include <QString>

namespace brivantor {

// Shows a file in the desktop's file manager with the file highlighted, through the file
// manager's D-Bus interface; where no file manager answers, the folder is opened instead.
class TFolderReveal {
public:
    // Returns at once; the fallback runs when the file manager's answer is an error.
    static void ShowInFileManager(const QString& filePath);
    // Opens the folder of the file with its default handler.
    static bool OpenFolder(const QString& filePath);
};

} // namespace brivantor
