#pragma once

#include <QString>

namespace brivantor {

// The kind of a tray notice.
enum class TNoticeKind { Information, Error };

// What a conversion run asks of the window that shows it (or of the command line that stands in
// for one). Every call has a default that does nothing, so a host implements only what it shows.
class TRunHost {
public:
    virtual ~TRunHost() = default;

    // Switch between the converting view and the normal view. Leaving the converting view also
    // keeps its post-encode choice as the program setting.
    virtual void ShowConvertingView() {}
    virtual void ShowNormalView() {}
    virtual void SetEncodeEnabled(bool enabled) { (void)enabled; }
    // Jobs ended out of jobs in total; also drives the overall bar and "k/N".
    virtual void ShowProgress(int position, int maximum) { (void)position, (void)maximum; }
    // Elapsed time of the run as "HH:MM:SS".
    virtual void ShowElapsed(const QString& time) { (void)time; }
    // The window caption: a percentage while running, the application title otherwise.
    virtual void SetCaption(const QString& caption) { (void)caption; }
    virtual void SetTrayHint(const QString& hint) { (void)hint; }
    virtual void SetTrayIconVisible(bool visible) { (void)visible; }
    // Shows a notice for 5 seconds, replacing any notice shown.
    virtual void ShowTrayNotice(TNoticeKind kind, const QString& title, const QString& text) {
        (void)kind, (void)title, (void)text;
    }
    // True when `ShowTrayNotice` reaches the user: a tray shows it, or the host prints it.
    virtual bool ShowsNotices() const { return false; }
    // Shows the window again when it was sent to the tray, and clears the tray hint.
    virtual void RestoreFromTray() {}
    virtual void SaveMainWindowSettings() {}
    // Ends the program as the menu command "Exit" does.
    virtual void CloseProgram() {}
    // Opens a folder with the desktop's default handler.
    virtual bool OpenFolder(const QString& folder) {
        (void)folder;
        return false;
    }
};

} // namespace brivantor
