#pragma once

#include "run/RunHost.h"

#include <QObject>
#include <functional>
#include <memory>

class QMainWindow;
class QStackedWidget;
class QSystemTrayIcon;
class QTabWidget;

namespace brivantor {

class TAppCore;
class TBatchMonitor;
class TConversionPanel;
class TConvertingView;
class TDesktopNotifier;
class TEncodeBar;
class TProgressList;
class TSessionControl;
class TSourcePanel;
class TUserPrompt;
struct TStartArguments;

// The parts of the main window a conversion run works with.
struct TConverterWindow {
    QMainWindow* window = nullptr; // caption, main menu, showing and hiding
    QSystemTrayIcon* trayIcon = nullptr;
    TSourcePanel* sources = nullptr;
    TConversionPanel* conversion = nullptr;
    QWidget* converterPage = nullptr; // takes the "Encode" bar
    QTabWidget* mainPages = nullptr;  // the normal view
    QStackedWidget* viewStack = nullptr;
};

// The conversion run in the main window: the "Encode" bar on the converter tab, the converting
// view shown in place of the tabs while a run goes on, and the window side of the run (caption,
// tray icon and notices, main menu, post-encode choice) for the batch monitor.
class TConverterRun : public QObject, public TRunHost {
    Q_OBJECT
public:
    // Fills the runners with the jobs of every source in place of the batch builder. Returns
    // false when the start ends early (a check said no); `error` is set when building failed
    // after the start began.
    using TJobBuilder = std::function<bool(TBatchMonitor& monitor, QString& error)>;

    // The window's parts must outlive the run; the run is a child of `parts.window`.
    TConverterRun(const TConverterWindow& parts, TAppCore& core, TUserPrompt& prompt);
    ~TConverterRun() override;

    TBatchMonitor& monitor() { return *FMonitor; }
    TProgressList& progressList() { return *FProgressList; }
    TConvertingView* convertingView() const { return FView; }
    TEncodeBar* encodeBar() const { return FEncodeBar; }
    void setJobBuilder(TJobBuilder builder) { FJobBuilder = std::move(builder); }
    void setSessionControl(TSessionControl* control);
    // Where the end of a run is told on a desktop without a tray; null shows it in the window.
    void setNotifier(TDesktopNotifier* notifier);

    // "Encode", and the "runasap" start argument.
    void StartBtnClick();
    // Closing the window: false when the user keeps a running batch going.
    bool CloseQuery();
    // The window was first shown with these start arguments.
    void FirstShown(const TStartArguments& arguments);
    // Closing the window: every tool is stopped and its end handled before anything else.
    void StopForClose();

    void ShowConvertingView() override;
    void ShowNormalView() override;
    void SetEncodeEnabled(bool enabled) override;
    void ShowProgress(int position, int maximum) override;
    void ShowElapsed(const QString& time) override;
    void SetCaption(const QString& caption) override;
    void SetTrayHint(const QString& hint) override;
    void SetTrayIconVisible(bool visible) override;
    void ShowTrayNotice(TNoticeKind kind, const QString& title, const QString& text) override;
    bool ShowsNotices() const override;
    void RestoreFromTray() override;
    void SaveMainWindowSettings() override;
    void CloseProgram() override;
    bool OpenFolder(const QString& folder) override;

    // "Send to tray": hides the window behind the tray icon; a click on the icon or its notice
    // brings it back and removes the icon.
    void SendToTrayBtnClick();

Q_SIGNALS:
    // The converting view's "Log" button and the converter tab's "Logs" button.
    void logRequested();
    // The post-encode action "Close": the program is to end as File > Exit ends it.
    void exitRequested();

private:
    bool BuildJobs();
    void TrayMessageClicked();
    void SetMainMenuEnabled(bool enabled);
    void ShowRunSummary();

    TConverterWindow FParts;
    QMainWindow& FWindow;
    TAppCore& FCore;
    TUserPrompt& FPrompt;
    QSystemTrayIcon* FTrayIcon = nullptr;
    TProgressList* FProgressList = nullptr;
    TBatchMonitor* FMonitor = nullptr;
    TConvertingView* FView = nullptr;
    TEncodeBar* FEncodeBar = nullptr;
    std::unique_ptr<TSessionControl> FSessionControl;
    std::unique_ptr<TDesktopNotifier> FNotifier;
    TJobBuilder FJobBuilder;
};

} // namespace brivantor
