/*
 * Drives start-up and shutdown for the shared core. Create checks the tools, makes the working
 * folders, loads MediaInfo and clears leftovers. Each failure goes through fatal, which shows the
 * message and sets the terminating flag but lets the later steps run. Close and the delete helpers
 * remove temporary images, files and folders and save the encoder logs. processEventsWanted lets a
 * window keep painting during a long clean-up.
 */
#include "app/AppCore.h"

#include "log/AppLog.h"
#include "platform/MediaInfoLibrary.h"
#include "platform/PrivateFolder.h"
#include "platform/SystemInfo.h"
#include "platform/UserPrompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace brivantor {

namespace {

const QString kFatalCaption = QStringLiteral("Fatal Error");

} // namespace

TAppCore::TAppCore(TUserPrompt& prompt, const TBranding& branding, const TSetup& setup)
    : FPrompt(prompt), FBranding(branding), FProgramFolder(setup.programFolder),
      FTools(setup.programFolder, setup.searchPath),
      FFolders(TWorkingFolders::build(branding.applicationTitle(), setup.roots)) {}

bool TAppCore::Create() {
    // The log folder is made before any check; its result is ignored, so a failure here is not
    // fatal.
    ensureFolder(FFolders.FLogFolder);
    CheckTools();
    CreateFolders();
    LoadMediaInfo();
    // This state is reset on every Create, so a second call starts again from zero.
    FFileAddingStoppedByUser = false;
    ClearTempFolder();
    FTimePassed = 0;
    // Several failures each show their own message; the result only says whether any of them was
    // fatal.
    return !FTerminating;
}

void TAppCore::fatal(const QString& text) {
    // fatal only records the failure; callers go on with their remaining steps.
    FPrompt.message(kFatalCaption, text, TMessageIcon::Error);
    FTerminating = true;
}

void TAppCore::CheckTools() {
    for (const TToolLocation& tool : FTools.checkedTools()) {
        if (!tool.found)
            fatal(tool.missingMessage);
    }
}

void TAppCore::CreateFolders() {
    if (!ensureFolder(FFolders.FAppDataFolder))
        fatal(QStringLiteral("Creating application data folder failed!"));
    // EnsureOwn returns the folder to use. It is empty on failure, or a different path when the
    // configured one is not this user's own. That path then replaces FTempFolder, so later steps
    // and Close use it.
    const QString tempFolder = TPrivateFolder::EnsureOwn(FFolders.FTempFolder);
    if (tempFolder.isEmpty()) {
        fatal(QStringLiteral("Creating temp failed!"));
    } else if (tempFolder != FFolders.FTempFolder) {
        AddToLog(0, FFolders.FTempFolder +
                        QStringLiteral(" is not this user's own folder; using ") + tempFolder);
        FFolders.FTempFolder = tempFolder;
    }
    // Orphans are removed only when a usable temp folder exists.
    if (!tempFolder.isEmpty())
        TPrivateFolder::RemoveOrphans(tempFolder);
    if (!ensureFolder(FFolders.FMyDocFolder))
        fatal(QStringLiteral("Creating my documents folder failed!"));
    // A missing script folder is reported under the caption Error and does not set the terminating
    // flag.
    if (!ensureFolder(FFolders.scriptFolder()))
        FPrompt.message(QStringLiteral("Error"), QStringLiteral("Creating script folder failed!"),
                        TMessageIcon::Error);
}

void TAppCore::LoadMediaInfo() {
    if (!TMediaInfoLibrary::instance().load(FProgramFolder))
        fatal(QStringLiteral("Cannot load MediaInfo.dll!"));
}

bool TAppCore::ensureFolder(const QString& folder) const {
    return QFileInfo(folder).isDir() || QDir().mkpath(folder);
}

void TAppCore::LogSystemInfo() const {
    AddToLog(0, QStringLiteral("Version: ") + FBranding.globalVars().Version);
    AddToLog(0, QStringLiteral("OS: ") + TSystemInfo::operatingSystemName());
    AddToLog(0, QStringLiteral("CPU: ") + TSystemInfo::processorName());
    AddToLog(0, QString());
}

void TAppCore::Close(const std::function<void()>& saveWindowState) {
    // Encoder logs are saved out of the temp folder before DeleteTempFiles removes its contents.
    // The window-state callback runs after that, and then the leftovers and the temp folder itself
    // are removed.
    DeleteTempImages();
    TAppLog::DeleteAppDataLogs(FFolders.FAppDataFolder);
    TAppLog::instance().SaveEncoderLogs(FFolders.FLogFolder, FFolders.FTempFolder);
    DeleteTempFiles();
    if (saveWindowState)
        saveWindowState();
    ClearTempFolder();
    QFile::remove(FFolders.FTempFolder + QStringLiteral("dvdogg.txt"));
    // rmdir removes only an empty folder, so any file still inside keeps the folder in place.
    if (QFileInfo(FFolders.FTempFolder).isDir())
        QDir().rmdir(FFolders.FTempFolder);
}

QString TAppCore::PrepareScriptsFolder() {
    const QString folder = FFolders.scriptFolder();
    if (!ensureFolder(folder))
        FPrompt.message(QStringLiteral("Error"),
                        QStringLiteral("Cannot find or create script folder!"),
                        TMessageIcon::Error);
    return folder;
}

void TAppCore::ClearTempFolder() {
    static const QStringList leftoverExtensions{QStringLiteral("log"), QStringLiteral("mbtree"),
                                                QStringLiteral("temp"), QStringLiteral("tmp")};
    const QDir folder(FFolders.FAppDataFolder);
    if (!folder.exists())
        return;
    if (!QFileInfo(FFolders.FAppDataFolder).isReadable()) {
        AddToLog(0, QStringLiteral("Error while clearing temp folder: ") +
                        QStringLiteral("cannot read ") + FFolders.FAppDataFolder);
        return;
    }
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isFile() && leftoverExtensions.contains(entry.suffix().toLower()))
            QFile::remove(entry.absoluteFilePath());
    }
}

void TAppCore::DeleteTempFiles() {
    DeleteTempImages();
    for (const QString& entry : FTempFilesToDelete) {
        // The signal and processEvents run before each entry, so a window keeps painting through a
        // long list.
        Q_EMIT processEventsWanted();
        QCoreApplication::processEvents();
        const QFileInfo info(entry);
        // An entry without a suffix is treated as a directory and removed with rmdir, which
        // requires it to be empty: job1 takes this branch, a.wav takes the file branch.
        if (info.suffix().isEmpty()) {
            if (!info.exists())
                AddToLog(0, QStringLiteral("Unable to find temp directory ") + entry);
            else if (QDir().rmdir(entry))
                AddToLog(0, QStringLiteral("Deleted temp directory ") + entry);
            else
                AddToLog(0, QStringLiteral("Cannot delete temp directory ") + entry);
        } else {
            if (!info.exists())
                AddToLog(0, QStringLiteral("Unable to find temp file ") + entry);
            else if (QFile::remove(entry))
                AddToLog(0, QStringLiteral("Deleted temp file ") + entry);
            else
                AddToLog(0, QStringLiteral("Cannot delete temp file ") + entry);
        }
    }
}

void TAppCore::DeleteTempImages() {
    const QDir folder(IncludeBackslash(FFolders.FTempFolder));
    if (!folder.exists())
        return;
    // Only top-level *.jpg files are removed, hidden ones included.
    for (const QString& name :
         folder.entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

} // namespace brivantor
