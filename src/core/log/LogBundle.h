#pragma once

#include "log/AppLog.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace brivantor {

class TUserPrompt;

// What goes into the support bundle, page by page.
struct TLogBundleContent {
    QStringList MainLog;
    std::array<QStringList, TAppLog::EncoderLogCount> EncoderLogs;
    QStringList MPlayerLog;
    QStringList OtherLog;
    QStringList DownloadLog;
    QStringList DVDLog;
    QStringList DVDCMDLog;

    // The pages as the application log holds them now.
    static TLogBundleContent FromLog(const TAppLog& log);
};

// The support bundle: every log page, the settings file and a screenshot of the main window in
// one zip archive, every entry Deflate-compressed and named without folders, always in the same
// order. The pages are written as UTF-8 files into a private folder (mode 0700) of the system
// temporary folder, which goes away with everything in it however the writing ends.
class TLogBundle {
public:
    // Saves a picture of the main window as a JPEG at the given path; false when it could not.
    using TScreenshotWriter = std::function<bool(const QString& path)>;

    // The entry names in archive order; "ss.jpg" is last and only there with a screenshot.
    static QStringList EntryNames(bool withScreenshot);
    // The application title followed by "_log.zip".
    static QString BundleName(const QString& applicationTitle);
    // The user's desktop folder (XDG), created when missing; empty when it cannot be made.
    static QString DesktopFolder();

    // Writes the archive at `zipPath`, replacing an existing file. A missing settings file is
    // stored as an empty "settings.ini" so the entries keep their places. True only when every
    // entry went in and the archive was closed; otherwise no archive is left and `error` says
    // what failed.
    static bool Write(const QString& zipPath, const TLogBundleContent& content,
                      const QString& settingsFile, const TScreenshotWriter& screenshot,
                      QString& error);

    // "Generate logs": writes the bundle on the desktop and tells the user how it went. The
    // failure is also written to the main log.
    static bool GenerateLogs(const QString& applicationTitle, const TLogBundleContent& content,
                             const QString& settingsFile, const TScreenshotWriter& screenshot,
                             TUserPrompt& prompt);
};

} // namespace brivantor
