/*
 * Shows a running batch on a stream in one of two modes. Without a terminal, it writes plain
 * lines: job starts, end states, the overall progress at each progress step, and new main-log
 * lines. With a terminal, a timer redraws a block at the bottom with the running jobs and an
 * overall line. Each plain line is written above that block by clearing it, printing the line and
 * redrawing. The monitor calls the Show methods as its host, and signals from the list and the log
 * feed RowsAdded, RowChanged and WriteNewLogLines.
 */
#include "ConvertProgress.h"

#include "CliOutput.h"
#include "app/TimeHelpers.h"
#include "log/AppLog.h"
#include "run/BatchMonitor.h"
#include "run/ProgressList.h"

namespace brivantor {

namespace {

bool isFinalState(const TProgressRow& row) {
    return row.StateImage == siFinished || row.StateImage == siStopped;
}

} // namespace

TConvertProgress::TConvertProgress(TBatchMonitor& monitor, std::FILE* out, bool terminal,
                                   QObject* parent)
    : QObject(parent), FMonitor(monitor), FList(monitor.progressList()), FOut(out),
      FTerminal(terminal) {
    // Starts past the lines already in the main log, so only lines logged during this run are
    // echoed.
    FLogLinesSeen = TAppLog::instance().page(TLogPage::MainLog).size();
    connect(&TAppLog::instance(), &TAppLog::pageChanged, this, [this](TLogPage page) {
        if (page == TLogPage::MainLog)
            WriteNewLogLines();
    });
    connect(&FList, &TProgressList::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { RowsAdded(first, last); });
    connect(&FList, &TProgressList::dataChanged, this,
            [this](const QModelIndex& from) { RowChanged(from.row()); });
    // The tool's last words follow the job's "Failed FILE" line.
    connect(&FMonitor, &TBatchMonitor::jobFailed, this,
            [this](const QString&, const QString& lastLine) {
                // Each non-empty line of the tool's last output is indented four spaces under the
                // failure line.
                for (const QString& line : lastLine.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                    WriteLine(QStringLiteral("    ") + line);
            });
    FRedraw.setInterval(RedrawInterval);
    connect(&FRedraw, &QTimer::timeout, this, &TConvertProgress::Redraw);
}

TConvertProgress::~TConvertProgress() = default;

int TConvertProgress::SecondsLeft(double doneShare, qint64 elapsedMs) {
    // Returns -1 when the time left is unknown (nothing done yet or no time passed), and
    // OverallLine then leaves out the estimate. For example, a share of 0.25 after 60000 ms gives
    // a total of 240000 ms, so 180 seconds are left, rounded to the nearest second.
    if (doneShare <= 0.0 || elapsedMs <= 0)
        return -1;
    if (doneShare >= 1.0)
        return 0;
    const double total = static_cast<double>(elapsedMs) / doneShare;
    return static_cast<int>((total - static_cast<double>(elapsedMs)) / 1000.0 + 0.5);
}

double TConvertProgress::DoneShare() const {
    const int total = FMonitor.total();
    if (total <= 0)
        return 0.0;
    // Ended jobs count whole, and each running row adds its percentage as a fraction; for example,
    // 4 jobs with 1 ended and one running at 50% give 1.5/4 = 0.375.
    double done = FMonitor.JobsEnded();
    for (int row = 0; row < FList.Count(); ++row) {
        const TProgressRow shown = FList.Row(row);
        if (shown.StateImage == siRunning)
            done += qBound(0, shown.Percentage.toInt(), 100) / 100.0;
    }
    return qMin(done / total, 1.0);
}

void TConvertProgress::ShowConvertingView() {
    // The clock starts here; until then FClock is invalid and OverallLine shows zero elapsed.
    FClock.start();
    if (FTerminal)
        FRedraw.start();
}

void TConvertProgress::ShowNormalView() {
    FRedraw.stop();
    ClearBlock();
}

void TConvertProgress::ShowProgress(int position, int maximum) {
    // Runs in plain-line mode only and skips the empty start step; a terminal shows progress only
    // in the redrawn block.
    if (FTerminal || maximum == 0 || position == 0)
        return;
    WriteLine(OverallLine());
}

void TConvertProgress::ShowTrayNotice(TNoticeKind, const QString&, const QString& text) {
    WriteLine(text);
}

void TConvertProgress::RowsAdded(int first, int last) {
    for (int row = first; row <= last; ++row) {
        const TProgressRow shown = FList.Row(row);
        FRowStates.append(shown.State);
        // In terminal mode nothing is written here because the block shows the running rows.
        // FRowStates still gets one entry per inserted row so that RowChanged can compare states
        // by row index.
        if (!FTerminal && !isFinalState(shown))
            WriteLine(QStringLiteral("Started %1:%2").arg(shown.Caption, shown.State));
        else if (!FTerminal)
            WriteLine(QStringLiteral("%1 %2").arg(shown.State, shown.Caption));
    }
}

// A row reaching its end state ("Done", "Failed", "Stopped") is written once.
void TConvertProgress::RowChanged(int row) {
    if (row < 0 || row >= FRowStates.size())
        return;
    const TProgressRow shown = FList.Row(row);
    // Only a change in the state text counts, so percentage updates that leave the state unchanged
    // write nothing.
    if (shown.State == FRowStates.at(row))
        return;
    FRowStates[row] = shown.State;
    if (isFinalState(shown))
        WriteLine(QStringLiteral("%1 %2").arg(shown.State, shown.Caption));
}

void TConvertProgress::WriteNewLogLines() {
    const QStringList& log = TAppLog::instance().page(TLogPage::MainLog);
    // A log shorter than the part already seen means it was cleared, so reading starts again from
    // its first line.
    if (log.size() < FLogLinesSeen)
        FLogLinesSeen = 0;
    for (; FLogLinesSeen < log.size(); ++FLogLinesSeen) {
        if (!log.at(FLogLinesSeen).isEmpty())
            WriteLine(log.at(FLogLinesSeen));
    }
}

QString TConvertProgress::OverallLine() const {
    const double share = DoneShare();
    const int left = SecondsLeft(share, FClock.isValid() ? FClock.elapsed() : 0);
    QString line =
        QStringLiteral("%1/%2 jobs, %3%, elapsed %4")
            .arg(FMonitor.position())
            .arg(FMonitor.total())
            .arg(static_cast<int>(share * 100))
            .arg(IntegerToTime(FClock.isValid() ? static_cast<int>(FClock.elapsed() / 1000) : 0));
    if (left >= 0)
        line += QStringLiteral(", about %1 left").arg(IntegerToTime(left));
    return line;
}

// The block: a line per running job and the overall line, drawn over the previous block.
void TConvertProgress::Redraw() {
    ClearBlock();
    QStringList lines;
    for (int row = 0; row < FList.Count(); ++row) {
        const TProgressRow shown = FList.Row(row);
        if (shown.StateImage == siRunning)
            lines << QStringLiteral("  %1 %2 %3%")
                         .arg(shown.Caption, shown.State.trimmed(), shown.Percentage);
    }
    lines << OverallLine();
    // The ESC[K sequence erases the rest of each line, so a shorter line leaves no characters
    // behind from the previous draw.
    for (const QString& line : lines)
        TCliOutput::Write(FOut, line + QStringLiteral("\x1b[K\n"));
    FBlockLines = static_cast<int>(lines.size());
}

void TConvertProgress::ClearBlock() {
    if (!FTerminal || FBlockLines == 0)
        return;
    // Moves the cursor up over the block and erases to the end of the screen; for example, a
    // three-line block writes ESC[3A then ESC[J.
    TCliOutput::Write(FOut, QStringLiteral("\x1b[%1A\x1b[J").arg(FBlockLines));
    FBlockLines = 0;
}

void TConvertProgress::WriteLine(const QString& line) {
    // Whether a block was on screen is read before ClearBlock resets FBlockLines. The block is
    // drawn again below the new line only while the redraw timer runs, so nothing is redrawn after
    // ShowNormalView.
    const bool redraw = FTerminal && FBlockLines > 0;
    ClearBlock();
    TCliOutput::Write(FOut, line + QLatin1Char('\n'));
    if (redraw && FRedraw.isActive())
        Redraw();
}

} // namespace brivantor
