/*
 * Builds the support zip archive. Write makes a temporary work folder and opens the archive
 * through TZipWriter. fillArchive then writes each log page there as a UTF-8 file and adds it,
 * adds the settings file and an optional screenshot, and closes the archive. pageFiles fixes the
 * entry order and names, and EntryNames reads them from it, so the listed names match the archive.
 * GenerateLogs places the archive on the desktop and reports the outcome through TUserPrompt and
 * the main log.
 */
#include "log/LogBundle.h"

#include "platform/UserPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <zip.h>

namespace brivantor {

namespace {

const QString kScreenshotName = QStringLiteral("ss.jpg");
const QString kSettingsName = QStringLiteral("settings.ini");

bool writeLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString& line : lines) {
        if (file.write(line.toUtf8() + '\n') < 0)
            return false;
    }
    return file.flush();
}

// The archive holds 22 page entries in this order: main, 16 encoder logs, mplayer, other,
// downloader, dvdlog, dvdcmd.
QList<QPair<QString, QStringList>> pageFiles(const TLogBundleContent& content) {
    QList<QPair<QString, QStringList>> files{{QStringLiteral("main.txt"), content.MainLog}};
    for (int index = 0; index < TAppLog::EncoderLogCount; ++index)
        files.append(
            {QStringLiteral("enc_log%1.txt").arg(index + 1), content.EncoderLogs.at(index)});
    files.append({QStringLiteral("mplayer.txt"), content.MPlayerLog});
    files.append({QStringLiteral("other.txt"), content.OtherLog});
    files.append({QStringLiteral("downloader.txt"), content.DownloadLog});
    files.append({QStringLiteral("dvdlog.txt"), content.DVDLog});
    files.append({QStringLiteral("dvdcmd.txt"), content.DVDCMDLog});
    return files;
}

// Owns an open archive; an archive that was not closed is discarded, so a failed bundle leaves
// no half-written file behind.
class TZipWriter {
public:
    explicit TZipWriter(const QString& path) {
        int code = 0;
        // ZIP_TRUNCATE starts an empty archive even if a file already exists at the path.
        FArchive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!FArchive) {
            zip_error_t error;
            // A failed zip_open gives only a numeric code, so it is turned into text through a
            // zip_error_t.
            zip_error_init_with_code(&error, code);
            FError = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
        }
    }
    ~TZipWriter() {
        // zip_discard drops every pending change without writing, so an unclosed archive leaves no
        // file.
        if (FArchive)
            zip_discard(FArchive);
    }
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    bool isOpen() const { return FArchive != nullptr; }
    QString error() const { return FError; }

    // The file is read when the archive is closed, so it must stay until then.
    bool addFile(const QString& entryName, const QString& filePath) {
        zip_source_t* source =
            zip_source_file(FArchive, QFile::encodeName(filePath).constData(), 0, -1);
        if (!source)
            return fail();
        const zip_int64_t index = zip_file_add(FArchive, entryName.toUtf8().constData(), source,
                                               ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that zip_file_add refused still belongs to the caller and is freed here;
            // after a successful add the archive owns it.
            zip_source_free(source);
            return fail();
        }
        if (zip_set_file_compression(FArchive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                     0) < 0)
            return fail();
        return true;
    }

    bool close() {
        // A failed close leaves FArchive set, so the destructor still discards it.
        if (zip_close(FArchive) < 0)
            return fail();
        // Clearing the handle stops the destructor from discarding an archive that is already
        // closed.
        FArchive = nullptr;
        return true;
    }

private:
    bool fail() {
        // The archive's last libzip error becomes the text that error() returns.
        FError = QString::fromUtf8(zip_strerror(FArchive));
        return false;
    }

    zip_t* FArchive = nullptr;
    QString FError;
};

