#pragma once

#include <QString>
#include <QStringList>

namespace brivantor {

// The languages whose tracks are chosen first when a source is added: each setting is a list of
// names separated by ";" ("english;eng;en" unless the user changed it).
struct TDefaultLanguages {
    QString audio = defaultSetting();
    QString subtitle = defaultSetting();

    static QString defaultSetting() { return QStringLiteral("english;eng;en"); }
    // The keys `defaud` and `defsub` of the section `options` of a settings file; a missing file
    // or key gives the default.
    static TDefaultLanguages FromSettingsFile(const QString& settingsFile);
    // The track to preselect among `labels` (upper-case texts): -1 when there is none; otherwise
    // the first track whose label holds the first language of `setting` (in upper case) that any
    // label holds, and 0 when no label holds any.
    static int SelectDefaultTrack(const QStringList& labels, const QString& setting);
};

} // namespace brivantor
