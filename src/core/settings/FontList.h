#pragma once

#include "settings/FontInfoPair.h"

#include <QStringList>

namespace brivantor {

// The TrueType fonts (files ending in ".ttf") known to fontconfig, each with its descriptive
// name (the full name, or the family when the file has none), sorted by file path so that the
// stored font row means the same font from one run to the next.
class TFontList {
public:
    // The fonts of the system's font configuration.
    static TFontInfoList LoadFontList();
    // The fonts of the given folders only (tests, portable set-ups).
    static TFontInfoList LoadFontList(const QStringList& folders);
    // The row a fresh install selects: the listed font that fontconfig ranks first for a regular
    // sans-serif face ("sans-serif:style=Regular"); the first row when it ranks none of them,
    // -1 for an empty list.
    static int PreferredRow(const TFontInfoList& fonts);
};

} // namespace brivantor