bool fillArchive(TZipWriter& zip, const QDir& work, const TLogBundleContent& content,
                 const QString& settingsFile, const TLogBundle::TScreenshotWriter& screenshot,
                 QString& error) {
    // Each page file is written before it is added, because the archive reads it only at close.
    // The work folder outlives the close because Write owns it.
    for (const auto& [name, lines] : pageFiles(content)) {
        if (!writeLines(work.filePath(name), lines)) {
            error = QStringLiteral("Cannot write ") + work.filePath(name);
            return false;
        }
        if (!zip.addFile(name, work.filePath(name)))
            return false;
    }
    QString settingsCopy = settingsFile;
    // A missing settings file is replaced by an empty one, so "settings.ini" keeps its place in
    // the archive.
    if (!QFileInfo(settingsFile).isFile()) {
        settingsCopy = work.filePath(kSettingsName);
        writeLines(settingsCopy, {});
    }
    if (!zip.addFile(kSettingsName, settingsCopy))
        return false;
    if (screenshot) {
        const QString picture = work.filePath(kScreenshotName);
        // The screenshot is saved into the work folder, and a failure is reported as a text error.
        if (!screenshot(picture)) {
            error = QStringLiteral("Cannot save the screenshot");
            return false;
        }
        if (!zip.addFile(kScreenshotName, picture))
            return false;
    }
    return zip.close();
}

} // namespace

TLogBundleContent TLogBundleContent::FromLog(const TAppLog& log) {
    TLogBundleContent content;
    content.MainLog = log.page(TLogPage::MainLog);
    for (int index = 0; index < TAppLog::EncoderLogCount; ++index)
        content.EncoderLogs.at(index) = log.encoderLog(index);
    content.MPlayerLog = log.page(TLogPage::MPlayerLogList);
    content.OtherLog = log.page(TLogPage::OtherLog);
    content.DownloadLog = log.page(TLogPage::DownloadLog);
    content.DVDLog = log.page(TLogPage::DVDLog);
    content.DVDCMDLog = log.page(TLogPage::DVDCMDLog);
    return content;
}

QStringList TLogBundle::EntryNames(bool withScreenshot) {
    QStringList names;
    // The content is empty because only the names are used.
    for (const auto& file : pageFiles({}))
        names << file.first;
    names << kSettingsName;
    if (withScreenshot)
        names << kScreenshotName;
    return names;
}

QString TLogBundle::BundleName(const QString& applicationTitle) {
    return applicationTitle + QStringLiteral("_log.zip");
}

QString TLogBundle::DesktopFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // There is no desktop location, or it cannot be created; either way the result is empty.
    if (desktop.isEmpty() || !QDir().mkpath(desktop))
        return {};
    return desktop;
}

bool TLogBundle::Write(const QString& zipPath, const TLogBundleContent& content,
                       const QString& settingsFile, const TScreenshotWriter& screenshot,
                       QString& error) {
    // QTemporaryDir replaces the XXXXXX with unique characters and removes the folder and its
    // contents when it goes out of scope.
    QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("brivantor-logs-XXXXXX")));
    if (!work.isValid()) {
        error = work.errorString();
        return false;
    }
    // An older archive is removed before the new one is opened.
    QFile::remove(zipPath);
    TZipWriter zip(zipPath);
    if (!zip.isOpen()) {
        error = zip.error();
        return false;
    }
    if (fillArchive(zip, QDir(work.path()), content, settingsFile, screenshot, error))
        return true;
    // An empty error means the failure came from libzip, so TZipWriter's text is used.
    if (error.isEmpty())
        error = zip.error();
    return false;
}

bool TLogBundle::GenerateLogs(const QString& applicationTitle, const TLogBundleContent& content,
                              const QString& settingsFile, const TScreenshotWriter& screenshot,
                              TUserPrompt& prompt) {
    const QString name = BundleName(applicationTitle);
    const QString desktop = DesktopFolder();
    // This preset text is what gets reported when no desktop folder was found, because Write is
    // then never called.
    QString error = QStringLiteral("Cannot create the desktop folder");
    const QString zipPath = QDir(desktop).filePath(name);
    if (!desktop.isEmpty() && Write(zipPath, content, settingsFile, screenshot, error)) {
        prompt.message(QStringLiteral("Info"),
                       QLatin1Char('"') + name + QStringLiteral("\" is created at your desktop.") +
                           QStringLiteral("\n") + zipPath,
                       TMessageIcon::Information);
        return true;
    }
    // Channel 0 writes to the main log page.
    AddToLog(0, QStringLiteral("Log bundle failed: ") + error);
    prompt.message(QStringLiteral("Error"),
                   QStringLiteral("Cannot create error log. Please, errrr, report that to the "
                                  "author."),
                   TMessageIcon::Error);
    return false;
}

} // namespace brivantor
