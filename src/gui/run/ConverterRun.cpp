/*
 * Connects the main window to a TBatchMonitor. The run owns its progress list and monitor as Qt
 * children, and a logind session control and freedesktop notifier through unique_ptr; it registers
 * itself as the monitor's host so the monitor can drive the window through the TRunHost overrides.
 * A start goes StartBtnClick, then BuildJobs, then ShowRunSummary, then StartRun on the monitor.
 * The Encode button stays disabled while this goes on, and for the whole run once the start
 * succeeds. The tray icon serves as the way back after Send to tray, and ShowNormalView copies the
 * view's post-encode choice back into program settings.
 */
#include "run/ConverterRun.h"

#include "app/AppCore.h"
#include "app/StartArguments.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/LogindSessionControl.h"
#include "platform/ShellActions.h"
#include "platform/UserPrompt.h"
#include "run/BatchBuilder.h"
#include "run/BatchMonitor.h"
#include "run/ConvertStart.h"
#include "run/ConvertingView.h"
#include "run/EncodeBar.h"
#include "run/ProgressList.h"
#include "settings/ConversionPanel.h"
#include "settings/OptionSummary.h"
#include "settings/SettingsStore.h"
#include "sources/PleaseWaitForm.h"
#include "sources/SourcePanel.h"

#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabWidget>

namespace brivantor {

namespace {

// How long a tray notice stays up, passed to QSystemTrayIcon::showMessage.
constexpr int NoticeMilliseconds = 5000;

} // namespace

// Members are initialised in declaration order: FProgressList is declared before FMonitor, which
// is built from *FProgressList.
TConverterRun::TConverterRun(const TConverterWindow& parts, TAppCore& core, TUserPrompt& prompt)
    : QObject(parts.window), FParts(parts), FWindow(*parts.window), FCore(core), FPrompt(prompt),
      FTrayIcon(parts.trayIcon), FProgressList(new TProgressList(this)),
      FMonitor(new TBatchMonitor(core, prompt, *FProgressList, this)),
      FSessionControl(std::make_unique<TLogindSessionControl>()),
      FNotifier(std::make_unique<TFreedesktopNotifier>(core.applicationTitle())) {
    FMonitor->setHost(this);
    // These pass raw pointers to the objects owned above; the public setters can swap in others,
    // and the owned ones then stay alive but unused.
    FMonitor->setSessionControl(FSessionControl.get());
    FMonitor->setNotifier(FNotifier.get());
    // Source dates are read once, from the source list as it is at construction.
    FMonitor->setSourceDates(TBatchMonitor::SourceListDates(parts.sources->sourceList()));

    FEncodeBar = new TEncodeBar(parts.converterPage);
    parts.converterPage->layout()->addWidget(FEncodeBar);
    FView = new TConvertingView(*FProgressList, parts.viewStack);
    parts.viewStack->addWidget(FView);

    connect(FEncodeBar, &TEncodeBar::encodeClicked, this, &TConverterRun::StartBtnClick);
    connect(FView, &TConvertingView::stopClicked, this, [this] { FMonitor->StopBtnClick(); });
    connect(FView, &TConvertingView::outputFolderClicked, this,
            [this] { FMonitor->OpenOutputFolder(); });
    connect(FView, &TConvertingView::logClicked, this, &TConverterRun::logRequested);
    connect(FEncodeBar, &TEncodeBar::logsClicked, this, &TConverterRun::logRequested);
    connect(FView, &TConvertingView::sendToTrayClicked, this, &TConverterRun::SendToTrayBtnClick);
    connect(FView, &TConvertingView::postEncodeActionChanged, FMonitor,
            &TBatchMonitor::setPostEncodeAction);
    connect(FTrayIcon, &QSystemTrayIcon::messageClicked, this, &TConverterRun::TrayMessageClicked);
    connect(FTrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a single or double click restores the window; other activation reasons such
                // as the context menu are ignored.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    TrayMessageClicked();
            });
}

TConverterRun::~TConverterRun() {
    // Qt deletes the monitor later, as a child in ~QObject, so the host pointer is cleared first
    // to leave the monitor with no pointer to a half-destroyed host.
    FMonitor->setHost(nullptr);
}

void TConverterRun::setSessionControl(TSessionControl* control) {
    FMonitor->setSessionControl(control);
}

void TConverterRun::setNotifier(TDesktopNotifier* notifier) {
    FMonitor->setNotifier(notifier);
}

void TConverterRun::FirstShown(const TStartArguments& arguments) {
    if (arguments.runAsap)
        StartBtnClick();
}

void TConverterRun::StartBtnClick() {
    // A second Encode while a batch runs is ignored.
    if (FMonitor->running())
        return;
    SetEncodeEnabled(false);
    if (!BuildJobs()) {
        // A failed build re-enables Encode only when the monitor is not running.
        SetEncodeEnabled(!FMonitor->running());
        return;
    }
    ShowRunSummary();
    const TSettingsStore& store = FParts.conversion->store();
    // The view's choice is seeded from program settings, and then the view's value is the one
    // passed to the run.
    FView->setPostEncodeAction(store.program().PostEncodeAction);
    if (!FMonitor->StartRun(TRunSettings::From(store.program(), store.conversion()),
                            FView->postEncodeAction()))
        SetEncodeEnabled(true);
}

