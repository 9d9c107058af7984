#pragma once

#include "settings/ConversionSettings.h"
#include "settings/Profiles.h"
#include "settings/ProgramSettings.h"
#include "settings/WindowState.h"

#include <QObject>
#include <QStringList>

namespace brivantor {

class TAppCore;
class TSettingsFile;
class TUserPrompt;

// The conversion settings, the program settings, the main-window state and the profile list for
// the whole run, with their loading and saving in `Settings.ini`. Every load or save opens the
// file, reads or writes its keys and closes it again, so keys of other owners survive. A save
// that fails is logged and shown once; the values in memory stay as they are.
class TSettingsStore : public QObject {
    Q_OBJECT
public:
    struct TPaths {
        QString settingsFile;
        QString programFolder;
        QString appDataFolder;
        QString defaultOutputFolder; // default of `Out`
        QString documentsFolder;     // default of `LastDir`
    };

    TSettingsStore(const TPaths& paths, TUserPrompt& prompt, QObject* parent = nullptr);
    // The paths of a started core.
    static TPaths pathsOf(const TAppCore& core);

    ConversionSettings& conversion() { return FConversion; }
    const ConversionSettings& conversion() const { return FConversion; }
    ProgramSettings& program() { return FProgram; }
    const ProgramSettings& program() const { return FProgram; }
    TWindowState& windowState() { return FWindowState; }
    const TWindowState& windowState() const { return FWindowState; }
    const TProfiles& profiles() const { return FProfiles; }
    const TPaths& paths() const { return FPaths; }
    TUserPrompt& prompt() { return FPrompt; }

    int processorCount() const { return FProcessors; }
    // Tests pretend another machine.
    void setProcessorCount(int processors) { FProcessors = processors; }

    // Codec options (`LoadSettings`/`SaveSettings`) and filters (`LoadEffects`/`SaveEffects`).
    void LoadSettings();
    bool SaveSettings();
    void LoadEffects();
    bool SaveEffects();

    // The settings window's values: the font list first (a regular sans-serif font selected where
    // one is listed), then the stored keys.
    void LoadFontList(const TFontInfoList& fonts);
    void LoadProgramSettings();
    // Saves and announces the trimming rule.
    bool SaveProgramSettings();
    // "Reset": asks "Reset all settings to their default values?", then resets and saves.
    bool ResetProgramSettings();

    // The main-window state, read after the profile list was filled.
    void LoadWindowState();
    bool SaveWindowState();

    // The profile list shared by the main window and the editor.
    const QStringList& profileNames() const { return FProfileNames; }
    QString profileName(int index) const;
    // Refills the list (a missing `Profiles` folder is shown and keeps the old names), selects
    // `mainIndex` in the main window's list (no row when out of range) and announces it.
    bool ReloadProfiles(int mainIndex);
    // Selects a row of the main window's list without applying it (no row when out of range).
    void setMainProfileIndex(int index);
    // Copies the named profile into the conversion settings; the missing file is shown.
    bool ApplyProfile(const QString& name);
    // What the main window's "Profiles:" list does on a choice or "Apply": applies the profile
    // of the selected row when there is one.
    void ProfileListChange(int index);
    // Chooses a profile by name as the main window's list does (command lines): selects its row
    // when it is listed and applies it; a name without a file gets the missing-file message.
    bool ChooseProfile(const QString& name);

Q_SIGNALS:
    // The profile names or the main list's selection changed.
    void profilesReloaded();
    // Conversion settings changed outside the windows that show them (profile applied).
    void conversionChanged();
    // After the program settings were saved and after the window state was loaded: whether the
    // "Trim" menu entries are enabled.
    void trimmingChanged(bool enabled);

private:
    bool commit(TSettingsFile& file);

    TPaths FPaths;
    TUserPrompt& FPrompt;
    TProfiles FProfiles;
    ConversionSettings FConversion;
    ProgramSettings FProgram;
    TWindowState FWindowState;
    QStringList FProfileNames;
    int FProcessors;
    bool FSaveFailureShown = false;
};

} // namespace brivantor
