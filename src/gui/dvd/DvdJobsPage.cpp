/*
 * Shows the core's DVD batch as a job list with two progress bars, an info label and a console
 * line, and forwards Start, Stop, Remove and Clear to the run it creates. The run reports back
 * through two signals: busyChanged swaps which buttons are enabled, and displayChanged rereads the
 * bars and texts from the run. The page registers itself as the run's host, passing caption and
 * tray requests on to the window host, and clears that registration in its destructor. Start reads
 * the output folder, sound choice and post-encode action at the moment it is pressed.
 */
#include "dvd/DvdJobsPage.h"

#include "dvd/DVDJobBuilder.h"
#include "dvd/DVDJobList.h"
#include "dvd/DVDRun.h"
#include "run/BatchMonitor.h"
#include "run/ConvertingView.h"
#include "run/StateImages.h"
#include "settings/ConversionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace brivantor {

namespace {

// Width in pixels of the Progress column; the Job column stretches over the rest.
constexpr int ProgressColumnWidth = 110;
// Longest wait, in milliseconds, for encoders when the window closes: 30000 ms is 30 seconds.
constexpr int StopWaitMs = 30000;

} // namespace

TDvdJobsPage::TDvdJobsPage(TAppCore& core, TUserPrompt& prompt, TSettingsStore& store,
                           TRunHost& windowHost, QWidget* parent)
    : QWidget(parent), FStore(store), FWindowHost(windowHost),
      FRun(new TDVDRun(core, prompt, this)) {
    // From here on the run calls back through this page's TRunHost overrides.
    FRun->setHost(this);
    CreateControls();
    connect(FRun, &TDVDRun::busyChanged, this, &TDvdJobsPage::SetBusy);
    connect(FRun, &TDVDRun::displayChanged, this, &TDvdJobsPage::ShowDisplay);
    // Sets the idle button states and the first display before any run, and emits
    // busyChanged(false).
    SetBusy(false);
}

TDvdJobsPage::~TDvdJobsPage() {
    // Unregistering here means the run holds no pointer to a page whose destruction has begun.
    FRun->setHost(nullptr);
}

void TDvdJobsPage::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    DVDJobList = new QTreeView(this);
    DVDJobList->setObjectName(QStringLiteral("DVDJobList"));
    // The view shows the run's jobs through this proxy, built with the Job column and
    // StateImageRole, so every index the view gives out is a proxy index.
    auto* icons = new TStateIconProxy(TDVDJobList::colJob, TDVDJobList::StateImageRole, this);
    icons->setSourceModel(&FRun->jobs());
    DVDJobList->setModel(icons);
    DVDJobList->setRootIsDecorated(false);
    DVDJobList->setUniformRowHeights(true);
    DVDJobList->setItemsExpandable(false);
    DVDJobList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DVDJobList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DVDJobList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DVDJobList->header()->setStretchLastSection(false);
    DVDJobList->header()->setSectionResizeMode(TDVDJobList::colJob, QHeaderView::Stretch);
    DVDJobList->setColumnWidth(TDVDJobList::colProgress, ProgressColumnWidth);
    // The proxy index is built straight from the source row number, so this relies on the proxy
    // keeping the source's row order.
    connect(&FRun->jobs(), &TDVDJobList::rowStarted, this,
            [this, icons](int row) { DVDJobList->scrollTo(icons->index(row, 0)); });
    layout->addWidget(DVDJobList, 1);
    layout->addWidget(CreateProgressRows());
    layout->addWidget(CreateButtonRow());
}

QWidget* TDvdJobsPage::CreateProgressRows() {
    auto* rows = new QWidget(this);
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    DVDInfoLabel = new QLabel(rows);
    DVDInfoLabel->setObjectName(QStringLiteral("DVDInfoLabel"));
    DVDProgressBar = new QProgressBar(rows);
    DVDProgressBar->setObjectName(QStringLiteral("DVDProgressBar"));
    DVDTotalProgressBar = new QProgressBar(rows);
    DVDTotalProgressBar->setObjectName(QStringLiteral("DVDTotalProgressBar"));
    // Values outside 0..100 are ignored by QProgressBar, so the run's positions are read as
    // percents.
    for (QProgressBar* bar : {DVDProgressBar, DVDTotalProgressBar})
        bar->setRange(0, 100);
    DVDConsoleEdit = new QLineEdit(rows);
    DVDConsoleEdit->setObjectName(QStringLiteral("DVDConsoleEdit"));
    DVDConsoleEdit->setReadOnly(true);
    DVDConsoleEdit->setPlaceholderText(QStringLiteral("DVD ripping console output"));
    layout->addWidget(DVDInfoLabel);
    layout->addWidget(DVDProgressBar);
    layout->addWidget(DVDTotalProgressBar);
    layout->addWidget(DVDConsoleEdit);
    return rows;
}

