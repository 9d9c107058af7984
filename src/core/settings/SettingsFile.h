#pragma once

#include "app/IniText.h"

#include <QString>

namespace brivantor {

// One INI file on disk (`Settings.ini`, `*.pdo`, `Pos.ini`). Opening reads the whole file and
// closes it; `save` writes a temporary file beside it and renames it over the original, so a
// crash never leaves a truncated file. Booleans are written "1"/"0" and any non-zero integer reads
// true; integers that do not parse give the default; texts are kept as they stand.
class TSettingsFile {
public:
    explicit TSettingsFile(const QString& filePath);

    QString filePath() const { return FFilePath; }
    // False when the file exists but could not be read.
    bool readable() const { return FReadable; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    bool sectionExists(const QString& section) const { return FText.hasSection(section); }
    bool valueExists(const QString& section, const QString& key) const;
    const TIniText& text() const { return FText; }

    // Writes the file; false with `errorText()` set when that failed (the old file stays).
    bool save();
    QString errorText() const { return FErrorText; }

private:
    QString FFilePath;
    TIniText FText;
    bool FReadable = true;
    QString FErrorText;
};

} // namespace brivantor
