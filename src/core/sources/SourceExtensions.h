#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

// The file kinds the converter takes as sources.
class TSourceExtensions {
public:
    // The 29 extensions, lower case with their dot.
    static const QStringList& list();
    // True when the path's extension, in lower case, is one of them.
    static bool matches(const QString& path);
    // The filter of the "Add File" dialog, in the form "Caption (*.a *.b);;...".
    static QString fileDialogFilter();
};

} // namespace brivantor