QWidget* TDvdJobsPage::CreateButtonRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each call adds a named button to the row; buttons appear in call order, before the stretch.
    const auto button = [row, layout](const QString& caption, const QString& name) {
        auto* created = new QPushButton(caption, row);
        created->setObjectName(name);
        layout->addWidget(created);
        return created;
    };
    DVDBatchStartBtn = button(QStringLiteral("Start"), QStringLiteral("DVDBatchStartBtn"));
    DVDStopBtn = button(QStringLiteral("Stop"), QStringLiteral("DVDStopBtn"));
    DVDBatchRemoveBtn = button(QStringLiteral("Remove"), QStringLiteral("DVDBatchRemoveBtn"));
    DVDBatchClearBtn = button(QStringLiteral("Clear"), QStringLiteral("DVDBatchClearBtn"));
    layout->addStretch(1);
    auto* caption = new QLabel(QStringLiteral("Post-encode action:"), row);
    DVDPostEncodeList = new QComboBox(row);
    DVDPostEncodeList->setObjectName(QStringLiteral("DVDPostEncodeList"));
    // The selected index is what Start passes as PostEncodeAction, so positions here are the
    // action numbers.
    DVDPostEncodeList->addItems(TConvertingView::PostEncodeLabels());
    caption->setBuddy(DVDPostEncodeList);
    layout->addWidget(caption);
    layout->addWidget(DVDPostEncodeList);
    connect(DVDBatchStartBtn, &QPushButton::clicked, this, &TDvdJobsPage::DVDBatchStartBtnClick);
    connect(DVDStopBtn, &QPushButton::clicked, this, &TDvdJobsPage::DVDStopBtnClick);
    connect(DVDBatchRemoveBtn, &QPushButton::clicked, this, &TDvdJobsPage::DVDBatchRemoveBtnClick);
    connect(DVDBatchClearBtn, &QPushButton::clicked, this, &TDvdJobsPage::DVDBatchClearBtnClick);
    return row;
}

void TDvdJobsPage::AddToJobs(const TDVDRipperTab& tab) {
    // Job choices are taken from the DVD page's selections as they are now, together with the
    // present conversion settings.
    FRun->DVDAddtoBatchBtnClick(FStore.conversion(), TDVDJobChoices::Of(tab));
}

void TDvdJobsPage::DVDBatchStartBtnClick() {
    // Read at click time, so settings changed before Start are the ones used.
    TDVDRunOptions options;
    options.OutputFolder = FStore.conversion().OutputFolder;
    options.PlaySound = FStore.program().PlaySound;
    options.PostEncodeAction = DVDPostEncodeList->currentIndex();
    FRun->DVDBatchStartBtnClick(options);
}

void TDvdJobsPage::DVDStopBtnClick() {
    FRun->DVDStopBtnClick();
}

void TDvdJobsPage::DVDBatchRemoveBtnClick() {
    // Rows are proxy rows in selection order, not sorted; with nothing selected an empty list is
    // passed.
    QList<int> rows;
    for (const QModelIndex& index : DVDJobList->selectionModel()->selectedRows())
        rows << index.row();
    FRun->DVDBatchRemoveBtnClick(rows);
}

void TDvdJobsPage::DVDBatchClearBtnClick() {
    FRun->DVDBatchClearBtnClick();
}

void TDvdJobsPage::StopForClose() {
    // Idle: nothing to stop or wait for.
    if (!FRun->running())
        return;
    // Stops first, then waits up to StopWaitMs (30 s) on the run's monitor so closing doesn't run
    // ahead of the encoders.
    FRun->StopRun();
    FRun->monitor().WaitForEncoders(StopWaitMs);
}

void TDvdJobsPage::SetBusy(bool busy) {
    // During a run only Stop is enabled; when idle only Stop is disabled.
    for (QPushButton* button : {DVDBatchStartBtn, DVDBatchRemoveBtn, DVDBatchClearBtn})
        button->setEnabled(!busy);
    DVDStopBtn->setEnabled(busy);
    // Refreshes the bars and texts so a start or end shows at once, then tells the window.
    ShowDisplay();
    Q_EMIT busyChanged(busy);
}

void TDvdJobsPage::ShowDisplay() {
    // Everything shown is reread from the run each time, so the page keeps no copy of its
    // progress.
    DVDProgressBar->setValue(FRun->StepPosition());
    DVDTotalProgressBar->setValue(FRun->TotalPosition());
    DVDInfoLabel->setText(FRun->InfoText());
    DVDConsoleEdit->setText(FRun->ConsoleText());
}

} // namespace brivantor
