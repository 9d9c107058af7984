#pragma once

#include <QString>

namespace brivantor {

// The argument lines of the download tool's link queries. Pure: no I/O.
//
// The link always travels last, as one quoted argument after "--", so no link can be read as an
// option. Credentials never stand on a line: they are named by a private config file (see
// `TCredentialsFile`) whose path the lines carry instead.
class TDownloaderQueries {
public:
    // Empty when `url` can be handed to the tool; otherwise why it cannot (a blank, a double quote
    // or a control character would change what the line means).
    static QString LinkRefusal(const QString& url);
    // " --config-locations "FILE"" or empty when there is no credentials file.
    static QString Credentials(const QString& credentialsFile);
    // " -- "URL"": ends every query and download line.
    static QString Link(const QString& url);

    static QString FormatQuery(const QString& credentials, const QString& url);
    // The thumbnail is written as `outputBase` + ".jpg" (or the site's own image extension); the
    // video itself is not downloaded.
    static QString ThumbnailQuery(const QString& credentials, const QString& url,
                                  const QString& outputBase);
    static QString FileNameQuery(const QString& credentials, const QString& url);
    static QString SubtitleQuery(const QString& credentials, const QString& url);
    // One JSON object a video: its id, and the links a page on any site gives its videos.
    static QString PlaylistQuery(const QString& credentials, const QString& url);

    // The site's address that plays the video `id` of a playlist: "https://" + `host` +
    // "/watch?v=" + id. A `host` that names its own scheme keeps it.
    static QString WatchLink(const QString& host, const QString& id);
};

} // namespace brivantor
