#pragma once

#include "run/EncodeJob.h"

#include <QString>

namespace brivantor {

class TAppCore;

// Where the tools find their programs and put their temporary files.
struct TToolContext {
    QString FFmpegPath;
    QString ConvertPath;
    // The program's temporary folder, with a trailing "/".
    QString TempFolder;
    // True when the plan is only printed: no folder or file is made and the private names show
    // their patterns.
    bool PrintOnly = false;

    static TToolContext of(const TAppCore& core, bool printOnly = false);

    // A job of a tool's run, for FFmpeg or ImageMagick by `type`, working on `source` for
    // `seconds` and writing `output`.
    TEncodeJob Job(TProcessType type, const QString& commandLine, const QString& information,
                   const QString& source, int seconds, const QString& output = QString()) const;
};

} // namespace brivantor