bool TConverterRun::BuildJobs() {
    // An injected builder replaces the batch builder. Any error aborts the start even if the
    // builder returned true: if it returns true with the error "x", AbortStart("x") is called and
    // false is returned.
    if (FJobBuilder) {
        QString error;
        const bool built = FJobBuilder(*FMonitor, error);
        if (!error.isEmpty())
            FMonitor->AbortStart(error);
        return built && error.isEmpty();
    }
    TSettingsStore& store = FParts.conversion->store();
    TBatchBuilder builder(FCore, FParts.sources->sourceList(), store.conversion(), store.program(),
                          FPrompt);
    TPleaseWaitForm* wait = FParts.sources->pleaseWaitForm();
    // The abort button is disabled while the builder works and enabled again when it finishes.
    connect(&builder, &TBatchBuilder::waitStarted, wait, [wait](const QString& status) {
        wait->setStatus(status);
        wait->abortButton()->setEnabled(false);
        wait->show();
    });
    connect(&builder, &TBatchBuilder::waitStatusChanged, wait, &TPleaseWaitForm::setStatus);
    connect(&builder, &TBatchBuilder::waitFinished, wait, [wait] {
        wait->abortButton()->setEnabled(true);
        wait->hide();
    });
    const TConvertStart::TResult result =
        TConvertStart::Build(*FMonitor, builder, store.conversion());
    // The checks may have corrected the choices; the window shows them as they are now.
    Q_EMIT store.conversionChanged();
    // Only Started counts as success; every other result stops the start.
    return result == TConvertStart::TResult::Started;
}

void TConverterRun::ShowRunSummary() {
    const TSettingsStore& store = FParts.conversion->store();
    FView->ShowSummary(TOptionSummary::UpdateRunSummary(store.conversion(), store.program()));
}

bool TConverterRun::CloseQuery() {
    return FMonitor->CloseQuery();
}

void TConverterRun::StopForClose() {
    // Every encoder is stopped before the wait, so the wait only covers their ending.
    FMonitor->StopAllEncoders();
    FMonitor->WaitForEncoders(10000);
}

void TConverterRun::ShowConvertingView() {
    FParts.viewStack->setCurrentWidget(FView);
    SetMainMenuEnabled(false);
}

void TConverterRun::ShowNormalView() {
    FParts.viewStack->setCurrentWidget(FParts.mainPages);
    SetMainMenuEnabled(true);
    // Progress is reset to 0 of 0, so the next run starts from an empty bar.
    FView->ShowProgress(0, 0);
    FParts.conversion->store().program().PostEncodeAction = FView->postEncodeAction();
    // The converter controls are enabled only when the first tab, index 0, is current.
    FParts.conversion->SetConverterControlsEnabled(FParts.mainPages->currentIndex() == 0);
}

void TConverterRun::SetMainMenuEnabled(bool enabled) {
    // Disables every top-level menu action during a run, not only selected ones.
    for (QAction* action : FWindow.menuBar()->actions())
        action->setEnabled(enabled);
}

void TConverterRun::SetEncodeEnabled(bool enabled) {
    FEncodeBar->encodeButton()->setEnabled(enabled);
}

void TConverterRun::ShowProgress(int position, int maximum) {
    FView->ShowProgress(position, maximum);
}

void TConverterRun::ShowElapsed(const QString& time) {
    FView->ShowElapsed(time);
}

void TConverterRun::SetCaption(const QString& caption) {
    FWindow.setWindowTitle(caption);
}

void TConverterRun::SetTrayHint(const QString& hint) {
    FTrayIcon->setToolTip(hint);
}

void TConverterRun::SetTrayIconVisible(bool visible) {
    FTrayIcon->setVisible(visible);
}

void TConverterRun::ShowTrayNotice(TNoticeKind kind, const QString& title, const QString& text) {
    // Error notices use the critical icon, and every other kind uses the information icon.
    FTrayIcon->showMessage(title, text,
                           kind == TNoticeKind::Error ? QSystemTrayIcon::Critical
                                                      : QSystemTrayIcon::Information,
                           NoticeMilliseconds);
}

bool TConverterRun::ShowsNotices() const {
    // Notices count as shown only when a system tray exists; otherwise the notifier handles the
    // end of a run.
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TConverterRun::RestoreFromTray() {
    // The window is shown and raised only when it is hidden; the tooltip is cleared either way.
    if (FWindow.isHidden()) {
        FWindow.show();
        FWindow.raise();
    }
    FTrayIcon->setToolTip(QString());
}

void TConverterRun::SaveMainWindowSettings() {
    FParts.conversion->SaveWindowState();
}

void TConverterRun::CloseProgram() {
    Q_EMIT exitRequested();
}

bool TConverterRun::OpenFolder(const QString& folder) {
    return TShellActions::OpenLink(folder);
}

// Without a tray to come back from, the window is only minimised, and the user is told why.
void TConverterRun::SendToTrayBtnClick() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        FPrompt.notice(QStringLiteral("Info"),
                       QStringLiteral("This desktop has no system tray; the window is minimised "
                                      "instead."),
                       TMessageIcon::Information);
        FWindow.showMinimized();
        return;
    }
    // The icon is made visible before the window hides, so there is always a way back.
    FTrayIcon->setVisible(true);
    FWindow.hide();
}

void TConverterRun::TrayMessageClicked() {
    FWindow.show();
    FWindow.raise();
    FWindow.activateWindow();
    // The icon is removed once the window is back, as it exists only while the window is in the
    // tray.
    FTrayIcon->setVisible(false);
}

} // namespace brivantor
