#pragma once

#include <QString>

namespace brivantor {

// The thread-count fragment that spreads the logical processors over the encoder processes that
// run at once: ":threads=n" for MEncoder (`encoderIndex` 0), " -threads n " for FFmpeg (any other
// index), or the plain start value ("" or " ") when no more than one thread is due.
// `processNumber` is the row of the process-count list, `files` the number of sources.
QString ThreadCMD(int encoderIndex, int cores, int processNumber, int files);
// The same with this machine's logical processor count.
QString ThreadCMD(int encoderIndex, int processNumber, int files);

} // namespace brivantor
