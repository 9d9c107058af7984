#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brivantor {

// An INI text held in memory: section lines "[Name]" and value lines "key=value". Section and key
// names compare without regard to case; the spelling first seen is kept. Lines that are neither
// (comments, garbage) stay where they were so a rewrite loses nothing.
class TIniText {
public:
    void parse(const QStringList& lines);
    QStringList lines() const;

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    // The value as written, or nullopt when the key is missing.
    std::optional<QString> find(const QString& section, const QString& key) const;
    // The value, or `defaultValue` when the key is missing.
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = {}) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    void removeKey(const QString& section, const QString& key);
    QStringList sections() const;
    QStringList keys(const QString& section) const;

private:
    struct TEntry {
        QString key;   // empty for a line kept verbatim
        QString value; // the value, or the verbatim line
    };
    struct TSection {
        QString name;
        std::vector<TEntry> entries;
    };

    TSection* findSection(const QString& section);
    const TSection* findSection(const QString& section) const;
    static const TEntry* findEntry(const TSection& section, const QString& key);

    std::vector<TEntry> FPreamble; // lines before the first section
    std::vector<TSection> FSections;
};

} // namespace brivantor
