#pragma once

#include "tools/ToolContext.h"
#include "tools/ToolRun.h"

#include <QDialog>

class QFormLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace brivantor {

class TAppCore;
class TUserPrompt;

// What every tool window has: its inputs in a form, a progress bar with the running step's
// console line, Start and Stop, and the run itself. While it runs the inputs are locked; the
// main window is disabled while the window is open when `lockMain` is set.
class TToolWindow : public QDialog {
    Q_OBJECT
public:
    TToolWindow(TAppCore& core, TUserPrompt& prompt, const QString& caption, bool lockMain,
                QWidget* mainWindow);

    QPushButton* startButton() const { return FStart; }
    QPushButton* stopButton() const { return FStop; }
    QProgressBar* progressBar() const { return FBar; }
    QLabel* consoleLabel() const { return FConsole; }
    const TToolRun& run() const { return FRun; }

    void StartBtnClick();
    void StopBtnClick();

protected:
    // The checks and the plan of the tool; nullopt when it refused.
    virtual std::optional<TToolPlan> Prepare() = 0;
    // Whether the percentage bar or an indeterminate one is shown.
    virtual bool ShowsPercentage() const { return true; }
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    QFormLayout* form() const { return FForm; }
    // A path field with a browse button that opens a file dialog with `filter`.
    QLineEdit* AddPathField(const QString& label, const QString& filter, bool save = false);
    TToolContext context() const { return TToolContext::of(FCore); }
    TUserPrompt& prompt() { return FPrompt; }
    TAppCore& core() { return FCore; }

Q_SIGNALS:
    void pathChosen(QLineEdit* field);

private:
    void Poll();
    void Ended();
    void SetRunning(bool running);

    TAppCore& FCore;
    TUserPrompt& FPrompt;
    TToolRun FRun;
    bool FLockMain;
    QWidget* FMainWindow;
    QWidget* FInputs = nullptr;
    QFormLayout* FForm = nullptr;
    QProgressBar* FBar = nullptr;
    QLabel* FConsole = nullptr;
    QPushButton* FStart = nullptr;
    QPushButton* FStop = nullptr;
};

} // namespace brivantor
