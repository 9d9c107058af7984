#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

class TBranding;

// "commands [--profile NAME] [--yes|--no] [--script FILE] FILE|LIST.txt ...": adds the sources,
// applies the settings of `Settings.ini` (and the profile), runs the checks, corrections and job
// building of "Encode", and prints every job in runner order, one a line: the program path in
// double quotes, a blank and the argument line as built (a job without a program path prints its
// line alone). Nothing is encoded. Questions are answered by --yes or --no; without either the
// first question ends the command with exit code 2. Exit code 1 when the start stopped or
// building failed.
int runCommandsCommand(const QStringList& arguments, const QString& programFolder,
                       const TBranding& branding);

} // namespace brivantor
