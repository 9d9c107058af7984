#pragma once

#include <QString>

namespace brivantor {

struct ConversionSettings;
struct ProgramSettings;

// The choices a conversion run reads while it runs and when it ends, taken when it starts.
struct TRunSettings {
    bool DeleteUnfinished = true; // "Delete unfinished files"
    bool CopyDate = false;        // "Copy date info from source"
    bool PlaySound = true;        // "Play a sound after encoding"
    QString OutputFolder;
    bool UseSourceFolder = false; // "Same as source"

    static TRunSettings From(const ProgramSettings& program, const ConversionSettings& conversion);
};

// The rows of the "Post-encode action:" list.
enum TPostEncodeAction {
    peNothing = 0,
    peClose = 1,
    peOpenOutputFolder = 2,
    peShutdown = 3,
    peLogOff = 4,
    peRestart = 5
};

} // namespace brivantor
