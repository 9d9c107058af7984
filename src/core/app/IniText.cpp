/*
 * Holds INI text in memory so values can be read and changed while comments, unknown lines and
 * order survive a write back through lines(). Sections and entries are kept in vectors in file
 * order. FSectionIndex and each section's keyIndex map case-folded names to positions in those
 * vectors, and every change that moves entries keeps the positions right. Values are unquoted on
 * parse and quoted again on output only when needed.
 */
#include "app/IniText.h"

namespace brivantor {

namespace {

const QLatin1Char kQuote('"');

// Names compare without regard to case; the index holds them folded.
QString folded(const QString& name) {
    return name.toCaseFolded();
}

bool isQuoted(const QString& text) {
    return text.size() >= 2 && text.startsWith(kQuote) && text.endsWith(kQuote);
}

bool hasEdgeBlank(const QString& text) {
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

} // namespace

QString TIniText::encodeValue(const QString& value) {
    // Quotes a value that starts or ends with a blank, or that decodeValue would change. A value
    // of space-a becomes "space-a" in quotes, and a value that is itself quoted around a blank
    // gets a second pair of quotes, so it reads back unchanged.
    if (hasEdgeBlank(value) || decodeValue(value) != value)
        return kQuote + value + kQuote;
    return value;
}

QString TIniText::decodeValue(const QString& written) {
    if (!isQuoted(written))
        return written;
    const QString inside = written.mid(1, written.size() - 2);
    // One pair of quotes is stripped only when the inside needs them: quotes around space-a give
    // space-a, while quotes around abc are kept as written.
    return hasEdgeBlank(inside) || isQuoted(inside) ? inside : written;
}

void TIniText::parse(const QStringList& lines) {
    FPreamble.clear();
    FSections.clear();
    FSectionIndex.clear();
    TSection* current = nullptr;
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        // A repeated header reopens the existing section, so its keys merge into the first
        // occurrence.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = findSection(name);
            if (!current)
                current = &addSection(name);
            continue;
        }
        std::vector<TEntry>& target = current ? current->entries : FPreamble;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const bool isComment =
            line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'));
        // Comments, lines with no key before the equals sign, and everything before the first
        // header are kept verbatim and untrimmed. Fully empty lines are dropped, but lines holding
        // only blanks are kept.
        if (equals <= 0 || isComment || !current) {
            if (!rawLine.isEmpty())
                target.push_back({QString(), rawLine});
            continue;
        }
        const QString key = line.left(equals).trimmed();
        // The first occurrence wins, as with the platform's INI reader.
        if (!current->keyIndex.contains(folded(key))) {
            // Each key is indexed at its position before the push. A later duplicate is dropped
            // entirely and does not come back in lines().
            current->keyIndex.insert(folded(key), target.size());
            target.push_back({key, decodeValue(line.mid(equals + 1).trimmed())});
        }
    }
}

QStringList TIniText::lines() const {
    QStringList result;
    for (const TEntry& entry : FPreamble)
        result << entry.value;
    for (const TSection& section : FSections) {
        // Section names are written with the spelling first seen, keyed values are re-encoded, and
        // verbatim lines are written exactly as stored.
        result << QLatin1Char('[') + section.name + QLatin1Char(']');
        for (const TEntry& entry : section.entries)
            result << (entry.key.isEmpty()
                           ? entry.value
                           : entry.key + QLatin1Char('=') + encodeValue(entry.value));
    }
    return result;
}

bool TIniText::hasSection(const QString& section) const {
    return findSection(section) != nullptr;
}

bool TIniText::hasKey(const QString& section, const QString& key) const {
    return find(section, key).has_value();
}

// A missing section and a missing key both give nullopt, which value turns into its default.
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
    if (!target)
        target = &addSection(section);
    const auto known = target->keyIndex.constFind(folded(key));
    if (known != target->keyIndex.cend()) {
        target->entries[*known].value = value;
        return;
    }
    // New keys go after the section's last key, ahead of trailing verbatim lines; only those
    // keyless lines move, so the index stays valid.
    auto insertAt = target->entries.end();
    while (insertAt != target->entries.begin() && std::prev(insertAt)->key.isEmpty())
        --insertAt;
    // With entries a=1, ;x, b=2, ;y the new key lands at position 3, and only ;y shifts.
    const std::size_t position = insertAt - target->entries.begin();
    target->entries.insert(insertAt, {key, value});
    target->keyIndex.insert(folded(key), position);
}

void TIniText::removeKey(const QString& section, const QString& key) {
    TSection* target = findSection(section);
    if (!target || !target->keyIndex.contains(folded(key)))
        return;
    // At most one entry can match, since parse and setValue never store a key twice. Erasing still
    // shifts later entries, so the whole index is rebuilt.
    std::erase_if(target->entries, [&](const TEntry& entry) {
        return !entry.key.isEmpty() && folded(entry.key) == folded(key);
    });
    reindex(*target);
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
    const auto found = FSectionIndex.constFind(folded(section));
    // The returned pointer stays valid only until addSection grows FSections.
    return found == FSectionIndex.cend() ? nullptr : &FSections[*found];
}

const TIniText::TSection* TIniText::findSection(const QString& section) const {
    return const_cast<TIniText*>(this)->findSection(section);
}

TIniText::TSection& TIniText::addSection(const QString& section) {
    // The new section's position is the vector size before the push.
    FSectionIndex.insert(folded(section), FSections.size());
    FSections.push_back({section, {}, {}});
    return FSections.back();
}

const TIniText::TEntry* TIniText::findEntry(const TSection& section, const QString& key) {
    const auto found = section.keyIndex.constFind(folded(key));
    return found == section.keyIndex.cend() ? nullptr : &section.entries[*found];
}

void TIniText::reindex(TSection& section) {
    section.keyIndex.clear();
    // Keyless verbatim entries are skipped, and every keyed entry gets its current position.
    for (std::size_t i = 0; i < section.entries.size(); ++i) {
        if (!section.entries[i].key.isEmpty())
            section.keyIndex.insert(folded(section.entries[i].key), i);
    }
}

} // namespace brivantor
