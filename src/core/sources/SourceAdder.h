#pragma once

#include "sources/DefaultLanguages.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace brivantor {

class TFileInfoExtractor;
class TSourceList;
class TUserPrompt;

// What became of one path offered to the source list.
enum class TAddOutcome {
    Added,
    NotFound,       // no file there (gone, never there, or a folder)
    NameNotCarried, // the name cannot stand on a tool's argument line
    ZeroDuration,   // unreadable, empty, or shorter than a second
    ProbeFailed,    // a probe tool could not be started
    Aborted,        // the user aborted while it was being probed
    AlreadyListed,  // the file is in the list already; it is not listed twice
    NotASource,     // dropped, but a folder or a file of no source type
    ListUnreadable, // a list file that cannot be read
};

// Adds sources to the list: probes each file, keeps it when it has a duration, and preselects
// its audio and subtitle tracks by the default languages. The operations that add several files
// share one frame: `addingStarted`, then for each candidate the user interface gets its turn, the
// abort flag is checked and `addingFile` names it, then `addingFinished` (also after an error).
// Every path an operation did not take (except those the user aborted) is named to the user in
// one message at its end. Waiting for the probe runs the event loop, so the user interface stays
// live and `Abort` works.
class TSourceAdder : public QObject {
    Q_OBJECT
public:
    // `stopFlag` is the program's "adding stopped by the user" flag.
    TSourceAdder(TSourceList& list, TFileInfoExtractor& probe, TUserPrompt& prompt, bool& stopFlag,
                 QObject* parent = nullptr);

    // Where the default languages come from; asked once per operation.
    void setLanguageSource(std::function<TDefaultLanguages()> source) {
        FLanguageSource = std::move(source);
    }
    // Reads the default languages from this settings file (the usual source).
    void setSettingsFile(const QString& settingsFile);

    // Probes one file and appends it when it has a duration of at least one second. A file that
    // is listed already is passed over unprobed, with a line in the main log: it is taken, not
    // refused.
    TAddOutcome AddSourceFile(const QString& path);

    // "Add File": the chosen files in order.
    void AddFiles(const QStringList& files);
    // "Add Folder": the folder's own source files; the listing is gathered first.
    void AddFolder(const QString& folder);
    // "Add Folder Tree": the source files of the folder and all its subfolders, each added as
    // it is found.
    void AddFolderTree(const QString& folder);
    // Dropped paths: the files with a source extension, in order; folders and other files are
    // not taken.
    void AddDroppedPaths(const QStringList& paths);
    // The paths listed one per line in a text file.
    void AddListFile(const QString& listFile);
    // Paths named on a command line, in order; a ".txt" file among them is read as a list file.
    void AddCommandLinePaths(const QStringList& paths);

    // "Abort": ends a running folder-tree search, otherwise stops the adding after the current
    // file; a probe that is running is ended and its file is not added.
    void Abort();
    bool isAdding() const { return FAdding; }

    QString lastOpenedDir() const { return FLastOpenedDir; }
    void setLastOpenedDir(const QString& folder) { FLastOpenedDir = folder; }

    // The lines of a list file, without line ends and empty lines; UTF-8, or Latin-1 when the
    // file is not valid UTF-8.
    static QStringList ReadListFile(const QString& listFile);

    static QString addFileStatus() { return QStringLiteral("Adding files, please wait..."); }
    static QString addOtherStatus() { return QStringLiteral("Adding files please wait..."); }
    // At most this many paths are named in the message at the end; the rest are counted.
    static constexpr int RefusalsNamed = 40;

Q_SIGNALS:
    void addingStarted(const QString& statusText);
    // The file name shown on the status line.
    void addingFile(const QString& fileName);
    void addingFinished();
    void sourceAdded(int row);
    // A path was not listed; `message` is the log line written for it (or, for a path with no
    // file, the reason, which is not logged).
    void sourceRefused(const QString& path, brivantor::TAddOutcome outcome, const QString& message);

private:
    bool beginFrame(const QString& statusText);
    void endFrame();
    void reportProblems();
    void reportRefusals();
    bool shouldStop() const;
    // One candidate of a frame; false once the operation is to stop.
    bool addCandidate(const QString& path);
    // The candidates of a frame in order, until one of them ends the operation.
    void addCandidates(const QStringList& paths);
    TAddOutcome probeAndAppend(const QString& path);
    bool waitForProbe();
    bool appendItem(const QString& filePath, int duration);
    TAddOutcome passOverListed(const QString& filePath);
    void refuse(const QString& path, TAddOutcome outcome, const QString& message, bool log);
    void refuseFolder(const QString& folder);
    TDefaultLanguages currentLanguages() const;
    QStringList gatherFolder(const QString& folder);
    // The lines of a list file; an unreadable one is refused.
    QStringList listedPaths(const QString& listFile);

    TSourceList& FList;
    TFileInfoExtractor& FProbe;
    TUserPrompt& FPrompt;
    bool& FFileAddingStoppedByUser;
    std::function<TDefaultLanguages()> FLanguageSource;
    std::optional<TDefaultLanguages> FFrameLanguages;
    QString FLastOpenedDir;
    bool FAdding = false;
    bool FTreeSearching = false;
    bool FTreeAborted = false;
    bool FProbeRunning = false;
    bool FProbeAborted = false;
    QString FFailure;
    QStringList FRefusals; // the message of every path not taken, in order
};

} // namespace brivantor
