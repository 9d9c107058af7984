#include "cmdline/OutputFileName.h"

#include "cmdline/CommandLineText.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"

#include <QDir>
#include <QFileInfo>

namespace brivantor {

namespace {

using Text = TCommandLineText;

// The last component of the source's folder ("/v/2016/clip.avi" gives "2016"); empty when the
// source does not exist or the structure is not wanted.
QString outputSubFolder(const QString& sourcePath, bool noFolderStructure) {
    if (noFolderStructure || !QFileInfo::exists(sourcePath))
        return {};
    return Text::FileName(Text::FolderOf(sourcePath));
}

QString targetFolder(const QString& sourcePath, const TOutputPlace& place) {
    if (place.UseSourceFolder)
        return Text::FolderOf(sourcePath);
    const QString subFolder = outputSubFolder(sourcePath, place.NoFolderStructure);
    if (subFolder.isEmpty())
        return place.OutputFolder;
    const QString folder = Text::Join(place.OutputFolder, subFolder);
    // One new level only: a missing output folder is not created here.
    if (QFileInfo(folder).isDir() || QDir().mkdir(folder))
        return folder;
    return place.OutputFolder;
}

} // namespace

TOutputPlace TOutputPlace::of(const ConversionSettings& settings, const ProgramSettings& program) {
    return {settings.OutputFolder, settings.UseSourceFolder, program.NoFolderStructure};
}

QString CreateOutputFileName(const QString& sourcePath, const QString& extension,
                             const TOutputPlace& place) {
    const QString folder = targetFolder(sourcePath, place);
    const QString baseName = Text::ChangeFileExt(Text::FileName(sourcePath), QString());
    QString candidate = Text::Join(folder, baseName + extension);
    for (int index = 1; QFileInfo::exists(candidate); ++index)
        candidate =
            Text::Join(folder, baseName + QLatin1Char('_') + QString::number(index) + extension);
    return candidate;
}

} // namespace brivantor
