/*
 * Turns the application log into the pages of the log window without any widgets. Runner data
 * comes from optional providers set through setEncoders, setDownloadLines and setDVDConsoleLines.
 * Refresh rebuilds the encoder logs, writes and reloads the download logs and refills the DVD
 * console page. The selected encoder and download indices steer what PageLines, ClearSelected and
 * Save act on. Every pageChanged of the TAppLog is passed on as pagesChanged, and each action here
 * emits pagesChanged once more at its end.
 */
#include "log/LogBook.h"

#include "run/MyProcess.h"

#include <QDir>
#include <QFile>

namespace brivantor {

namespace {

// With pattern "Encoder %1" and count 3 this gives "Encoder 1", "Encoder 2", "Encoder 3"; a count
// of 0 or less gives an empty list.
QStringList numbered(const QString& pattern, int count) {
    QStringList items;
    for (int number = 1; number <= count; ++number)
        items << pattern.arg(number);
    return items;
}

QStringList readLines(const QString& path) {
    QFile file(path);
    // A file that cannot be opened, including a missing one, gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file ending in a newline splits into a trailing empty item, for example "a\nb\n" into "a",
    // "b", "". Dropping it gives one item per written line.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Stripping the carriage return makes files with CRLF endings read the same as files with LF
    // endings.
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

} // namespace

TLogBook::TLogBook(TAppLog& log, const QString& logFolder, QObject* parent)
    : QObject(parent), FLog(log), FLogFolder(logFolder) {
    // Changes made through TAppLog elsewhere still refresh the window.
    connect(&log, &TAppLog::pageChanged, this, &TLogBook::pagesChanged);
}

// The order matches TPageIndex, which PageLines and ClearSelected use to pick a page. The
// downloader selector has 8 runner entries plus "Command lines" at index 8.
QList<TLogPageSpec> TLogBook::Pages() {
    return {
        {QStringLiteral("Main"), {}, {}},
        {QStringLiteral("Video/Audio Converter"),
         numbered(QStringLiteral("Encoder %1"), TAppLog::EncoderLogCount),
         {}},
        {QStringLiteral("MPlayer"), {}, {}},
        {QStringLiteral("Others"), {}, {}},
        {QStringLiteral("Video Downloader"),
         numbered(QStringLiteral("Download Process %1"), TAppLog::DownloadRunnerCount)
             << QStringLiteral("Command lines"),
         {}},
        {QStringLiteral("DVD Ripper"),
         {},
         {QStringLiteral("Console Output"), QStringLiteral("Command lines")}},
    };
}

QStringList TLogBook::ComposeEncoderLog(int encoderNumber, const TMyProcess* runner) {
    // Without a runner, only the two headings, an empty line and the console heading are produced.
    QStringList lines{QStringLiteral("Encoder %1 log").arg(encoderNumber),
                      QStringLiteral("Encoder %1 command lines:").arg(encoderNumber)};
    if (runner) {
        for (const TEncodeJob& job : runner->EncodeJobs())
            lines << job.CommandLine;
    }
    lines << QString() << QStringLiteral("Encoder %1 console outputs:").arg(encoderNumber);
    if (runner)
        lines << runner->GetConsoleOutput();
    return lines;
}

QString TLogBook::SaveName(int page) {
    return QStringLiteral("EncoderLog%1.txt").arg(page);
}

// The encoder logs carry the composed log, so Save, the bundle and the files written at exit
// hold what the converter page showed.
void TLogBook::Refresh() {
    // Without an encoder provider, each log is composed from a null runner.
    for (int index = 0; index < TAppLog::EncoderLogCount; ++index)
        FLog.encoderLog(index) =
            ComposeEncoderLog(index + 1, FEncoders ? FEncoders(index) : nullptr);
    // Without a download provider no files are written, but whatever the log folder already holds
    // is still loaded.
    if (FDownloadLines)
        TAppLog::SaveDownloadLogs(FLogFolder, FDownloadLines());
    LoadDownloadPage();
    if (FDVDConsoleLines) {
        // The page is cleared and then refilled, so it holds only the provider's current lines.
        FLog.clearPage(TLogPage::DVDLog);
        FLog.appendToPage(TLogPage::DVDLog, FDVDConsoleLines());
    }
    Q_EMIT pagesChanged();
}

void TLogBook::SelectEncoder(int index) {
    if (index < 0 || index >= TAppLog::EncoderLogCount)
        return;
    FEncoderIndex = index;
    FLog.encoderLog(index) = ComposeEncoderLog(index + 1, FEncoders ? FEncoders(index) : nullptr);
    Q_EMIT pagesChanged();
}

void TLogBook::SelectDownload(int index) {
    // Index 8 (DownloadRunnerCount) is accepted because it is the "Command lines" entry.
    if (index < 0 || index > TAppLog::DownloadRunnerCount)
        return;
    FDownloadIndex = index;
    LoadDownloadPage();
    Q_EMIT pagesChanged();
}

void TLogBook::LoadDownloadPage() {
    // Index 2 loads "3log.txt"; index 8 loads "cmd.txt".
    const QString name = FDownloadIndex == TAppLog::DownloadRunnerCount
                             ? QStringLiteral("cmd.txt")
                             : QString::number(FDownloadIndex + 1) + QStringLiteral("log.txt");
    FLog.clearPage(TLogPage::DownloadLog);
    FLog.appendToPage(TLogPage::DownloadLog, readLines(QDir(FLogFolder).filePath(name)));
}

QStringList TLogBook::PageLines(int page, int subPage) const {
    switch (page) {
    case MainPage:
        return FLog.page(TLogPage::MainLog);
    case ConverterPage:
        // The converter page shows only the selected encoder's log.
        return FLog.encoderLog(FEncoderIndex);
    case MPlayerPage:
        return FLog.page(TLogPage::MPlayerLogList);
    case OthersPage:
        return FLog.page(TLogPage::OtherLog);
    case DownloaderPage:
        return FLog.page(TLogPage::DownloadLog);
    case DVDPage:
        // Any sub-page other than DVDCommandLines shows the console output.
        return FLog.page(subPage == DVDCommandLines ? TLogPage::DVDCMDLog : TLogPage::DVDLog);
    default:
        return {};
    }
}

void TLogBook::ClearSelected(int page, int subPage) {
    switch (page) {
    case MainPage:
        FLog.clearPage(TLogPage::MainLog);
        break;
    case ConverterPage:
        // Encoder logs are cleared directly without pageChanged, and the pagesChanged at the end
        // covers them.
        FLog.encoderLog(FEncoderIndex).clear();
        break;
    case MPlayerPage:
        FLog.clearPage(TLogPage::MPlayerLogList);
        break;
    case OthersPage:
        FLog.clearPage(TLogPage::OtherLog);
        break;
    case DownloaderPage:
        FLog.clearPage(TLogPage::DownloadLog);
        break;
    case DVDPage:
        FLog.clearPage(subPage == DVDCommandLines ? TLogPage::DVDCMDLog : TLogPage::DVDLog);
        break;
    default:
        // An unknown page returns without clearing anything or emitting a signal.
        return;
    }
    Q_EMIT pagesChanged();
}

void TLogBook::ClearAll() {
    for (int index = 0; index < TAppLog::EncoderLogCount; ++index)
        FLog.encoderLog(index).clear();
    for (TLogPage page : {TLogPage::MainLog, TLogPage::MPlayerLogList, TLogPage::OtherLog,
                          TLogPage::DownloadLog, TLogPage::DVDLog, TLogPage::DVDCMDLog})
        FLog.clearPage(page);
    Q_EMIT pagesChanged();
}

bool TLogBook::Save(int page, int subPage, const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString& line : PageLines(page, subPage)) {
        // A failed write stops at once, and the lines written so far stay in the file.
        if (file.write(line.toUtf8() + '\n') < 0)
            return false;
    }
    // Flushing reports a write failure that was still buffered; the file closes when it goes out
    // of scope.
    return file.flush();
}

} // namespace brivantor
