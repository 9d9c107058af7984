/*
 * Reads the default track languages from a settings file and picks the track to preselect among a
 * source's track labels.
 */
#include "sources/DefaultLanguages.h"

#include "settings/SettingsFile.h"

namespace brivantor {

TDefaultLanguages TDefaultLanguages::FromSettingsFile(const QString& settingsFile) {
    const TSettingsFile settings(settingsFile);
    const QString section = QStringLiteral("options");
    TDefaultLanguages languages;
    languages.audio = settings.readString(section, QStringLiteral("defaud"), defaultSetting());
    languages.subtitle = settings.readString(section, QStringLiteral("defsub"), defaultSetting());
    return languages;
}

int TDefaultLanguages::SelectDefaultTrack(const QStringList& labels, const QString& setting) {
    if (labels.isEmpty())
        return -1;
    // Languages are tried in their listed order and tracks within each, so with "english;eng;en"
    // and the labels "FRE, AC3" and "ENG, AAC", "ENGLISH" matches neither and "ENG" picks track 1.
    for (const QString& language : setting.split(QLatin1Char(';'))) {
        const QString wanted = language.toUpper();
        for (qsizetype track = 0; track < labels.size(); ++track) {
            if (labels.at(track).contains(wanted, Qt::CaseSensitive))
                return static_cast<int>(track);
        }
    }
    // No language matched any label: the first track.
    return 0;
}

} // namespace brivantor
