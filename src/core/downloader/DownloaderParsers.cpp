#include "downloader/DownloaderParsers.h"

#include "platform/OutsideValue.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace brivantor {

namespace {

const QString kFormatHeader = QStringLiteral("format code extension resolution note");
const QString kSubtitlesPhrase = QStringLiteral("Available subtitles for video:");
const QString kSubtitleTablePhrase = QStringLiteral("Available subtitles for ");

bool isDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar character : text) {
        if (character < QLatin1Char('0') || character > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The subtitle table's header: "Language Formats", or "Language Name Formats" when the site
// names its languages.
bool isSubtitleTableHeader(const QString& line) {
    const QString collapsed = line.simplified();
    return collapsed.startsWith(QLatin1String("Language ")) &&
           collapsed.endsWith(QLatin1String("Formats"));
}

QStringList languagesOfTable(const QStringList& lines, qsizetype header) {
    QStringList languages;
    for (qsizetype index = header + 1; index < lines.size(); ++index) {
        const QString row = lines.at(index).trimmed();
        if (row.isEmpty() || IsToolMessage(row) || row.contains(QLatin1String("has no ")))
            break;
        languages << row.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    }
    return languages;
}

// A line of dashes (and the column bars of yt-dlp's own layout) under a table's header.
bool isRule(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (const QChar character : trimmed) {
        if (character != QLatin1Char('-') && character != QChar(0x2500) &&
            character != QLatin1Char('|') && character != QChar(0x2502) &&
            character != QLatin1Char(' '))
            return false;
    }
    return true;
}

QString withoutExtension(const QString& line) {
    const qsizetype dot = line.lastIndexOf(QLatin1Char('.'));
    const qsizetype folder = line.lastIndexOf(QLatin1Char('/'));
    return dot > folder ? line.left(dot) : line;
}

} // namespace

bool IsToolMessage(const QString& line) {
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('[')) || trimmed.startsWith(QLatin1String("WARNING:")) ||
           trimmed.startsWith(QLatin1String("ERROR:"));
}

bool IsFormatTableHeader(const QString& line) {
    return line.simplified().startsWith(kFormatHeader);
}

std::optional<TTypeInfo> ParseFormatLine(const QString& line) {
    const QStringList pieces = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    TTypeInfo info{pieces.at(0), pieces.at(1)};
    for (qsizetype index = 2; index < pieces.size(); ++index) {
        if (pieces.at(index) != QLatin1String(","))
            info.Info += QStringLiteral(", ") + pieces.at(index);
    }
    return info;
}

QString GetExtension(const QString& description) {
    return description.section(QLatin1Char(','), 0, 0);
}

bool IsFormatRow(const QString& line) {
    for (const QChar character : line) {
        if (character.category() == QChar::Other_Control)
            return false;
    }
    const std::optional<TTypeInfo> info = ParseFormatLine(line);
    return info && TOutsideValue::IsSafeToken(info->ID) && !IsToolMessage(line);
}

TFormatTable ParseFormatTable(const QStringList& lines) {
    TFormatTable table;
    qsizetype index = 0;
    while (index < lines.size() && !IsFormatTableHeader(lines.at(index).trimmed()))
        ++index;
    if (index == lines.size())
        return table;
    table.HeaderFound = true;
    ++index;
    // yt-dlp's own table (without the youtube-dl layout) rules its header off with dashes.
    if (index < lines.size() && isRule(lines.at(index)))
        ++index;
    // The table ends at the first line that is not a row. What follows it is the tool's report
    // of what it would download ("[info] ID: Downloading 1 format(s): 0"), and the ID is the
    // site's: an id holding a line break prints a second line that looks like a row, and read as
    // one it would become every entry's default format.
    for (; index < lines.size(); ++index) {
        const QString row = lines.at(index).trimmed();
        if (!IsFormatRow(row))
            break;
        const std::optional<TTypeInfo> info = ParseFormatLine(row);
        table.FormatList << info->Info.trimmed().toUpper();
        table.FormatInts << info->ID;
    }
    for (const QString& description : table.FormatList)
        table.OutExt << QLatin1Char('.') + GetExtension(description).trimmed();
    return table;
}

QString ParseFileName(const QStringList& lines) {
    // The tool's warnings come before the name; a warning is never the name.
    QStringList kept;
    for (const QString& line : lines) {
        if (!IsToolMessage(line))
            kept << line;
    }
    for (qsizetype index = kept.size() - 1; index >= 1; --index) {
        if (kept.at(index).trimmed().isEmpty())
            kept.removeAt(index);
    }
    if (kept.isEmpty())
        return {};
    return withoutExtension(kept.size() == 1 ? kept.at(0) : kept.at(1));
}

QStringList ParseSubtitles(const QStringList& lines) {
    QStringList languages;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString line = lines.at(index).trimmed();
        const qsizetype phrase = line.indexOf(kSubtitlesPhrase, 0, Qt::CaseInsensitive);
        if (phrase >= 0) {
            const QString rest = line.mid(phrase + kSubtitlesPhrase.size());
            if (!rest.contains(kNoSubtitles, Qt::CaseInsensitive))
                languages = rest.split(QLatin1Char(','));
            continue;
        }
        // "[info] Available subtitles for <id>:" and then a table of one row per language.
        if (line.startsWith(QLatin1String("[info] ") + kSubtitleTablePhrase) &&
            index + 1 < lines.size() && isSubtitleTableHeader(lines.at(index + 1)))
            languages = languagesOfTable(lines, index + 1);
    }
    QStringList choices{kNoSubtitles};
    for (const QString& language : languages) {
        if (!language.trimmed().isEmpty())
            choices << language.trimmed().toUpper();
    }
    return choices;
}

QStringList ParsePlaylistIds(const QStringList& lines) {
    QStringList ids;
    for (const QString& line : lines) {
        // The generic extractor's "WARNING: [generic] Falling back ..." is not an id.
        if (line.trimmed().size() > 3 && !IsToolMessage(line))
            ids << line;
    }
    return ids;
}

QList<TPlaylistEntry> ParsePlaylistEntries(const QStringList& lines) {
    QList<TPlaylistEntry> entries;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QLatin1Char('{')))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(trimmed.toUtf8());
        if (!document.isObject())
            continue;
        const QJsonObject object = document.object();
        TPlaylistEntry entry{object.value(QLatin1String("id")).toString(),
                             object.value(QLatin1String("webpage_url")).toString(),
                             object.value(QLatin1String("url")).toString()};
        if (!entry.Id.trimmed().isEmpty())
            entries << entry;
    }
    return entries;
}

int DownloadPercent(const QString& line) {
    static const QString marker = QStringLiteral("[download]");
    const qsizetype start = line.indexOf(marker);
    if (start < 0)
        return 0;
    const qsizetype percent = line.indexOf(QLatin1Char('%'), start);
    if (percent < 0)
        return 0;
    // "45.3" and "100" (the last line carries no decimals) both count by their whole part.
    const QString number = line.mid(start + marker.size(), percent - start - marker.size())
                               .trimmed()
                               .section(QLatin1Char('.'), 0, 0);
    return isDigits(number) ? number.toInt() : 0;
}

} // namespace brivantor
