#pragma once

#include "app/Branding.h"
#include "app/StartArguments.h"
#include "app/ToolLocations.h"
#include "app/WorkingFolders.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace brivantor {

class TUserPrompt;

// The long-lived state of the main window and its life cycle, free of widgets so the GUI, the CLI
// and the tests share it: tool locations, working folders, the temporary-file and expected-output
// lists and the steps of start-up and closing.
class TAppCore : public QObject {
    Q_OBJECT
public:
    struct TSetup {
        QString programFolder;
        TFolderRoots roots;
        QStringList searchPath;
    };

    TAppCore(TUserPrompt& prompt, const TBranding& branding, const TSetup& setup);

    // Start-up checks: tools, folders, MediaInfo, then the runners' state. Every failure is shown
    // (fatal ones with the caption "Fatal Error"); the remaining steps still run. False when the
    // program must end.
    bool Create();
    bool terminating() const { return FTerminating; }

    // The log lines written when the main window is first shown.
    void LogSystemInfo() const;
    // Closing: cleans the temporary files and folders and writes the encoder logs; the window's
    // state is saved by `saveWindowState` between deleting the temporary files and clearing the
    // leftovers of the encoders.
    void Close(const std::function<void()>& saveWindowState = {});

    void ClearTempFolder();
    // "Scripts folder": makes the script folder when missing (saying so when it cannot) and
    // returns it, to be opened in any case.
    QString PrepareScriptsFolder();
    void DeleteTempFiles();
    void DeleteTempImages();

    const TBranding& branding() const { return FBranding; }
    QString applicationTitle() const { return FBranding.applicationTitle(); }
    const TToolLocations& tools() const { return FTools; }
    const TWorkingFolders& folders() const { return FFolders; }
    QString programFolder() const { return FProgramFolder; }

    QStringList FTempFilesToDelete;
    QStringList FFilesToCheck;
    int FTimePassed = 0;
    bool FFileAddingStoppedByUser = false;

Q_SIGNALS:
    // Raised before each entry of a long clean-up so a window can keep painting.
    void processEventsWanted();

private:
    void fatal(const QString& text);
    void CheckTools();
    void CreateFolders();
    void LoadMediaInfo();
    bool ensureFolder(const QString& folder) const;

    TUserPrompt& FPrompt;
    TBranding FBranding;
    QString FProgramFolder;
    TToolLocations FTools;
    TWorkingFolders FFolders;
    bool FTerminating = false;
};

} // namespace brivantor
