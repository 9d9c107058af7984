#pragma once

#include <QObject>

namespace brivantor {

// Turns Ctrl+C (SIGINT), SIGTERM and SIGHUP into a signal on the event loop, so whatever is
// running can be stopped and its files (the credentials file above all) removed before the
// program ends. While at least one watcher lives the program is not ended by them; the previous
// handlers come back when the last one is destroyed. Watchers nest: every live watcher hears
// every signal, including one that came while no event loop ran.
class TInterruptWatcher : public QObject {
    Q_OBJECT
public:
    explicit TInterruptWatcher(QObject* parent = nullptr);
    ~TInterruptWatcher() override;

    // How many signals this watcher heard, and the last one (0 before any).
    int count() const { return FCount; }
    int lastSignal() const { return FLastSignal; }

Q_SIGNALS:
    void interrupted(int count);

private:
    friend class TInterruptPipe;
    void Heard(int signalNumber);

    int FCount = 0;
    int FLastSignal = 0;
};

} // namespace brivantor
