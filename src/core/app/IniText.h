#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brivantor {

// An INI text held in memory: section lines "[Name]" and value lines "key=value". Section and key
// names compare without regard to case; the spelling first seen is kept. Lines that are neither
// (comments, garbage) stay where they were so a rewrite loses nothing. Sections and keys are
// indexed, so reading or writing a key does not depend on how many the text holds.
//
// Values are read without their surrounding blanks. A value that begins or ends with a blank is
// written in double quotes so that it keeps them ("My Videos " becomes `"My Videos "`), and so is
// a value that would otherwise read back as such a quoted form. On reading, the quotes are taken
// off only from those forms: a quoted text whose inside begins or ends with a blank or is itself
// quoted. Any other value, quoted or not, reads as it stands.
class TIniText {
public:
    void parse(const QStringList& lines);
    QStringList lines() const;

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    // The value, or nullopt when the key is missing.
    std::optional<QString> find(const QString& section, const QString& key) const;
    // The value, or `defaultValue` when the key is missing.
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = {}) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    void removeKey(const QString& section, const QString& key);
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // A value as a value line holds it, and back.
    static QString encodeValue(const QString& value);
    static QString decodeValue(const QString& written);

private:
    struct TEntry {
        QString key;   // empty for a line kept verbatim
        QString value; // the value, or the verbatim line
    };
    struct TSection {
        QString name;
        std::vector<TEntry> entries;
        QHash<QString, std::size_t> keyIndex; // folded key -> position in `entries`
    };

    TSection* findSection(const QString& section);
    const TSection* findSection(const QString& section) const;
    TSection& addSection(const QString& section);
    static const TEntry* findEntry(const TSection& section, const QString& key);
    static void reindex(TSection& section);

    std::vector<TEntry> FPreamble; // lines before the first section
    std::vector<TSection> FSections;
    QHash<QString, std::size_t> FSectionIndex; // folded name -> position in `FSections`
};

} // namespace brivantor
