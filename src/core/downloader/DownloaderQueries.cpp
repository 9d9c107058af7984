/*
 * Builds the download tool's argument lines for link queries and runs no process. Each query line
 * is a leading blank, the credentials fragment, fixed options and then the quoted link after "--".
 * LinkRefusal is checked before any line is built, because a blank, double quote or control
 * character in the link would change how the line splits.
 */
#include "downloader/DownloaderQueries.h"

#include "platform/ArgumentLine.h"

#include <QUrl>

namespace brivantor {

namespace {

// Limits a query to the link's first entry, so a playlist link is asked about one video only.
// PlaylistQuery leaves this out so it lists every entry.
const QString kOneEntry = QStringLiteral(" --no-playlist --playlist-start 1 --playlist-end 1");

} // namespace

QString TDownloaderQueries::LinkRefusal(const QString& url) {
    for (const QChar character : url) {
        if (character == QLatin1Char(' '))
            return QStringLiteral("the link holds a blank");
        if (character == QLatin1Char('"'))
            return QStringLiteral("the link holds a double quote");
        // isSpace also catches tabs, line breaks and Unicode blanks other than the plain space
        // refused above.
        if (character.category() == QChar::Other_Control || character.isSpace())
            return QStringLiteral("the link holds a control character");
    }
    return {};
}

QString TDownloaderQueries::Credentials(const QString& credentialsFile) {
    if (credentialsFile.isEmpty())
        return {};
    return QStringLiteral(" --config-locations ") + TArgumentLine::quoted(credentialsFile);
}

QString TDownloaderQueries::Link(const QString& url) {
    return QStringLiteral(" -- ") + TArgumentLine::quoted(url);
}

// With no credentials, the line starts with two blanks because the empty fragment sits between
// them: "  -s --skip-download -i -F --no-playlist ... -- " and then the quoted link.
QString TDownloaderQueries::FormatQuery(const QString& credentials, const QString& url) {
    return QLatin1Char(' ') + credentials + QStringLiteral(" -s --skip-download -i -F") +
           kOneEntry + Link(url);
}

QString TDownloaderQueries::ThumbnailQuery(const QString& credentials, const QString& url,
                                           const QString& outputBase) {
    return QLatin1Char(' ') + credentials +
           QStringLiteral(" -i --write-thumbnail --skip-download -o ") +
           TArgumentLine::quoted(outputBase + QStringLiteral(".%(ext)s")) + QLatin1Char(' ') +
           kOneEntry + Link(url);
}

QString TDownloaderQueries::FileNameQuery(const QString& credentials, const QString& url) {
    // The fixed template makes the tool print "uploader - title.ext", and ParseFileName then
    // strips the extension.
    return QLatin1Char(' ') + credentials + QStringLiteral(" -s --skip-download -i") + kOneEntry +
           QStringLiteral(" --get-filename -o \"%(uploader)s - %(title)s.%(ext)s\"") + Link(url);
}

QString TDownloaderQueries::SubtitleQuery(const QString& credentials, const QString& url) {
    return QLatin1Char(' ') + credentials + QStringLiteral(" -s --skip-download -i --list-subs") +
           kOneEntry + Link(url);
}

QString TDownloaderQueries::PlaylistQuery(const QString& credentials, const QString& url) {
    return QLatin1Char(' ') + credentials + QStringLiteral(" -s --skip-download -j") + Link(url);
}

QString TDownloaderQueries::WatchLink(const QString& host, const QString& id) {
    QString base = host.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!base.contains(QStringLiteral("://")))
        base.prepend(QStringLiteral("https://"));
    // The id is percent-encoded, so characters such as '&' or '#' cannot end the query value.
    return base + QStringLiteral("/watch?v=") +
           QString::fromLatin1(QUrl::toPercentEncoding(id.trimmed()));
}

} // namespace brivantor
