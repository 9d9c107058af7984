/*
 * Builds the list of TrueType font files, either from fontconfig's whole configuration or from
 * given folders, and names each by its full name, its family or the file's base name. Both lists
 * are sorted by path. PreferredRow asks fontconfig to rank every font for a regular sans-serif
 * pattern and takes the first ranked file the list holds. The system list and PreferredRow call
 * FcInit first and destroy every fontconfig object they create before returning.
 */
#include "settings/FontList.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <fontconfig/fontconfig.h>

namespace brivantor {

namespace {

// Only the suffix counts, in any letter case: "Arial.TTF" passes, while ".otf" and ".ttc" files do
// not, whatever they contain.
bool isTrueTypeFile(const QString& path) {
    return QFileInfo(path).suffix().toLower() == QLatin1String("ttf");
}

// Reads the first value of a string property. A missing property or a null value gives an empty
// text, and blanks around the value are trimmed.
QString patternText(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value)).trimmed();
}

// The descriptive name of a font: its full name, else its family, else the file's base name.
QString descriptiveName(FcPattern* pattern, const QString& path) {
    // A null pattern, from a file FcFreeTypeQuery could not read, skips both lookups. The name
    // then comes from the file, so "/fonts/My.Font.ttf" gives "My.Font".
    QString name = pattern ? patternText(pattern, FC_FULLNAME) : QString();
    if (name.isEmpty() && pattern)
        name = patternText(pattern, FC_FAMILY);
    return name.isEmpty() ? QFileInfo(path).completeBaseName() : name;
}

void sortByPath(TFontInfoList& fonts) {
    std::sort(fonts.begin(), fonts.end(), [](const TFontInfoPair& a, const TFontInfoPair& b) {
        return a.FontFilePath < b.FontFilePath;
    });
}

} // namespace

TFontInfoList TFontList::LoadFontList() {
    TFontInfoList fonts;
    // Without fontconfig there is nothing to list, so the result is an empty list.
    if (!FcInit())
        return fonts;
    FcPattern* pattern = FcPatternCreate();
    // The empty pattern matches every font. Only the file, the two names and the face index are
    // fetched, because nothing else is read.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FULLNAME, FC_FAMILY, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    QSet<QString> seen;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        int index = 0;
        // A pattern without an index keeps 0 and is listed.
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index != 0)
            continue; // named instances and further faces of the same file
        const QString path = patternText(font, FC_FILE);
        // One file can come back under several patterns. The seen set keeps only the first one, so
        // each path is listed once.
        if (!isTrueTypeFile(path) || seen.contains(path))
            continue;
        seen.insert(path);
        fonts.append({path, descriptiveName(font, path)});
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    sortByPath(fonts);
    return fonts;
}

int TFontList::PreferredRow(const TFontInfoList& fonts) {
    if (fonts.isEmpty())
        return -1;
    // The list has at least one row here, so row 0 is a valid answer when fontconfig cannot start.
    if (!FcInit())
        return 0;
    // Maps each path to its row so that every ranked font is a single lookup. A path listed twice
    // maps to its last row.
    QHash<QString, int> rows;
    for (int row = 0; row < fonts.size(); ++row)
        rows.insert(fonts.at(row).FontFilePath, row);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:style=Regular"));
    // Applies the configured and default substitutions, as fontconfig does before matching, so the
    // ranking follows the system's sans-serif preferences.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The whole ranking, best first: the best match may be a face the list does not hold (an
    // OpenType or collection file).
    FcFontSet* ranked = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    // Stays 0 when no ranked font is in the list, or when FcFontSort returned nothing.
    int preferred = 0;
    for (int i = 0; ranked && i < ranked->nfont; ++i) {
        const auto found = rows.constFind(patternText(ranked->fonts[i], FC_FILE));
        if (found != rows.constEnd()) {
            preferred = *found;
            break;
        }
    }
    if (ranked)
        FcFontSetDestroy(ranked);
    FcPatternDestroy(pattern);
    return preferred;
}

TFontInfoList TFontList::LoadFontList(const QStringList& folders) {
    TFontInfoList fonts;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // Hidden files are included and subfolders are not searched. A folder that does not exist
        // gives no entries.
        for (const QString& fileName : dir.entryList(QDir::Files | QDir::Hidden)) {
            const QString path = dir.filePath(fileName);
            if (!isTrueTypeFile(path))
                continue;
            int count = 0;
            // Converts the path to the local 8-bit file-name encoding that fontconfig takes.
            const QByteArray file = QFile::encodeName(path);
            // Only face 0 of the file is queried.
            FcPattern* font = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.constData()), 0,
                                              nullptr, &count);
            // Unlike the system list, a file fontconfig cannot parse is still listed, named after
            // the file.
            fonts.append({path, descriptiveName(font, path)});
            if (font)
                FcPatternDestroy(font);
        }
    }
    sortByPath(fonts);
    return fonts;
}

} // namespace brivantor
