/*
 * Reads an INI file into a TIniText when constructed and writes the whole text back on save. A
 * missing file gives empty text and stays readable. A file that exists but cannot be opened sets
 * FReadable false and leaves the text empty. Reads fall back to the caller's default when a key is
 * absent. Writes change only the in-memory text until save is called.
 */
#include "settings/SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace brivantor {

TSettingsFile::TSettingsFile(const QString& filePath) : FFilePath(filePath) {
    QFile file(filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        FReadable = false;
        return;
    }
    QByteArray bytes = file.readAll();
    file.close();
    // A UTF-8 byte order mark is dropped so the first line parses like the others.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    // Old editors end lines with "\r" alone; a value never holds one (saving writes it as a
    // blank), so every kind of line end is read as one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FText.parse(text.split(QLatin1Char('\n')));
}

QString TSettingsFile::readString(const QString& section, const QString& key,
                                  const QString& defaultValue) const {
    return FText.value(section, key, defaultValue);
}

int TSettingsFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const std::optional<QString> text = FText.find(section, key);
    if (!text)
        return defaultValue;
    bool ok = false;
    const QString trimmed = text->trimmed();
    // Example: " 42 " reads 42, while "4x" or an empty value gives the default.
    const int value = trimmed.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool TSettingsFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    // Example: "2" reads true, and "abc" with default true reads true through the fallback 1.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TSettingsFile::writeString(const QString& section, const QString& key, const QString& value) {
    // Line breaks become blanks so that every value stays on one INI line.
    QString singleLine = value;
    singleLine.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    FText.setValue(section, key, singleLine);
}

void TSettingsFile::writeInteger(const QString& section, const QString& key, int value) {
    FText.setValue(section, key, QString::number(value));
}

void TSettingsFile::writeBool(const QString& section, const QString& key, bool value) {
    FText.setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TSettingsFile::valueExists(const QString& section, const QString& key) const {
    return FText.hasKey(section, key);
}

bool TSettingsFile::save() {
    // QSaveFile writes to a temporary file, and commit replaces the original only when everything
    // was written.
    QSaveFile file(FFilePath);
    if (!file.open(QIODevice::WriteOnly)) {
        FErrorText = QStringLiteral("Cannot write %1: %2").arg(FFilePath, file.errorString());
        return false;
    }
    QByteArray bytes;
    for (const QString& line : FText.lines())
        bytes += line.toUtf8() + '\n';
    file.write(bytes);
    if (!file.commit()) {
        FErrorText = QStringLiteral("Cannot write %1: %2").arg(FFilePath, file.errorString());
        return false;
    }
    // Cleared so a previous failure's text is not reported after a successful save.
    FErrorText.clear();
    return true;
}

} // namespace brivantor
