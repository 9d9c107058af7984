#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

struct TEncodeJob;

// What an MP4 mux leaves when it is killed or crashes. The muxer writes its output under a
// hidden name beside it (".NAME.XXXXXX" beside NAME) and renames it only once complete, so a
// stopped or failed mux leaves that file behind; nothing else reads it.
class TMuxLeftovers {
public:
    // The output a mux command line names after "-new"; empty when it names none.
    static QString MuxOutput(const TEncodeJob& job);
    // The hidden files beside the job's mux output.
    static QStringList Find(const TEncodeJob& job);
    // Removes them, each removal or failure written to the main log.
    static void Remove(const TEncodeJob& job);
};

} // namespace brivantor
