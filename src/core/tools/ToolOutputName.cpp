/*
 * Puts the typed file name, with the new extension, in the output folder, then numbers it until no
 * existing file has that path.
 */
#include "tools/ToolOutputName.h"

#include "cmdline/CommandLineText.h"

#include <QDir>
#include <QFileInfo>

namespace brivantor {

QString TToolOutputName::CreateFileName(const QString& fileName, const QString& extension,
                                        const QString& outputFolder) {
    using Text = TCommandLineText;
    const QString name = Text::FileName(Text::ChangeFileExt(fileName, extension));
    QDir().mkpath(outputFolder);
    const QString first = Text::Join(outputFolder, name);
    QString path = first;
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = Text::ChangeFileExt(first, QLatin1Char('_') + QString::number(n) + extension);
    return path;
}

} // namespace brivantor
