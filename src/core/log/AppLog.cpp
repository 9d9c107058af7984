/*
 * Keeps the program's diagnostics in one process-wide TAppLog: six text pages indexed by TLogPage
 * and 16 encoder logs. AddToLog stamps lines from the two known channels onto the main or DVD
 * command page. clearPage and appendToPage emit pageChanged, while direct edits through page() or
 * encoderLog() do not. Static helpers write the download logs and encoder logs to files and delete
 * the application data folder's "*.log" files.
 */
#include "log/AppLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

namespace brivantor {

namespace {

bool ensureFolder(const QString& folder) {
    return QDir().mkpath(folder);
}

bool writeLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString& line : lines) {
        file.write(line.toUtf8());
        file.write("\n");
    }
    return true;
}

} // namespace

TAppLog::TAppLog() {
    // The MPlayer page starts with a heading line, and each encoder log starts with its own
    // heading from resetEncoderLog.
    page(TLogPage::MPlayerLogList) << QStringLiteral(" Mplayer Log");
    for (int index = 0; index < EncoderLogCount; ++index)
        resetEncoderLog(index);
}

TAppLog& TAppLog::instance() {
    // A function-local static is built on the first call and shared by every later one.
    static TAppLog log;
    return log;
}

QString TAppLog::timeStamp() {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    // The locale's long time format names the time zone; the log keeps the clock time only.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // A long format such as "HH:mm:ss t" becomes "HH:mm:ss " and then, after trimmed(),
    // "HH:mm:ss".
    timeFormat.remove(QLatin1Char('t'));
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), timeFormat.trimmed());
}

void TAppLog::AddToLog(int logID, const QString& msg) {
    TLogPage target;
    // Channel 0 goes to the main page and channel 6 to the DVD command page; any other number
    // returns before anything is written or signalled.
    if (logID == MainChannel)
        target = TLogPage::MainLog;
    else if (logID == DVDCommandChannel)
        target = TLogPage::DVDCMDLog;
    else
        return;
    // An empty message appends an empty line without a time stamp.
    page(target) << (msg.isEmpty() ? QString()
                                   : QLatin1Char('[') + timeStamp() + QLatin1String("] ") + msg);
    Q_EMIT pageChanged(target);
}

const QStringList& TAppLog::page(TLogPage page) const {
    // Each TLogPage value casts to an index 0..5 of the six-element array.
    return FPages.at(static_cast<int>(page));
}

QStringList& TAppLog::page(TLogPage page) {
    return FPages.at(static_cast<int>(page));
}

void TAppLog::clearPage(TLogPage target) {
    page(target).clear();
    Q_EMIT pageChanged(target);
}

void TAppLog::appendToPage(TLogPage target, const QStringList& lines) {
    page(target) << lines;
    Q_EMIT pageChanged(target);
}

void TAppLog::resetEncoderLog(int index) {
    // Index 0 gets the heading " Encoder 1 log"; at() throws std::out_of_range for an index
    // outside 0..15.
    FEncoderLogs.at(index) = QStringList{QStringLiteral(" Encoder %1 log").arg(index + 1)};
}

void TAppLog::SaveDownloadLogs(const QString& logFolder,
                               const std::array<QStringList, DownloadRunnerCount>& runnerLines) {
    if (!ensureFolder(logFolder))
        return;
    // File numbers count from 1 while the array counts from 0: runner 1 writes "1log.txt" from
    // runnerLines[0].
    for (int runner = 1; runner <= DownloadRunnerCount; ++runner) {
        QFile file(QDir(logFolder).filePath(QString::number(runner) + QStringLiteral("log.txt")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            continue;
        for (const QString& line : runnerLines.at(runner - 1)) {
            file.write(line.toUtf8());
            file.write("\n");
            // Pending events are handled after every line, so the event loop keeps running through
            // a long log.
            QCoreApplication::processEvents();
        }
    }
}

void TAppLog::SaveEncoderLogs(const QString& logFolder, const QString& tempFolder) const {
    if (!ensureFolder(logFolder))
        return;
    for (int index = 0; index < EncoderLogCount; ++index) {
        const QString name = QStringLiteral("Encoder%1.txt").arg(index + 1);
        // The result of each write is ignored, so one failed file does not stop the others.
        writeLines(QDir(tempFolder).filePath(name), FEncoderLogs.at(index));
    }
}

void TAppLog::DeleteAppDataLogs(const QString& appDataFolder) {
    const QDir folder(appDataFolder);
    const QStringList logs =
        folder.entryList({QStringLiteral("*.log")}, QDir::Files | QDir::Hidden);
    for (const QString& name : logs) {
        QFile::remove(folder.filePath(name));
        QCoreApplication::processEvents();
    }
}

void AddToLog(int logID, const QString& msg) {
    TAppLog::instance().AddToLog(logID, msg);
}

} // namespace brivantor
