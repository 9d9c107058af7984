#pragma once

#include <QString>

namespace brivantor {

// Where the watermark, image-and-audio and dub tools write: the typed name with the format's
// extension, in the output folder, made unique with "_1", "_2", ... so no file is overwritten.
class TToolOutputName {
public:
    // The output folder is created when missing; its path is used whether or not that worked.
    static QString CreateFileName(const QString& fileName, const QString& extension,
                                  const QString& outputFolder);
};

} // namespace brivantor
