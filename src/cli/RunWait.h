#pragma once

#include "ConvertProgress.h"
#include "platform/InterruptWatcher.h"
#include "run/BatchMonitor.h"

#include <QEventLoop>

namespace brivantor {

// How long a stopped run's tools get to end before the command returns.
constexpr int RunStopWaitMs = 30000;

// Runs a started batch to its end. Ctrl+C, SIGTERM or SIGHUP stops it as "Stop" does, without
// the question, and waits for every tool to be gone (its unfinished output deleted when the
// setting says so). `run` is the converter's monitor itself or a run that drives one (downloads,
// DVD jobs). `stopAtOnce`: a signal already came while the run was being started (a watcher of
// the caller heard it), so the run is stopped as soon as it is waited for.
template <typename Run>
bool WaitForRun(Run& run, TBatchMonitor& monitor, TConvertProgress& progress,
                bool stopAtOnce = false) {
    QEventLoop loop;
    TInterruptWatcher interrupts;
    bool stopped = false;
    const auto stop = [&] {
        if (stopped)
            return;
        stopped = true;
        progress.WriteLine(QStringLiteral("Stopping..."));
        run.StopRun();
    };
    QObject::connect(&interrupts, &TInterruptWatcher::interrupted, &loop, stop);
    QObject::connect(&run, &Run::runEnded, &loop, &QEventLoop::quit);
    if (stopAtOnce)
        stop();
    if (run.running())
        loop.exec();
    monitor.WaitForEncoders(RunStopWaitMs);
    return !stopped && monitor.lastReport().Completed;
}

} // namespace brivantor
