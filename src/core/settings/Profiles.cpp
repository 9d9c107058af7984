/*
 * Maps profile names to .pdo files in two folders, and reads, writes, lists and deletes them.
 * Every path comes from ProfileFilePath, which returns empty for an invalid name. So exists,
 * ReadProfile, SaveProfile and DeleteProfile all fail for such names without touching the disk.
 * The Load and Apply variants add a message through TUserPrompt on failure, while ReadProfile and
 * ListProfiles stay silent.
 */
#include "settings/Profiles.h"

#include "app/WorkingFolders.h"
#include "platform/UserPrompt.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brivantor {

namespace {

const QString kExtension = QStringLiteral(".pdo");
const QString kError = QStringLiteral("Error");

} // namespace

// Holds a trailing space, while ProfileFilePath compares only the first six characters, "[User]".
const QString TProfiles::UserPrefix = QStringLiteral("[User] ");

TProfiles::TProfiles(const QString& programFolder, const QString& appDataFolder)
    : FProfilesFolder(IncludeBackslash(programFolder) + QStringLiteral("Profiles/")),
      FAppDataFolder(IncludeBackslash(appDataFolder)) {}

bool TProfiles::IsValidFileName(const QString& name) {
    // Slashes and colons are refused, so a name cannot reach outside its folder.
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return false;
    }
    return true;
}

QString TProfiles::ProfileFilePath(const QString& name) const {
    if (!IsValidFileName(name))
        return {};
    // Example: "[User] Fast" maps to the app data folder plus "[User] Fast.pdo". "Fast" maps to
    // Profiles/Fast.pdo.
    const bool user = name.left(6) == QStringLiteral("[User]");
    return (user ? FAppDataFolder : FProfilesFolder) + name + kExtension;
}

bool TProfiles::exists(const QString& name) const {
    const QString path = ProfileFilePath(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QStringList TProfiles::namesIn(const QString& folder) const {
    // Only names ending exactly in ".pdo", so every listed name leads back to its file.
    QDir dir(folder, QStringLiteral("*") + kExtension, QDir::Name | QDir::IgnoreCase,
             QDir::Files | QDir::CaseSensitive);
    QStringList names;
    // Entries come sorted by name with case ignored, and only files with the exact lower-case
    // extension are listed.
    for (const QString& fileName : dir.entryList())
        names << fileName.chopped(kExtension.size());
    return names;
}

std::optional<QStringList> TProfiles::ListProfiles() const {
    // Only a missing Profiles folder fails. A missing app data folder just adds no user names.
    if (!QFileInfo(FProfilesFolder).isDir())
        return std::nullopt;
    return namesIn(FProfilesFolder) + namesIn(FAppDataFolder);
}

bool TProfiles::LoadProfiles(QStringList& list, TUserPrompt& prompt) const {
    const std::optional<QStringList> names = ListProfiles();
    if (!names) {
        prompt.message(kError, QStringLiteral("Cannot load profiles!"), TMessageIcon::Error);
        return false;
    }
    list = *names;
    return true;
}

std::optional<TProfile> TProfiles::ReadProfile(const QString& name) const {
    if (!exists(name))
        return std::nullopt;
    TProfile profile;
    // exists() has already confirmed the file, so the path here is never empty.
    profile.Read(TSettingsFile(ProfileFilePath(name)));
    return profile;
}

std::optional<TProfile> TProfiles::LoadProfile(const QString& name, TUserPrompt& prompt) const {
    std::optional<TProfile> profile = ReadProfile(name);
    if (!profile)
        prompt.message(kError, QStringLiteral("Cannot find profile file!"), TMessageIcon::Error);
    return profile;
}

bool TProfiles::ApplyProfile(const QString& name, ConversionSettings& settings,
                             TUserPrompt& prompt) const {
    const std::optional<TProfile> profile = LoadProfile(name, prompt);
    if (!profile)
        return false;
    profile->ApplyTo(settings);
    return true;
}

bool TProfiles::SaveProfile(const QString& name, const TProfile& profile, QString& error) const {
    const QString path = ProfileFilePath(name);
    if (path.isEmpty()) {
        error = QStringLiteral("Given profile name is not valid!");
        return false;
    }
    // The file object first loads any existing file, so keys the profile does not write keep their
    // old values on save.
    TSettingsFile file(path);
    profile.Write(file);
    if (!file.save()) {
        error = file.errorText();
        return false;
    }
    return true;
}

bool TProfiles::DeleteProfile(const QString& name) const {
    // A missing file returns false before remove is tried.
    return exists(name) && QFile::remove(ProfileFilePath(name));
}

} // namespace brivantor
