/*
 * Builds the run screen: a splitter holding the progress list view and a summary tree sits above a
 * status row (counter label, overall bar, elapsed time) and a row of the post-encode list and
 * buttons. The constructor creates every child through CreateStatusRow and CreateButtonRow before
 * it calls ShowProgress and ShowElapsed, which write into widgets those helpers made. Button
 * clicks and post-encode index changes are passed on as the view's own signals, and ShowSummary
 * rebuilds the tree on each call.
 */
#include "run/ConvertingView.h"

#include "run/ProgressListView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brivantor {

// A row's position is the action number that postEncodeAction returns and setPostEncodeAction
// accepts, so inserting a label shifts the number of every action after it.
QStringList TConvertingView::PostEncodeLabels() {
    return {QStringLiteral("Nothing"),
            QStringLiteral("Close"),
            QStringLiteral("Open Output Folder"),
            QStringLiteral("Shutdown PC"),
            QStringLiteral("Log Off"),
            QStringLiteral("Restart")};
}

TConvertingView::TConvertingView(TProgressList& list, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ConvertingView"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    FListView = new TProgressListView(list, splitter);
    FSummary = new QTreeWidget(splitter);
    FSummary->setObjectName(QStringLiteral("RunSummary"));
    FSummary->setHeaderLabel(QStringLiteral("Option summary:"));
    FSummary->setRootIsDecorated(true);
    FSummary->setSelectionMode(QAbstractItemView::NoSelection);
    // Spare width is shared three parts to the progress list for one part to the summary.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(CreateStatusRow());
    layout->addWidget(CreateButtonRow());
    // This has to come after CreateStatusRow, since it dereferences FProgressLabel and
    // FOverallBar; the view starts at "0/0" with an empty bar.
    ShowProgress(0, 0);
    ShowElapsed(QStringLiteral("00:00:00"));
}

QWidget* TConvertingView::CreateStatusRow() {
    auto* row = new QWidget(this);
    FProgressLabel = new QLabel(row);
    FProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    FTimeLabel = new QLabel(row);
    FTimeLabel->setObjectName(QStringLiteral("TimeLabel"));
    FOverallBar = new QProgressBar(row);
    FOverallBar->setObjectName(QStringLiteral("OverallBar"));
    FOverallBar->setTextVisible(false);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FProgressLabel);
    layout->addWidget(FOverallBar, 1);
    layout->addWidget(FTimeLabel);
    return row;
}

QWidget* TConvertingView::CreateButtonRow() {
    auto* row = new QWidget(this);
    auto* caption = new QLabel(QStringLiteral("Post-encode action:"), row);
    FPostEncodeList = new QComboBox(row);
    FPostEncodeList->setObjectName(QStringLiteral("PostEncodeList"));
    FPostEncodeList->addItems(PostEncodeLabels());
    caption->setBuddy(FPostEncodeList);
    FOutputFolderButton = new QPushButton(QStringLiteral("Output folder"), row);
    FLogButton = new QPushButton(QStringLiteral("Log"), row);
    FSendToTrayButton = new QPushButton(QStringLiteral("Send to tray"), row);
    FStopButton = new QPushButton(QStringLiteral("Stop"), row);
    FStopButton->setObjectName(QStringLiteral("StopButton"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(FPostEncodeList);
    layout->addStretch(1);
    for (QPushButton* button : {FOutputFolderButton, FLogButton, FSendToTrayButton, FStopButton})
        layout->addWidget(button);
    connect(FStopButton, &QPushButton::clicked, this, &TConvertingView::stopClicked);
    connect(FOutputFolderButton, &QPushButton::clicked, this,
            &TConvertingView::outputFolderClicked);
    connect(FLogButton, &QPushButton::clicked, this, &TConvertingView::logClicked);
    connect(FSendToTrayButton, &QPushButton::clicked, this, &TConvertingView::sendToTrayClicked);
    // This is connected after addItems has already selected row 0, so that first selection is not
    // emitted; a later setPostEncodeAction that changes the row is.
    connect(FPostEncodeList, &QComboBox::currentIndexChanged, this,
            &TConvertingView::postEncodeActionChanged);
    return row;
}

// The label shows the raw numbers while the bar is kept in range. For 7 of 5 the label reads "7/5"
// and the bar is full at 5 of 5; for 0 of 0 the bar's maximum becomes 1, which keeps QProgressBar
// out of its busy mode, where minimum and maximum are both 0.
void TConvertingView::ShowProgress(int position, int maximum) {
    FProgressLabel->setText(QStringLiteral("%1/%2").arg(position).arg(maximum));
    FOverallBar->setMaximum(qMax(maximum, 1));
    FOverallBar->setValue(qMin(position, qMax(maximum, 1)));
    // With maximum 0 the line above has clamped the value to 1, a full bar, so it is set back to
    // empty here.
    if (maximum == 0)
        FOverallBar->setValue(0);
}

void TConvertingView::ShowElapsed(const QString& time) {
    FTimeLabel->setText(time);
}

// Each node becomes a top-level item and its lines become that item's children; all are expanded.
// An empty summary leaves an empty tree.
void TConvertingView::ShowSummary(const TSummary& summary) {
    FSummary->clear();
    for (const TSummaryNode& node : summary) {
        auto* top = new QTreeWidgetItem(FSummary, {node.caption});
        for (const QString& line : node.lines)
            new QTreeWidgetItem(top, {line});
    }
    FSummary->expandAll();
}

void TConvertingView::setPostEncodeAction(int action) {
    // Any index outside the list, for example -1 or 9 with six rows, selects row 0, "Nothing".
    FPostEncodeList->setCurrentIndex(action >= 0 && action < FPostEncodeList->count() ? action : 0);
}

int TConvertingView::postEncodeAction() const {
    return FPostEncodeList->currentIndex();
}

} // namespace brivantor
