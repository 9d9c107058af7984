#pragma once

#include <QString>

namespace brivantor {

struct ConversionSettings;

// The deinterlace fragment. With `preview` set or the MEncoder encoder it is the MEncoder filter
// text of the chosen method (empty with no method selected); otherwise " -deinterlace ". Whether
// deinterlacing is on at all is the caller's business.
QString CreateDeintCMD(bool preview, const ConversionSettings& settings);

// The thread-count fragment that spreads the logical processors over the encoder processes that
// run at once: ":threads=n" for MEncoder (`encoderIndex` 0), " -threads n " for FFmpeg (any other
// index), or the plain start value ("" or " ") when no more than one thread is due.
// `processNumber` is the row of the process-count list, `files` the number of sources.
QString ThreadCMD(int encoderIndex, int cores, int processNumber, int files);
// The same with this machine's logical processor count.
QString ThreadCMD(int encoderIndex, int processNumber, int files);

} // namespace brivantor
