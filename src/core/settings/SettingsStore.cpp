/*
 * Holds the program's in-memory settings (conversion options, program options, window state and
 * the profile name list) and ties them to Settings.ini and the profile files. Each Save method
 * opens the current Settings.ini, writes only its own group into it and commits it, so groups
 * saved separately keep each other's keys. Signals tell the windows when the profile list, the
 * conversion settings or the trimming choice change. LoadWindowState receives the current size of
 * the profile list.
 */
#include "settings/SettingsStore.h"

#include "app/AppCore.h"
#include "log/AppLog.h"
#include "platform/SystemInfo.h"
#include "platform/UserPrompt.h"
#include "settings/ConversionLists.h"
#include "settings/FontList.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFileInfo>

namespace brivantor {

TSettingsStore::TSettingsStore(const TPaths& paths, TUserPrompt& prompt, QObject* parent)
    : QObject(parent), FPaths(paths), FPrompt(prompt),
      FProfiles(paths.programFolder, paths.appDataFolder),
      FProcessors(TSystemInfo::logicalProcessorCount()) {
    // Defaults used until a Load method reads Settings.ini. ProcessNumber holds the preselected
    // row, not the stored default.
    FConversion.OutputFolder = paths.defaultOutputFolder;
    FWindowState.LastDir = paths.documentsFolder;
    FProgram.ProcessNumber = ProgramSettings::InitialProcessNumber(FProcessors);
}

TSettingsStore::TPaths TSettingsStore::pathsOf(const TAppCore& core) {
    const TWorkingFolders& folders = core.folders();
    TPaths paths;
    paths.settingsFile = folders.settingsFile();
    paths.programFolder = core.programFolder();
    paths.appDataFolder = folders.FAppDataFolder;
    paths.defaultOutputFolder = folders.FMyDocFolder;
    // cleanPath drops a trailing slash, so path() gives the parent folder. Example: "C:/Docs/Out/"
    // gives "C:/Docs".
    paths.documentsFolder = QFileInfo(QDir::cleanPath(folders.FMyDocFolder)).path();
    return paths;
}

// Every failure is logged. The message box appears once, and again only after a save has
// succeeded.
bool TSettingsStore::commit(TSettingsFile& file) {
    if (file.save()) {
        FSaveFailureShown = false;
        return true;
    }
    AddToLog(0, QStringLiteral("Settings could not be saved: ") + file.errorText());
    if (!FSaveFailureShown) {
        FSaveFailureShown = true;
        FPrompt.message(QStringLiteral("Error"),
                        QStringLiteral("Settings could not be saved!\n") + file.errorText(),
                        TMessageIcon::Error);
    }
    return false;
}

void TSettingsStore::LoadSettings() {
    FConversion.LoadSettings(TSettingsFile(FPaths.settingsFile));
}

bool TSettingsStore::SaveSettings() {
    TSettingsFile file(FPaths.settingsFile);
    FConversion.SaveSettings(file);
    return commit(file);
}

void TSettingsStore::LoadEffects() {
    FConversion.LoadEffects(TSettingsFile(FPaths.settingsFile));
}

bool TSettingsStore::SaveEffects() {
    TSettingsFile file(FPaths.settingsFile);
    FConversion.SaveEffects(file);
    return commit(file);
}

void TSettingsStore::LoadFontList(const TFontInfoList& fonts) {
    FProgram.SetFontList(fonts, TFontList::PreferredRow(fonts));
}

void TSettingsStore::LoadProgramSettings() {
    FProgram.LoadProgramSettings(TSettingsFile(FPaths.settingsFile), FProcessors);
}

bool TSettingsStore::SaveProgramSettings() {
    TSettingsFile file(FPaths.settingsFile);
    FProgram.SaveProgramSettings(file);
    const bool saved = commit(file);
    // Emitted even when saving failed, with the value now held in memory.
    Q_EMIT trimmingChanged(!FProgram.DontTrim);
    return saved;
}

bool TSettingsStore::ResetProgramSettings() {
    if (!FPrompt.question(QStringLiteral("Reset"),
                          QStringLiteral("Reset all settings to their default values?")))
        return false;
    FProgram.Reset(FProcessors);
    // The save's result is not checked; true means only that the user agreed.
    SaveProgramSettings();
    return true;
}

void TSettingsStore::LoadWindowState() {
    FWindowState.LoadWindowState(TSettingsFile(FPaths.settingsFile), FConversion,
                                 static_cast<int>(FProfileNames.size()), FPaths.defaultOutputFolder,
                                 FPaths.documentsFolder);
    Q_EMIT profilesReloaded();
    // The trimming signal uses the window state's DontTrim value.
    Q_EMIT trimmingChanged(!FWindowState.DontTrim);
}

bool TSettingsStore::SaveWindowState() {
    TSettingsFile file(FPaths.settingsFile);
    FWindowState.SaveWindowState(file, FConversion);
    return commit(file);
}

QString TSettingsStore::profileName(int index) const {
    return TConversionLists::label(FProfileNames, index);
}

bool TSettingsStore::ReloadProfiles(int mainIndex) {
    // The list is refilled, or kept when the Profiles folder is missing, and the row is then
    // checked against it.
    const bool loaded = FProfiles.LoadProfiles(FProfileNames, FPrompt);
    setMainProfileIndex(mainIndex);
    return loaded;
}

void TSettingsStore::setMainProfileIndex(int index) {
    // An index outside the list becomes -1.
    FWindowState.ProfileIndex = TConversionLists::rowOrNone(FProfileNames, index);
    Q_EMIT profilesReloaded();
}

bool TSettingsStore::ApplyProfile(const QString& name) {
    if (!FProfiles.ApplyProfile(name, FConversion, FPrompt))
        return false;
    Q_EMIT conversionChanged();
    return true;
}

void TSettingsStore::ProfileListChange(int index) {
    // Emits no profilesReloaded; a successful apply emits conversionChanged instead.
    FWindowState.ProfileIndex = TConversionLists::rowOrNone(FProfileNames, index);
    const QString name = profileName(FWindowState.ProfileIndex);
    if (!name.isEmpty())
        ApplyProfile(name);
}

bool TSettingsStore::ChooseProfile(const QString& name) {
    // An empty list is loaded on first use.
    if (FProfileNames.isEmpty())
        ReloadProfiles(-1);
    const int row = static_cast<int>(FProfileNames.indexOf(name));
    // A name not in the list leaves the row as it was but is still applied when its file exists.
    if (row >= 0)
        setMainProfileIndex(row);
    return ApplyProfile(name);
}

} // namespace brivantor
