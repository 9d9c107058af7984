#pragma once

#include "settings/OptionSummary.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace brivantor {

class TProgressList;
class TProgressListView;

// Shown in place of the tabs while a conversion runs: the progress list, the run's option
// summary, jobs done out of jobs in total, the elapsed time, the overall bar, the post-encode
// choice and the buttons "Output folder", "Log", "Send to tray" and "Stop".
class TConvertingView : public QWidget {
    Q_OBJECT
public:
    // The rows of the post-encode list, in order.
    static QStringList PostEncodeLabels();

    explicit TConvertingView(TProgressList& list, QWidget* parent = nullptr);

    void ShowProgress(int position, int maximum);
    void ShowElapsed(const QString& time);
    void ShowSummary(const TSummary& summary);
    void setPostEncodeAction(int action);
    int postEncodeAction() const;

    TProgressListView* progressListView() const { return FListView; }
    QLabel* progressLabel() const { return FProgressLabel; }
    QLabel* timeLabel() const { return FTimeLabel; }
    QProgressBar* overallBar() const { return FOverallBar; }
    QTreeWidget* summaryTree() const { return FSummary; }
    QComboBox* postEncodeList() const { return FPostEncodeList; }
    QPushButton* outputFolderButton() const { return FOutputFolderButton; }
    QPushButton* logButton() const { return FLogButton; }
    QPushButton* sendToTrayButton() const { return FSendToTrayButton; }
    QPushButton* stopButton() const { return FStopButton; }

Q_SIGNALS:
    void stopClicked();
    void outputFolderClicked();
    void logClicked();
    void sendToTrayClicked();
    void postEncodeActionChanged(int action);

private:
    QWidget* CreateStatusRow();
    QWidget* CreateButtonRow();

    TProgressListView* FListView = nullptr;
    QTreeWidget* FSummary = nullptr;
    QLabel* FProgressLabel = nullptr;
    QLabel* FTimeLabel = nullptr;
    QProgressBar* FOverallBar = nullptr;
    QComboBox* FPostEncodeList = nullptr;
    QPushButton* FOutputFolderButton = nullptr;
    QPushButton* FLogButton = nullptr;
    QPushButton* FSendToTrayButton = nullptr;
    QPushButton* FStopButton = nullptr;
};

} // namespace brivantor
