#include "app/IniText.h"

namespace brivantor {

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void TIniText::parse(const QStringList& lines) {
    FPreamble.clear();
    FSections.clear();
    TSection* current = nullptr;
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = findSection(name);
            if (!current) {
                FSections.push_back({name, {}});
                current = &FSections.back();
            }
            continue;
        }
        std::vector<TEntry>& target = current ? current->entries : FPreamble;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const bool isComment =
            line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'));
        if (equals <= 0 || isComment || !current) {
            if (!rawLine.isEmpty())
                target.push_back({QString(), rawLine});
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (findEntry(*current, key))
            continue; // the first occurrence wins, as with the platform's INI reader
        target.push_back({key, value});
    }
}

QStringList TIniText::lines() const {
    QStringList result;
    for (const TEntry& entry : FPreamble)
        result << entry.value;
    for (const TSection& section : FSections) {
        result << QLatin1Char('[') + section.name + QLatin1Char(']');
        for (const TEntry& entry : section.entries)
            result << (entry.key.isEmpty() ? entry.value
                                           : entry.key + QLatin1Char('=') + entry.value);
    }
    return result;
}

bool TIniText::hasSection(const QString& section) const {
    return findSection(section) != nullptr;
}

bool TIniText::hasKey(const QString& section, const QString& key) const {
    return find(section, key).has_value();
}

std::optional<QString> TIniText::find(const QString& section, const QString& key) const {
    const TSection* found = findSection(section);
    if (!found)
        return std::nullopt;
    const TEntry* entry = findEntry(*found, key);
    if (!entry)
        return std::nullopt;
    return entry->value;
}

QString TIniText::value(const QString& section, const QString& key,
                        const QString& defaultValue) const {
    return find(section, key).value_or(defaultValue);
}

void TIniText::setValue(const QString& section, const QString& key, const QString& value) {
    TSection* target = findSection(section);
    if (!target) {
        FSections.push_back({section, {}});
        target = &FSections.back();
    }
    for (TEntry& entry : target->entries) {
        if (!entry.key.isEmpty() && sameName(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    // New keys go after the section's last key, ahead of trailing verbatim lines.
    auto insertAt = target->entries.end();
    while (insertAt != target->entries.begin() && std::prev(insertAt)->key.isEmpty())
        --insertAt;
    target->entries.insert(insertAt, {key, value});
}

void TIniText::removeKey(const QString& section, const QString& key) {
    TSection* target = findSection(section);
    if (!target)
        return;
    std::erase_if(target->entries, [&](const TEntry& entry) {
        return !entry.key.isEmpty() && sameName(entry.key, key);
    });
}

QStringList TIniText::sections() const {
    QStringList result;
    for (const TSection& section : FSections)
        result << section.name;
    return result;
}

QStringList TIniText::keys(const QString& section) const {
    QStringList result;
    if (const TSection* found = findSection(section)) {
        for (const TEntry& entry : found->entries) {
            if (!entry.key.isEmpty())
                result << entry.key;
        }
    }
    return result;
}

TIniText::TSection* TIniText::findSection(const QString& section) {
    for (TSection& candidate : FSections) {
        if (sameName(candidate.name, section))
            return &candidate;
    }
    return nullptr;
}

const TIniText::TSection* TIniText::findSection(const QString& section) const {
    return const_cast<TIniText*>(this)->findSection(section);
}

const TIniText::TEntry* TIniText::findEntry(const TSection& section, const QString& key) {
    for (const TEntry& entry : section.entries) {
        if (!entry.key.isEmpty() && sameName(entry.key, key))
            return &entry;
    }
    return nullptr;
}

} // namespace brivantor
