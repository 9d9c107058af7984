#pragma once

#include "settings/Profile.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace brivantor {

class TUserPrompt;
struct ConversionSettings;

// The profile files: the built-in ones in the `Profiles` folder beside the program and the
// user's "[User] name.pdo" files in the application data folder. A profile's name is its file
// name without ".pdo"; names that are not valid file names never reach the file system.
class TProfiles {
public:
    static const QString UserPrefix; // "[User] "

    TProfiles(const QString& programFolder, const QString& appDataFolder);

    QString profilesFolder() const { return FProfilesFolder; }
    QString appDataFolder() const { return FAppDataFolder; }

    // Not empty and free of the characters  " * / : < > ? \ |
    static bool IsValidFileName(const QString& name);
    // The file of a name: the application data folder for names beginning with "[User]", the
    // `Profiles` folder otherwise. Empty for a name that is not a valid file name.
    QString ProfileFilePath(const QString& name) const;
    bool exists(const QString& name) const;

    // The built-in names, then the user names, each group sorted by name; nullopt when the
    // `Profiles` folder does not exist.
    std::optional<QStringList> ListProfiles() const;
    // Refills `list`; a missing `Profiles` folder shows "Cannot load profiles!" and keeps it.
    bool LoadProfiles(QStringList& list, TUserPrompt& prompt) const;

    // Reads a profile; nullopt when its file is missing.
    std::optional<TProfile> ReadProfile(const QString& name) const;
    // Reads a profile; a missing file shows "Cannot find profile file!".
    std::optional<TProfile> LoadProfile(const QString& name, TUserPrompt& prompt) const;
    // Reads a profile and copies it into the settings; false (settings untouched) when missing.
    bool ApplyProfile(const QString& name, ConversionSettings& settings, TUserPrompt& prompt) const;
    // Writes a profile's file, creating it when needed; false with `error` set on failure.
    bool SaveProfile(const QString& name, const TProfile& profile, QString& error) const;
    // Deletes a profile's file; false when it is missing or cannot be deleted.
    bool DeleteProfile(const QString& name) const;

private:
    QStringList namesIn(const QString& folder) const;

    QString FProfilesFolder;
    QString FAppDataFolder;
};

} // namespace brivantor
