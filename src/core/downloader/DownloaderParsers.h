#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace brivantor {

// One row of the download tool's format table: the format code ("140") and its description.
struct TTypeInfo {
    QString ID;
    QString Info;
};

// What a format query found. The three lists share their index.
struct TFormatTable {
    bool HeaderFound = false;
    QStringList FormatList; // upper-cased descriptions, e.g. "MP4, 1920X1080, DASH, VIDEO, ..."
    QStringList FormatInts; // format codes
    QStringList OutExt;     // "." and the upper-cased container word, e.g. ".MP4"
};

// The first subtitle choice of every link: no subtitles.
inline const QString kNoSubtitles = QStringLiteral("Do not download subtitles");

// Values read from the download tool's console output. Each function takes the captured lines
// of one query and does no I/O.

// A line the tool prints about its own work ("[info] ...", "WARNING: ...", "ERROR: ..."): never
// a format row, a file name or an id.
bool IsToolMessage(const QString& line);
// The header of the format table. The tool pads its columns, so runs of blanks are compared as
// one blank.
bool IsFormatTableHeader(const QString& line);
// A format row split at blanks: piece 0 is the code, the other pieces (a lone "," left out) are
// joined with ", " into the description. Nullopt for fewer than two pieces.
std::optional<TTypeInfo> ParseFormatLine(const QString& line);
// The container word of a description: the text before its first comma.
QString GetExtension(const QString& description);
// A row of the format table: no control character, at least two pieces, and a code that can
// stand on an argument line as one argument (`TOutsideValue::IsSafeToken`).
bool IsFormatRow(const QString& line);
// The format rows after the header, in the tool's order (best format last).
TFormatTable ParseFormatTable(const QStringList& lines);
// The name the download will get, without extension, from a file-name query.
QString ParseFileName(const QStringList& lines);
// "Do not download subtitles" followed by the upper-cased language codes of the subtitle table
// (automatic captions are left out).
QStringList ParseSubtitles(const QStringList& lines);
// One video of a playlist or user page: its id, the page that plays it (`webpage_url`) and the
// media itself (`url`), as the tool reports them; either link may be empty.
struct TPlaylistEntry {
    QString Id;
    QString PageLink;
    QString MediaLink;
};

// The video ids of a playlist query, in output order.
QStringList ParsePlaylistIds(const QStringList& lines);
// The videos of a playlist query that prints one JSON object a video ("-j"), in output order.
// Lines that are not such an object, and objects without an id, are passed over.
QList<TPlaylistEntry> ParsePlaylistEntries(const QStringList& lines);
// The percentage of a "[download]  45.3% of ..." progress line, truncated; 0 for other lines.
int DownloadPercent(const QString& line);

} // namespace brivantor
