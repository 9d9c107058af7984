#pragma once

#include <QString>

namespace brivantor {

// The one check for a value read from outside text (a tool's console output, a disc, a page)
// that goes onto an argument line unquoted. `TArgumentLine` splits at blanks and tabs and groups
// at double quotes, and a tool reads an argument that begins with "-" as an option; a value that
// passes stays exactly one argument and is never an option. Pure: no I/O.
class TOutsideValue {
public:
    // A code or language ("140", "hls-720p", "en"): not empty, no whitespace of any kind, no
    // control character, no double quote, and no leading "-".
    static bool IsSafeToken(const QString& value);
    // A number the tools count with (a stream, title or chapter id): ASCII digits only, at most
    // nine of them, so it always fits an int.
    static bool IsSafeId(const QString& value);
    // A file extension word ("mp4", "m4a"): ASCII letters and digits only, so it can end a file
    // name without leaving its folder or changing what the name means to a tool.
    static bool IsSafeExtension(const QString& value);
};

} // namespace brivantor
