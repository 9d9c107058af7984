#pragma once

#include <QString>

namespace brivantor {

struct ConversionSettings;
struct ProgramSettings;

// Where the converter puts its outputs.
struct TOutputPlace {
    QString OutputFolder;
    bool UseSourceFolder = false;
    bool NoFolderStructure = false;

    static TOutputPlace of(const ConversionSettings& settings, const ProgramSettings& program);
};

// The output name of a source: its file name with `extension`, in the source's folder or in the
// output folder (inside a subfolder named after the source's folder unless that is switched off;
// the subfolder is created when it can be made as one new folder level, otherwise the output
// folder itself is used), made unique with "_1", "_2", ... before the extension.
QString CreateOutputFileName(const QString& sourcePath, const QString& extension,
                             const TOutputPlace& place);

} // namespace brivantor
