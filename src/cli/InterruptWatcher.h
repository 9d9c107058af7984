#pragma once

#include <QObject>

class QSocketNotifier;

namespace brivantor {

// Turns Ctrl+C (SIGINT) and SIGTERM into a signal on the event loop. While a watcher lives the
// program is not ended by them; the previous handlers come back when it is destroyed.
class TInterruptWatcher : public QObject {
    Q_OBJECT
public:
    explicit TInterruptWatcher(QObject* parent = nullptr);
    ~TInterruptWatcher() override;

    int count() const { return FCount; }

Q_SIGNALS:
    void interrupted(int count);

private:
    void Drain();

    QSocketNotifier* FNotifier = nullptr;
    int FCount = 0;
};

} // namespace brivantor
