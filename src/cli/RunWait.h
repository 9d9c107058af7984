#pragma once

#include "ConvertProgress.h"
#include "InterruptWatcher.h"
#include "run/BatchMonitor.h"

#include <QEventLoop>

namespace brivantor {

// How long a stopped run's tools get to end before the command returns.
constexpr int RunStopWaitMs = 30000;

// Runs a started batch to its end. Ctrl+C stops it as "Stop" does, without the question, and
// waits for every tool to be gone (its unfinished output deleted when the setting says so).
// `run` is the converter's monitor itself or a run that drives one (downloads, DVD jobs).
template <typename Run>
bool WaitForRun(Run& run, TBatchMonitor& monitor, TConvertProgress& progress) {
    QEventLoop loop;
    TInterruptWatcher interrupts;
    bool stopped = false;
    QObject::connect(&interrupts, &TInterruptWatcher::interrupted, &loop, [&] {
        if (stopped)
            return;
        stopped = true;
        progress.WriteLine(QStringLiteral("Stopping..."));
        run.StopRun();
    });
    QObject::connect(&run, &Run::runEnded, &loop, &QEventLoop::quit);
    if (run.running())
        loop.exec();
    monitor.WaitForEncoders(RunStopWaitMs);
    return !stopped && monitor.lastReport().Completed;
}

} // namespace brivantor
