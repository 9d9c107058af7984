/*
 * Gives every tool dialog its common frame: subclasses add inputs through form() and AddPathField,
 * then supply Prepare. Start runs Prepare with the inputs locked and hands the resulting plan to
 * the shared TToolRun; its polled signal refreshes the bar and console line, and its ended signal
 * restores the controls. Showing the window may lock the main window, and closing it stops any run
 * and releases that lock.
 */
#include "tools/ToolWindow.h"

#include "app/AppCore.h"
#include "platform/WindowLock.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace brivantor {

TToolWindow::TToolWindow(TAppCore& core, TUserPrompt& prompt, const QString& caption, bool lockMain,
                         QWidget* mainWindow)
    : QDialog(mainWindow), FCore(core), FPrompt(prompt), FRun(prompt), FLockMain(lockMain),
      FMainWindow(mainWindow) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    FInputs = new QWidget(this);
    FForm = new QFormLayout(FInputs);
    layout->addWidget(FInputs);
    FBar = new QProgressBar(this);
    FBar->setRange(0, 100);
    FBar->setValue(0);
    layout->addWidget(FBar);
    FConsole = new QLabel(this);
    FConsole->setObjectName(QStringLiteral("ConsoleLabel"));
    // A long console line is cut at the window's edge instead of widening the window.
    FConsole->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(FConsole);
    auto* buttons = new QHBoxLayout;
    FStart = new QPushButton(QStringLiteral("Start"), this);
    FStop = new QPushButton(QStringLiteral("Stop"), this);
    FStop->setEnabled(false);
    buttons->addStretch();
    buttons->addWidget(FStart);
    buttons->addWidget(FStop);
    layout->addLayout(buttons);
    connect(FStart, &QPushButton::clicked, this, &TToolWindow::StartBtnClick);
    connect(FStop, &QPushButton::clicked, this, &TToolWindow::StopBtnClick);
    // Poll and Ended are driven only by the run's signals, so the controls follow whatever
    // TToolRun reports.
    connect(&FRun, &TToolRun::polled, this, &TToolWindow::Poll);
    connect(&FRun, &TToolRun::ended, this, &TToolWindow::Ended);
}

QLineEdit* TToolWindow::AddPathField(const QString& label, const QString& filter, bool save) {
    auto* row = new QWidget(FInputs);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* field = new QLineEdit(row);
    auto* browse = new QPushButton(QStringLiteral("..."), row);
    rowLayout->addWidget(field);
    rowLayout->addWidget(browse);
    FForm->addRow(label, row);
    // The filter is captured by value because the caller's string may be gone when the button is
    // clicked; the field's current text is the dialog's starting path.
    connect(browse, &QPushButton::clicked, this, [this, field, filter, save] {
        const QString chosen =
            save ? QFileDialog::getSaveFileName(this, QString(), field->text(), filter)
                 : QFileDialog::getOpenFileName(this, QString(), field->text(), filter);
        // A cancelled dialog returns an empty path: the field keeps its text and no pathChosen is
        // sent, so typing a path by hand never emits it either.
        if (chosen.isEmpty())
            return;
        field->setText(chosen);
        Q_EMIT pathChosen(field);
    });
    return field;
}

void TToolWindow::StartBtnClick() {
    // The checks may run FFmpeg on an input for a moment while events are delivered: neither a
    // second Start nor a changed input may come in between.
    FInputs->setEnabled(false);
    FStart->setEnabled(false);
    // Controls are re-enabled before the result is looked at, so a refusal leaves the window ready
    // for another try.
    const std::optional<TToolPlan> plan = Prepare();
    FInputs->setEnabled(true);
    FStart->setEnabled(true);
    if (!plan)
        return;
    SetRunning(true);
    // If the run cannot be started the controls go straight back to idle.
    if (!FRun.Start(*plan))
        SetRunning(false);
}

void TToolWindow::StopBtnClick() {
    FRun.Stop();
}

void TToolWindow::Poll() {
    if (ShowsPercentage())
        FBar->setValue(FRun.Percentage());
    FConsole->setText(FRun.Info() + QStringLiteral(": ") + FRun.ConsoleOutput());
}

void TToolWindow::Ended() {
    SetRunning(false);
    // Brings the dialog forward when the run ends, since the user may have switched away during a
    // long run.
    raise();
    activateWindow();
}

void TToolWindow::SetRunning(bool running) {
    FInputs->setEnabled(!running);
    FStart->setEnabled(!running);
    FStop->setEnabled(running);
    FBar->setValue(0);
    // A range of 0 to 0 turns the bar into a busy indicator while running; it is set back to 0 to
    // 100 when idle.
    if (!ShowsPercentage())
        FBar->setRange(0, running ? 0 : 100);
    // The console line is cleared only at the end, so it keeps the last output while a run goes
    // on.
    if (!running)
        FConsole->clear();
}

void TToolWindow::showEvent(QShowEvent* event) {
    // Disabling the main window disables its child windows too; this one stays usable.
    if (FLockMain)
        TWindowLock::Lock(FMainWindow, this);
    QDialog::showEvent(event);
}

void TToolWindow::closeEvent(QCloseEvent* event) {
    FRun.Stop();
    TWindowLock::Release(FMainWindow);
    QDialog::closeEvent(event);
}

} // namespace brivantor
