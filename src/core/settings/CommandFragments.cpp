/*
 * Builds the encoder's thread-count option from three inputs: the logical processor count, the
 * number of encoder processes run at once and the number of sources. The three-argument overload
 * supplies this machine's processor count.
 */
#include "settings/CommandFragments.h"

#include "platform/SystemInfo.h"
#include "settings/ConversionLists.h"

#include <QtGlobal>

namespace brivantor {

namespace {

constexpr int kMaxThreadsPerFile = 8;

} // namespace

QString ThreadCMD(int encoderIndex, int cores, int processNumber, int files) {
    const bool mencoder = encoderIndex == enMEncoder;
    const QString start = mencoder ? QString() : QStringLiteral(" ");
    // processNumber is a list row, so row 0 means one process; negative rows also count as one.
    const int procs = qMax(1, processNumber + 1);
    if (files < 1)
        return start; // no source, nothing to spread
    int threads = 0;
    // With at least as many files as cores, the cores are shared among the parallel processes: 8
    // cores and row 1 (2 processes) give 4 threads.
    if (files >= cores) {
        if (procs >= cores)
            return start;
        threads = cores / procs;
    } else {
        // With fewer files than cores, each file gets its share, capped at kMaxThreadsPerFile. 16
        // cores and 1 file give 8 threads; 6 cores and 4 files give 1 thread, so no option is
        // added.
        threads = qMin(cores / files, kMaxThreadsPerFile);
    }
    if (threads <= 1)
        return start;
    return mencoder ? QStringLiteral(":threads=%1").arg(threads)
                    : QStringLiteral(" -threads %1 ").arg(threads);
}

QString ThreadCMD(int encoderIndex, int processNumber, int files) {
    return ThreadCMD(encoderIndex, TSystemInfo::logicalProcessorCount(), processNumber, files);
}

} // namespace brivantor
