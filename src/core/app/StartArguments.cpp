/*
 * Reads the program's two positional arguments: a list file in first place and a "runasap" flag in
 * second. It keeps any other first argument so that a missing list file can be reported.
 */
#include "app/StartArguments.h"

#include <QFileInfo>

namespace brivantor {

TStartArguments TStartArguments::parse(const QStringList& arguments) {
    TStartArguments result;
    if (!arguments.isEmpty()) {
        const QFileInfo first(arguments.at(0));
        if (first.isFile() &&
            first.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
            result.listFile = first.absoluteFilePath();
        else
            result.ignoredFirstArgument = arguments.at(0);
    }
    // The flag counts only in second place, so "runasap" given alone is taken as the first
    // argument and ignored.
    if (arguments.size() >= 2)
        result.runAsap =
            arguments.at(1).compare(QLatin1String("runasap"), Qt::CaseInsensitive) == 0;
    return result;
}

bool TStartArguments::namesMissingListFile() const {
    return ignoredFirstArgument.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) &&
           !QFileInfo(ignoredFirstArgument).isFile();
}

} // namespace brivantor
