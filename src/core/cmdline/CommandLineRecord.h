#pragma once

#include <QString>

namespace brivantor {

// The argument lines of one source: either the single-pass line or the two pass lines; the lines
// of the mode not chosen stay empty. The FFmpeg and MEncoder builders fill the same record.
struct TEncoderCommandLine {
    QString SinglePassCMD;
    QString FirstPassCMD;
    QString SeconPassCMD;
};

using TFFMpegCommandLine = TEncoderCommandLine;
using TMencoderCommandLine = TEncoderCommandLine;

} // namespace brivantor
