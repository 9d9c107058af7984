#pragma once

#include "run/RunHost.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdio>

namespace brivantor {

class TBatchMonitor;
class TProgressList;

// The command line's view of a conversion run. On a terminal it redraws a block twice a second:
// one line per running job with its state and percentage, then the batch's jobs ended out of
// jobs in total, the elapsed time and an estimate of the time left. Elsewhere it writes plain
// lines: a job started, a job ended, the batch's progress. Main-log lines are written as they
// come, above the block.
class TConvertProgress : public QObject, public TRunHost {
    Q_OBJECT
public:
    static constexpr int RedrawInterval = 500;

    TConvertProgress(TBatchMonitor& monitor, std::FILE* out, bool terminal,
                     QObject* parent = nullptr);
    ~TConvertProgress() override;

    // Seconds left for the whole batch, from the share done so far and the time it took;
    // -1 while nothing can be told.
    static int SecondsLeft(double doneShare, qint64 elapsedMs);
    // The share of the batch done: ended jobs plus the running jobs' percentages.
    double DoneShare() const;

    // Writes a line above the block.
    void WriteLine(const QString& line);

    void ShowConvertingView() override;
    void ShowNormalView() override;
    void ShowProgress(int position, int maximum) override;
    void ShowTrayNotice(TNoticeKind kind, const QString& title, const QString& text) override;
    // The notices are printed.
    bool ShowsNotices() const override { return true; }

private:
    void RowsAdded(int first, int last);
    void RowChanged(int row);
    void WriteNewLogLines();
    void Redraw();
    void ClearBlock();
    QString OverallLine() const;

    TBatchMonitor& FMonitor;
    TProgressList& FList;
    std::FILE* FOut;
    bool FTerminal;
    QTimer FRedraw;
    QElapsedTimer FClock;
    int FBlockLines = 0;
    qsizetype FLogLinesSeen = 0;
    QList<QString> FRowStates;
};

} // namespace brivantor
