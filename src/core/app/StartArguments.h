#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

// The program's own command line: a ".txt" list of sources, then "runasap".
struct TStartArguments {
    QString listFile; // empty unless the first argument names an existing ".txt" file
    bool runAsap = false;
    QString ignoredFirstArgument; // a first argument that is not an existing list file

    // True when the first argument names a ".txt" list file that is not there.
    bool namesMissingListFile() const;

    // `arguments` without the program name.
    static TStartArguments parse(const QStringList& arguments);
};

} // namespace brivantor
